#pragma once

#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TestFiles.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace tomelet::testing {

// A session bus with an accessibility bus of the test binary's own (at-spi-bus-launcher, which
// starts the bus and its registry), made the session of every program the binary starts.
// Accessibility starts switched off, as on a desktop without a screen reader.
class AccessibilityBus : public ::testing::Environment {
public:
    void SetUp() override {
        session_ = std::make_unique<PrivateSessionBus>(folder_.path());
        ASSERT_TRUE(session_->running()) << "dbus-daemon did not start";
        setenv("DBUS_SESSION_BUS_ADDRESS", session_->address().c_str(), 1);
        // The desktop's own setting would otherwise decide whether programs publish.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        // Its bus's socket goes into the test's folder, apart from any other test's.
        const ShellCommandOutcome started = runShellCommand(
            "env -u DISPLAY XDG_RUNTIME_DIR='" + folder_.path().string() +
            "' /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & echo $!");
        launcher_ = std::atoi(started.output.c_str());
        ASSERT_GT(launcher_, 0);
        const std::string ask =
            "dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
            "org.a11y.Bus.GetAddress >/dev/null 2>&1";
        for (int wait = 0; wait < 200; ++wait) {
            if (runShellCommand(ask).exitCode == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        FAIL() << "at-spi-bus-launcher did not take its bus name";
    }
    void TearDown() override {
        if (launcher_ > 0) ::kill(launcher_, SIGTERM);
        session_.reset();
    }

private:
    TemporaryFolder folder_;
    std::unique_ptr<PrivateSessionBus> session_;
    pid_t launcher_ = -1;
};

} // namespace tomelet::testing
