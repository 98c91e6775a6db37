// The compatibility report: what a publication uses that the player cannot find or carry
// out, each with where it is used, and the exit status that says whether anything is missing.

#include "shell/PublicationCheck.h"

#include "engine/CommandRegistry.h"
#include "objects/media/TTomeletFlash.h"
#include "platform/qt/QtFonts.h"
#include "tests/shell/PlayerProcessFixture.h"
#include "tests/support/QtTestApplication.h"

#include <sstream>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::key;
using testing::quoted;

using Entry = testing::PackageFileSpec;

// Bound: GotoPage, PlaySoundFile and SetPageBackground; every other built-in command is not
// implemented, as in a player that lacks them.
class PublicationCheckTest : public testing::PlayerProcessTest {
protected:
    // Creates the Qt application the font checks need, and substitutes Windows fonts so that a
    // publication naming Arial counts as having it. The no-op handlers only mark those three
    // commands as implemented; the check never runs them.
    PublicationCheckTest() {
        testing::qtApplication();
        substituteWindowsFonts();
        for (const CommandId id :
             {CommandId::GotoPage, CommandId::PlaySoundFile, CommandId::SetPageBackground})
            registry_.bind(id, [](CommandCall&) {});
    }

    // Every publication begins with a TITLE line and is written to the same checked.pkg, replacing
    // the one before; entries are files stored inside the package.
    fs::path writePublication(const std::string& text, const std::vector<Entry>& entries = {}) {
        return testing::writeBarePackage(folder_ / "checked.pkg", "TITLE=Checked\r\n" + text,
                                         entries);
    }

    struct Checked {
        int status;
        std::string report;
    };
    Checked check(const fs::path& publication) {
        std::ostringstream report;
        // Returns 0 when nothing is missing, 1 when something is and 2 when the publication cannot
        // be read, as the tests below expect. Each missing thing becomes one line in report.
        const int status = checkPublication(publication, registry_, nullptr, report);
        return {status, report.str()};
    }

    CommandRegistry registry_;
};

// A button on page One, with its script and its own keys.
std::string button(const std::string& script, const std::string& keys = {}) {
    // The button's keys go before its script. The script's parts are joined with |, and each part
    // is one line counted from 1 in the report.
    return "NEWPAGE=One\r\nOBJECTTYPE=3\r\nNAME=Go\r\nX=1\r\nY=1\r\nW=20\r\nH=10\r\n" + keys +
           key("OBJACTION", script);
}

TEST_F(PublicationCheckTest, APublicationThatUsesOnlyWhatThePlayerHasIsClean) {
    // beside.wav exists on disk next to the package, chime.wav is stored in it, and a path built
    // from [Folder] is not reported.
    testing::writeFile(folder_ / "beside.wav", "RIFF");
    // The comment and the label are not counted as commands, and Wipe Right passes as an effect.
    const fs::path publication = writePublication(
        key("STARTUPACTION", ". a comment|:label|GotoPage \"One\"") +
            button("PlaySoundFile \"beside.wav\" \"\"|PlaySoundFile \"chime.wav\" \"\"|"
                   "PlaySoundFile \"[Folder]later.wav\" \"\"",
                   "FONT=Arial\r\n") +
            "OBJECTTYPE=4\r\nNAME=Logo\r\nFILENAME=logo.png\r\nPAGEEFFECT=Wipe Right\r\n",
        {{"chime.wav", "RIFF"}, {"logo.png", "PNG", EntryType::Picture}});

    const Checked checked = check(publication);
    EXPECT_EQ(checked.report, "");
    EXPECT_EQ(checked.status, 0);
}

