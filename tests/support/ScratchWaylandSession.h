#pragma once

#include "tests/support/ShellCommand.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace tomelet::testing {

// A Wayland compositor without a screen (weston's headless back end) with XWayland, for the
// length of a test. Its sockets live in `runtimeFolder`, which becomes the session's
// XDG_RUNTIME_DIR.
class ScratchWaylandSession {
public:
    explicit ScratchWaylandSession(const std::filesystem::path& runtimeFolder)
        : runtimeFolder_(runtimeFolder) {
        std::filesystem::create_directories(runtimeFolder);
        std::filesystem::permissions(runtimeFolder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        const std::filesystem::path log = runtimeFolder / "weston.log";
        const ShellCommandOutcome started = runShellCommand(
            "XDG_RUNTIME_DIR='" + runtimeFolder.string() +
            "' weston --backend=headless-backend.so --xwayland --socket=" + socket_ + " --log='" +
            log.string() + "' >/dev/null 2>&1 & echo $!");
        pid_ = std::atoi(started.output.c_str());
        // XWayland's display number is in the log once weston listens for X clients.
        const std::string announcement = "xserver listening on display ";
        for (int wait = 0; wait < 400 && xDisplay_.empty(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            std::ifstream file(log);
            const std::string text((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
            const std::size_t at = text.find(announcement);
            if (at == std::string::npos) continue;
            const std::size_t start = at + announcement.size();
            const std::size_t end = text.find_first_of("\r\n", start);
            if (end != std::string::npos) xDisplay_ = text.substr(start, end - start);
        }
    }
    ~ScratchWaylandSession() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    ScratchWaylandSession(const ScratchWaylandSession&) = delete;
    ScratchWaylandSession& operator=(const ScratchWaylandSession&) = delete;

    // The environment of a program in this session, as a desktop's Wayland session sets it.
    std::string environment() const {
        return "XDG_RUNTIME_DIR='" + runtimeFolder_.string() + "' WAYLAND_DISPLAY=" + socket_ +
               " XDG_SESSION_TYPE=wayland DISPLAY=" + xDisplay_;
    }
    // XWayland's display (":N"); empty when the session did not start.
    const std::string& xDisplay() const { return xDisplay_; }

private:
    std::filesystem::path runtimeFolder_;
    std::string socket_ = "tomelet-test-wayland";
    int pid_ = 0;
    std::string xDisplay_;
};

} // namespace tomelet::testing
