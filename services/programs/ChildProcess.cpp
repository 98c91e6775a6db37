#include "services/programs/ChildProcess.h"

#include "platform/UserEnvironment.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <string_view>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tomelet {
namespace {

// Qt programs publish their windows on the accessibility bus only where a screen reader is
// said to run; GTK programs always do. Programs the publication starts publish theirs, so
// that SendMenuCommand reaches their menus.
constexpr std::string_view PublishAccessibilityName = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=";
constexpr char PublishAccessibility[] = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1";

// The player's environment as the user had it (without what a standalone program's launcher
// set for the carried player), with the setting above unless the user made it.
std::vector<std::string> programEnvironment() {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    variables = userEnvironment(variables);
    bool set = false;
    for (const std::string& variable : variables)
        set = set || variable.starts_with(PublishAccessibilityName);
    if (!set) variables.emplace_back(PublishAccessibility);
    return variables;
}

} // namespace

SpawnResult spawnProgram(const std::vector<std::string>& arguments) {
    SpawnResult result;
    if (arguments.empty()) {
        result.error = ENOENT;
        return result;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so the terminal's Ctrl+C for the player does not reach it; the
    // signals the player blocks or ignores are back to normal in the program.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    const std::vector<std::string> variables = programEnvironment();
    std::vector<char*> environment;
    for (const std::string& variable : variables)
        environment.push_back(const_cast<char*>(variable.c_str()));
    environment.push_back(nullptr);
    const int error =
        posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environment.data());
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        result.error = error;
        return result;
    }
    result.pid = pid;
    return result;
}

std::optional<int> endedChildExitCode(pid_t pid) {
    int status = 0;
    pid_t ended = 0;
    do {
        ended = ::waitpid(pid, &status, WNOHANG);
    } while (ended < 0 && errno == EINTR);
    // Reaped elsewhere or never ours: it is gone all the same.
    if (ended < 0) return -1;
    if (ended == 0) return std::nullopt;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return std::nullopt;
}

std::optional<int> peekEndedChild(pid_t pid) {
    siginfo_t info{};
    int result = 0;
    do {
        result = ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (result < 0 && errno == EINTR);
    if (result < 0 || info.si_pid == 0) return std::nullopt;
    if (info.si_code == CLD_EXITED) return info.si_status;
    return 128 + info.si_status;
}

int childEndDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

std::string systemErrorText(int error) {
    return std::strerror(error);
}

} // namespace tomelet
