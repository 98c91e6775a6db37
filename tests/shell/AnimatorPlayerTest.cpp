// An animated GIF embedded in a publication, played by the player itself on its own timers.

#include "tests/shell/PlayerProcessFixture.h"
#include "tests/support/GifWriter.h"

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::headless;
using testing::playerBinary;
using testing::quoted;
using testing::run;

TEST(AnimatorPlayerTest, AnEmbeddedGifPlaysItsLoopsAndRunsItsDoneScript) {
    testing::TemporaryFolder folder;
    const std::string gif = testing::writeGif(
        {4,
         4,
         {{255, 0, 0}, {0, 0, 255}},
         {testing::solidGifFrame(4, 4, 0, 2), testing::solidGifFrame(4, 4, 1, 2)}});
    // The page's enter script waits, pumping messages, until the animator's done script has
    // run, and a little longer for a second run that must not come.
    const std::string text =
        "TITLE=Animation\r\nNEWPAGE=Only\r\n"
        "PGENTERACTION=Loop \"1\" \"200\" \"[i]\"\xB6If \"[Done]\" \"=\" \"x\"\xB6"
        "ExitLoop\xB6"
        "EndIf\xB6"
        "Delay \"20\"\xB6"
        "EndLoop\xB6"
        "Delay \"200\"\xB6"
        "If \"[Done]\" \"=\" \"x\"\xB6SetVar \"[AppExitCode]\" \"7\"\xB6"
        "EndIf\r\n"
        "OBJECTTYPE=19\r\nNAME=Anim\r\nX=5\r\nY=5\r\nW=6\r\nH=6\r\n"
        "FILENAME=C:\\Art\\Spin.gif\r\nLOOPTIMES=3\r\n"
        "OBJDONEACTION=SetVar \"[Done]\" \"[Done]x\"\r\n";
    const fs::path package = folder / "animation.pkg";
    PackageWriter writer(package, {});
    MemoryInputStream publication(text);
    writer.addEntry({.name = "RUNTIME.PUB"}, publication);
    MemoryInputStream picture(gif);
    writer.addEntry({.name = "C:\\Art\\Spin.gif", .type = 3, .imageWidth = 4, .imageHeight = 4},
                    picture);
    writer.finish({});

    const testing::ProcessOutput output =
        run(headless() + quoted(playerBinary) + " /R " + quoted(package), folder.path());
    EXPECT_EQ(output.exitCode, 7) << output.standardError;
}

} // namespace
} // namespace tomelet
