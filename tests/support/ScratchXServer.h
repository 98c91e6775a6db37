#pragma once

#include "tests/support/ShellCommand.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace tomelet::testing {

// An X server without a screen for the length of a test, on a display number it picks itself.
class ScratchXServer {
public:
    // `folder` holds the file through which the server tells its display number.
    explicit ScratchXServer(const std::filesystem::path& folder,
                            const std::string& screen = "320x240x24") {
        const std::filesystem::path displayFile = folder / "display";
        const ShellCommandOutcome started =
            runShellCommand("Xvfb -displayfd 3 -nolisten tcp -screen 0 " + screen + " 3>'" +
                            displayFile.string() + "' >/dev/null 2>&1 & echo $!");
        pid_ = std::atoi(started.output.c_str());
        for (int wait = 0; wait < 200 && display_.empty(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            std::ifstream file(displayFile);
            std::string number;
            if (std::getline(file, number) && !number.empty()) display_ = ":" + number;
        }
    }
    ~ScratchXServer() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    ScratchXServer(const ScratchXServer&) = delete;
    ScratchXServer& operator=(const ScratchXServer&) = delete;

    // Empty when the server did not start.
    const std::string& display() const { return display_; }

private:
    int pid_ = 0;
    std::string display_;
};

} // namespace tomelet::testing
