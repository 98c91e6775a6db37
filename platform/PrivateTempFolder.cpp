/*
 * Picks the player's temp folder. makePrivateFolder creates or finds the per-user folder under the
 * shared temp folder, and isPrivateFolder checks it with lstat. When the check fails,
 * choosePrivateTempFolder passes the reason to its notice and falls back to a folder under the
 * user's cache. privateTempFolder supplies the real folders and prints the notice to standard
 * error at most once per process.
 */
#include "platform/PrivateTempFolder.h"

#include "platform/Paths.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tomelet {

bool isPrivateFolder(const std::string& nativePath) {
    // A trailing "/" would make lstat follow a link.
    std::string path = nativePath;
    // Stops at one character, so "/" stays "/" and "/tmp/x//" becomes "/tmp/x".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat status {};
    // The 07777 mask drops the type bits but keeps setuid, setgid and sticky, so any of those
    // added to 0700 also fails.
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0700;
}

std::optional<std::string> makePrivateFolder(const std::string& nativePath) {
    // EEXIST is accepted here: an existing entry, whoever made it, is judged by the check below.
    if (::mkdir(nativePath.c_str(), 0700) != 0 && errno != EEXIST)
        return nativePath + " cannot be made (" + std::strerror(errno) + ")";
    if (!isPrivateFolder(nativePath)) return nativePath + " is not a private folder of this user";
    return std::nullopt;
}

std::string choosePrivateTempFolder(const std::string& sharedTemp, const std::string& fallback,
                                    const std::function<void(const std::string&)>& notice) {
    const std::string folder = sharedTemp + "tomelet-" + std::to_string(::geteuid()) + "/";
    const std::optional<std::string> refusal = makePrivateFolder(folder);
    if (!refusal) return folder;
    notice(*refusal);
    // In the user's own home: made private if it is not yet.
    std::error_code error;
    std::filesystem::create_directories(fallback, error);
    ::chmod(fallback.c_str(), 0700);
    return fallback;
}

namespace {

// $XDG_CACHE_HOME/tomelet/tmp/ when that is set and absolute, else the same under ~/.cache;
// without a home, under the player's data folder.
std::string fallbackFolder() {
    for (const auto& [variable, below] : {std::pair{"XDG_CACHE_HOME", "/"}, {"HOME", "/.cache/"}})
        if (const char* folder = std::getenv(variable); folder != nullptr && folder[0] == '/')
            return std::string(folder) + below + "tomelet/tmp/";
    return dataFolder() + "tomelet/tmp/";
}

} // namespace

std::string privateTempFolder() {
    // Shared across calls, so a later refusal prints nothing; exchange makes this hold across
    // threads too.
    static std::atomic<bool> told = false;
    const std::string fallback = fallbackFolder();
    return choosePrivateTempFolder(tempFolder(), fallback, [&](const std::string& reason) {
        if (told.exchange(true)) return;
        std::cerr << "tomelet: " << reason << "; using " << fallback << " instead\n";
    });
}

} // namespace tomelet
