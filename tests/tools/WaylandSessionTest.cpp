// In a Wayland session the player plays through XWayland unless the user asks for Wayland:
// publications place, size and shape their own windows, which only X lets a client do.

#include "BuildFolders.h"
#include "tests/shell/PlayerProcessFixture.h"
#include "tests/support/ScratchWaylandSession.h"
#include "tests/support/ShellCommand.h"
#include "tools/Packer.h"

#include <chrono>
#include <thread>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::playerBinary;
using testing::quoted;

class WaylandSessionTest : public testing::PlayerProcessTest {
protected:
    WaylandSessionTest() {
        PackRequest request;
        request.folder = fs::path(TOMELET_SOURCE_DIR) / "examples" / "demo";
        request.output = demo_;
        packPublication(request);
    }

    const fs::path demo_ = folder_ / "demo.tomelet";
};

TEST_F(WaylandSessionTest, TheDemoPlaysThroughXWayland) {
    const testing::ScratchWaylandSession session(folder_ / "runtime");
    ASSERT_FALSE(session.xDisplay().empty())
        << testing::readFile(folder_ / "runtime" / "weston.log");
    const fs::path log = folder_ / "player.log";
    const std::string pid = testing::shellOutput(
        "env -u QT_QPA_PLATFORM " + session.environment() + " timeout -k 5 60 " +
        quoted(playerBinary) + " /R " + quoted(demo_) + " >" + quoted(log) + " 2>&1 & echo $!");

    // The publication window is a client of XWayland's X server.
    std::string windows;
    for (int wait = 0; wait < 240 && windows.find("\"Tomelet Demo\"") == std::string::npos;
         ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        windows = testing::shellOutput("xwininfo -root -tree -display " + session.xDisplay());
    }
    testing::runShellCommand("kill " + pid);
    EXPECT_NE(windows.find("\"Tomelet Demo\": (\"tomelet\""), std::string::npos)
        << windows << testing::readFile(log);
}

TEST_F(WaylandSessionTest, WithoutXWaylandThePlayerSaysHowToPlayNatively) {
    const testing::ProcessOutput refused = testing::run(
        "env -u QT_QPA_PLATFORM -u DISPLAY WAYLAND_DISPLAY=wayland-9 XDG_SESSION_TYPE=wayland " +
            quoted(playerBinary) + " /R " + quoted(demo_),
        folder_.path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.standardError,
              "tomelet: no X display: on Wayland the player plays through XWayland, which this "
              "session does not offer (DISPLAY is not set); set QT_QPA_PLATFORM=wayland to play "
              "natively, where publications cannot place or size their own windows\n");
}

} // namespace
} // namespace tomelet
