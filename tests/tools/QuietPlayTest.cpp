// A normal play of the demo writes nothing to the terminal: not offscreen, not on an X server.
// The environment is a desktop session's (a private runtime folder, no tray), nothing is
// filtered out of what the player writes.

#include "BuildFolders.h"
#include "tests/shell/PlayerProcessFixture.h"
#include "tests/support/ScratchXServer.h"
#include "tools/Packer.h"

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::playerBinary;
using testing::ProcessOutput;
using testing::quoted;
using testing::run;

class QuietPlayTest : public testing::PlayerProcessTest {
protected:
    QuietPlayTest() {
        PackRequest request;
        request.folder = fs::path(TOMELET_SOURCE_DIR) / "examples" / "demo";
        request.output = demo_;
        packPublication(request);
        fs::create_directory(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
    }

    // The demo's start page shown, then closed; the whole environment is the test's.
    ProcessOutput playDemo(const std::string& display) {
        return run("env -i HOME=" + quoted(folder_.path()) + " PATH=/usr/bin:/bin" +
                       " XDG_RUNTIME_DIR=" + quoted(runtime_) + " " + display +
                       " TOMELET_EXIT_AFTER_START=1 timeout -k 5 60 " + quoted(playerBinary) +
                       " /R " + quoted(demo_),
                   folder_.path());
    }

    const fs::path demo_ = folder_ / "demo.tomelet";
    const fs::path runtime_ = folder_ / "runtime";
};

TEST_F(QuietPlayTest, OffscreenTheDemoPlaysWithoutAWord) {
    const ProcessOutput played = playDemo("QT_QPA_PLATFORM=offscreen");
    EXPECT_EQ(played.exitCode, 0);
    EXPECT_EQ(played.standardOutput, "");
    EXPECT_EQ(played.standardError, "");
}

TEST_F(QuietPlayTest, OnAnXServerTheDemoPlaysWithoutAWord) {
    const testing::ScratchXServer server(folder_.path(), "1024x768x24");
    ASSERT_FALSE(server.display().empty());
    const ProcessOutput played = playDemo("DISPLAY=" + server.display());
    EXPECT_EQ(played.exitCode, 0);
    EXPECT_EQ(played.standardOutput, "");
    EXPECT_EQ(played.standardError, "");
}

} // namespace
} // namespace tomelet
