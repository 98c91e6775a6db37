#pragma once

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace tomelet::testing {

// Another user of the machine, for what other users can plant in shared folders. The tests
// run as root (the README's test command), which may make one with useradd; without root there
// is none.
struct OtherUser {
    uid_t uid;
    gid_t gid;
};

inline std::optional<OtherUser> otherUser() {
    constexpr const char* Name = "tomelet-other";
    const auto found = []() -> std::optional<OtherUser> {
        if (const passwd* entry = ::getpwnam(Name)) return OtherUser{entry->pw_uid, entry->pw_gid};
        return std::nullopt;
    };
    if (::geteuid() != 0) return std::nullopt;
    if (std::optional<OtherUser> user = found()) return user;
    // Another test may make it at the same moment; either way it exists afterwards.
    std::system("useradd --system --no-create-home --shell /usr/sbin/nologin tomelet-other "
                ">/dev/null 2>&1");
    return found();
}

} // namespace tomelet::testing