TEST_F(PublicationCheckTest, EachMissingThingIsOneLineWithWhereItIsUsed) {
    // Each case names what it covers, the publication text, the files stored in the package and
    // the exact report expected.
    struct Case {
        const char* what;
        std::string text;
        std::vector<Entry> entries;
        std::string report;
    };
    const Case cases[] = {
        {"a command the player does not carry out, and one nobody registers",
         button("GotoPage \"One\"|  AlertBox \"Hi\" \"there\"|ChartDraw \"[x]\""),
         {},
         "command AlertBox: not implemented in this build (page One, object Go, OBJACTION, line "
         "2)\n"
         "command ChartDraw: unknown to this player and the plug-ins it found (page One, object "
         "Go, OBJACTION, line 3)\n"},
        {"commands this platform can never carry out, each use with its place",
         button("FlashGotoFrame \"Movie\" \"2\"|FlashRewind \"Movie\"|"
                "FlashGetVar \"Movie\" \"a\" \"[a]\""),
         {},
         "command FlashGotoFrame: not available on Linux: Ruffle, the Flash player here, "
         "cannot move a movie to a frame (page One, object Go, OBJACTION, line 1)\n"
         "command FlashRewind: not implemented in this build (page One, object Go, OBJACTION, "
         "line 2)\n"
         "command FlashGetVar: not available on Linux: Ruffle, the Flash player here, cannot "
         "read a movie's variables (page One, object Go, OBJACTION, line 3)\n"},
        {"a Windows plug-in without a Linux build",
         "NEWPAGE=One\r\n",
         {{"C:\\Dev\\Charts.DLL", "MZ windows code", EntryType::Plugin}},
         "plug-in Charts.DLL: a Windows library; no Linux build Charts.so among the "
         "publication's files or beside it\n"},
        {"fonts that are not installed",
         "CUSTOMFONTNAME=Nowhere Sans\r\n" + button("GotoPage \"One\"", "FONT=Nowhere Serif\r\n"),
         {},
         "font Nowhere Sans: not installed and not among the publication's files "
         "(CUSTOMFONTNAME)\n"
         "font Nowhere Serif: not installed and not among the publication's files (page One, "
         "object Go, FONT)\n"},
        {"files that are neither in the package nor on disk",
         "MASTERPAGE\r\nPAGEWALLPAPER=C:\\Art\\paper.bmp\r\n" +
             button("PlaySoundFile \"gone.wav\" \"\"") +
             "OBJECTTYPE=4\r\nNAME=Logo\r\nFILENAME=logo.png\r\n"
             "MENUBEGIN\r\nMENUNAME=Open\r\nMENUIMAGE=open.bmp\r\nMENUEND\r\n",
         {},
         "file gone.wav: neither among the publication's files nor on disk beside it (page One, "
         "object Go, OBJACTION, line 1)\n"
         "file C:\\Art\\paper.bmp: neither among the publication's files nor on disk beside it "
         "(master page, PAGEWALLPAPER)\n"
         "file logo.png: neither among the publication's files nor on disk beside it (page One, "
         "object Logo, FILENAME)\n"
         "file open.bmp: neither among the publication's files nor on disk beside it (menu item "
         "Open, MENUIMAGE)\n"},
        {"the pictures, cursors and sounds of the publication, its pages and its buttons",
         "HOTSPOTCURSOR=hand.cur\r\nNEWPAGE=One\r\nPAGESTYLE=2\r\nPAGEWALLPAPER=paper.jpg\r\n" +
             key("PGENTERACTION", "SetPageBackground \"One\" \"Wallpaper\" \"\" \"\" "
                                  "\"back.png\" \"Tile\"|PlaySoundFile \"welcome.wav\" \"\"") +
             "OBJECTTYPE=3\r\nNAME=Strip\r\nIMAGESTYLE=1\r\nLIBIMAGE=buttons.bmp\r\n",
         {{"paper.jpg", "JPEG", EntryType::Picture}},
         "file back.png: neither among the publication's files nor on disk beside it (page One, "
         "PGENTERACTION, line 1)\n"
         "file welcome.wav: neither among the publication's files nor on disk beside it (page "
         "One, PGENTERACTION, line 2)\n"
         "file hand.cur: neither among the publication's files nor on disk beside it "
         "(HOTSPOTCURSOR)\n"
         "file buttons.bmp: neither among the publication's files nor on disk beside it (page "
         "One, object Strip, LIBIMAGE)\n"},
        {"an effect nobody provides and a setting the player does not carry out",
         "BIDIMODE=1\r\nNEWPAGE=One\r\nPAGEEFFECT=Swirl\r\n",
         {},
         "effect Swirl: neither built in nor registered by a plug-in it found (page One, "
         "PAGEEFFECT)\n"
         "setting BIDIMODE=1: right-to-left layout is not carried out by this build "
         "(publication)\n"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        const Checked checked = check(writePublication(testCase.text, testCase.entries));
        EXPECT_EQ(checked.report, testCase.report);
        // Every case reports something missing, so each one ends with status 1.
        EXPECT_EQ(checked.status, 1);
    }
}

// Whether this system has the Flash player decides; the report says so either way.
TEST_F(PublicationCheckTest, FlashObjectsAreMissingWithoutTheFlashPlayer) {
    // A container (type 21) holds the type 22 object Movie; the report names the inner object and
    // the Flash class.
    const Checked checked =
        check(writePublication("NEWPAGE=One\r\nOBJECTTYPE=21\r\nNAME=Box\r\nCONTAINERBEGIN\r\n"
                               "OBJECTTYPE=22\r\nNAME=Movie\r\nCONTAINEREND\r\n"));
    // Empty when this system has the Flash player; otherwise the reason, which the report quotes
    // unchanged.
    const std::string missing = TTomeletFlash::missingFlashPlayer();
    EXPECT_EQ(checked.report,
              missing.empty() ? ""
                              : "object class Flash: " + missing + " (page One, object Movie)\n");
    EXPECT_EQ(checked.status, missing.empty() ? 0 : 1);
}

TEST_F(PublicationCheckTest, AnUnreadablePublicationEndsWithItsOwnStatus) {
    testing::writeFile(folder_ / "broken.pkg", "not a package at all");
    const Checked checked = check(folder_ / "broken.pkg");
    // Status 2, not 1, and the report line starts with the file's name.
    EXPECT_EQ(checked.status, 2);
    EXPECT_NE(checked.report.find("broken.pkg: "), std::string::npos) << checked.report;
}

// The player itself: the commands it binds for a play count, so a clean publication passes
// and a missing one fails, without a display.
TEST_F(PublicationCheckTest, ThePlayerChecksWithTheCommandsItPlaysWith) {
    // RunTomelet is not bound in the fixture's registry, so this case passes only because the
    // player binds it for play.
    const fs::path clean =
        writePublication(button("RunTomelet \"next.pkg\" \"\"|GotoPage \"One\"", "FONT=Arial\r\n"));
    // env -u removes both display variables, so the check must work without any display.
    const std::string player = "env -u DISPLAY -u WAYLAND_DISPLAY " + quoted(testing::playerBinary);
    const testing::ProcessOutput passed =
        testing::run(player + " --check " + quoted(clean), folder_.path());
    EXPECT_EQ(passed.standardOutput, "");
    EXPECT_EQ(passed.exitCode, 0) << passed.standardError;

    const fs::path missing = writePublication(button("ChartDraw \"1\""));
    const testing::ProcessOutput failed =
        testing::run(player + " --check " + quoted(missing), folder_.path());
    // The report goes to standard output, one line per missing thing, as in the in-process check.
    EXPECT_EQ(failed.standardOutput,
              "command ChartDraw: unknown to this player and the plug-ins it found (page One, "
              "object Go, OBJACTION, line 1)\n");
    EXPECT_EQ(failed.exitCode, 1);
}

TEST_F(PublicationCheckTest, HelpVersionAndTheCommandListNeedNoDisplay) {
    const std::string player = "env -u DISPLAY -u WAYLAND_DISPLAY " + quoted(testing::playerBinary);
    const testing::ProcessOutput help = testing::run(player + " --help", folder_.path());
    EXPECT_EQ(help.exitCode, 0);
    // The help text must name every one of these options.
    for (const char* option :
         {"/R PACKAGE", "/KPAGE", "/B", "/REGSERVER", "/UNREGSERVER", "/AUTOMATION", "/EMBEDDING",
          "--check PUBLICATION", "--list-commands", "--debug PUBLICATION",
          "--debug-text PUBLICATION", "--version"})
        EXPECT_NE(help.standardOutput.find(option), std::string::npos) << option;

    const testing::ProcessOutput version = testing::run(player + " --version", folder_.path());
    EXPECT_EQ(version.exitCode, 0);
    // rfind from position 0 tests that the output starts with "tomelet ", the version and " (Qt ".
    EXPECT_EQ(version.standardOutput.rfind(std::string("tomelet ") + TOMELET_VERSION + " (Qt ", 0),
              0U)
        << version.standardOutput;

    const testing::ProcessOutput listing =
        testing::run(player + " --list-commands", folder_.path());
    EXPECT_EQ(listing.exitCode, 0);
    // Each listing line is tab-separated: the command name, a number and whether it is
    // implemented.
    EXPECT_NE(listing.standardOutput.find("RunTomelet\t137\timplemented\n"), std::string::npos)
        << listing.standardOutput;
}

} // namespace
} // namespace tomelet
