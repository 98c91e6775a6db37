// On a real X server, every frame of a transition reaches the screen as it is drawn.

#include "BuildFolders.h"
#include "tests/support/ScratchXServer.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TestFiles.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sstream>
#include <thread>
#include <vector>

namespace tomelet {
namespace {

TEST(TransitionScreenTest, EveryFrameReachesTheXServerAsItIsDrawn) {
    testing::TemporaryFolder folder;
    const testing::ScratchXServer server(folder.path());
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    const std::filesystem::path probe =
        std::filesystem::path(TOMELET_BINARY_DIR) / "bin" / "tomelet-transition-probe";
    const testing::ShellCommandOutcome played = testing::runShellCommand(
        "DISPLAY=" + server.display() + " QT_QPA_PLATFORM=xcb timeout 60 '" + probe.string() +
        "' 2>/dev/null");
    ASSERT_EQ(played.exitCode, 0) << played.output;

    std::vector<int> counts;
    std::istringstream lines(played.output);
    for (int count = 0; lines >> count;)
        counts.push_back(count);
    // All red at first, all blue at the end, and the Dissolve's six patterns in between, each
    // showing more blue than the one before.
    ASSERT_GE(counts.size(), 8u) << played.output;
    EXPECT_EQ(counts.front(), 0);
    EXPECT_EQ(counts.back(), 64 * 48);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end())) << played.output;
}

} // namespace
} // namespace tomelet
