#pragma once

#include "tests/support/ShellCommand.h"

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>

namespace tomelet::testing {

// A session bus of a test's (or a benchmark's) own, which reads service files from
// `dataHome` and starts what it activates on Qt's offscreen platform; it ends with the
// object. What it started ends by itself or with its caller.
class PrivateSessionBus {
public:
    explicit PrivateSessionBus(const std::filesystem::path& dataHome) {
        const ShellCommandOutcome started = runShellCommand(
            "XDG_DATA_HOME='" + dataHome.string() +
            "' QT_QPA_PLATFORM=offscreen dbus-daemon --session --fork --print-address=1 "
            "--print-pid=1");
        std::istringstream lines(started.output);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.find(':') != std::string::npos)
                address_ = line;
            else if (!line.empty())
                pid_ = std::stoi(line);
        }
    }
    ~PrivateSessionBus() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool running() const { return pid_ > 0 && !address_.empty(); }
    const std::string& address() const { return address_; }
    // The environment a process on this bus starts with.
    std::string environment() const { return "DBUS_SESSION_BUS_ADDRESS='" + address_ + "' "; }

private:
    std::string address_;
    pid_t pid_ = -1;
};

} // namespace tomelet::testing
