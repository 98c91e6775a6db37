#pragma once

#include "tests/support/ScratchXServer.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace tomelet::testing {

// A virtual X server for every test of a binary, made the DISPLAY. The binary's own windows
// stay on the offscreen platform unless `playerOnDisplay`, when its application is made on the
// server too.
class VirtualDisplay : public ::testing::Environment {
public:
    explicit VirtualDisplay(bool playerOnDisplay = false) : playerOnDisplay_(playerOnDisplay) {}

    void SetUp() override {
        // The server goes before the binary ends, while a program-window connection may still be
        // open: its last write must not end the binary with SIGPIPE after every test passed.
        std::signal(SIGPIPE, SIG_IGN);
        server_ = std::make_unique<ScratchXServer>(folder_.path(), "800x600x24");
        ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
        setenv("DISPLAY", server_->display().c_str(), 1);
        if (!playerOnDisplay_) return;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "tomelet-test";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override {
        application_.reset();
        server_.reset();
    }

private:
    bool playerOnDisplay_;
    TemporaryFolder folder_;
    std::unique_ptr<ScratchXServer> server_;
    std::unique_ptr<QApplication> application_;
};

} // namespace tomelet::testing
