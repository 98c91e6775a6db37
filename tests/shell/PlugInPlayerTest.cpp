// Publications that carry plug-ins, played by the player nobody watches.

#include "BuildFolders.h"
#include "tests/shell/PlayerProcessFixture.h"

#include <fstream>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::key;
using testing::quoted;
using testing::readFile;

// Holds Probe.so, the plug-in library that the tests embed in a package or write beside one.
const fs::path plugInFolder = fs::path(TOMELET_BINARY_DIR) / "test-plugins";

std::string probeLibrary() {
    return readFile(plugInFolder / "Probe.so");
}

class PlugInPlayerTest : public testing::PlayerProcessTest {
protected:
    fs::path writePublication(const std::string& text,
                              const std::vector<testing::PackageFileSpec>& files) {
        // Every publication is written to the same plugins.pkg in the test's folder.
        return testing::writeBarePackage(folder_ / "plugins.pkg", text, files);
    }

    // Extracted files go to the test's folder.
    testing::ProcessOutput playHere(const fs::path& package) {
        // TMPDIR sends the files the player extracts into folder_/extracted, which the tests
        // create first; the expected path of notes.txt below contains that folder.
        return testing::run("TMPDIR=" + quoted(folder_ / "extracted") + " " + testing::headless() +
                                quoted(testing::playerBinary) + " /R " + quoted(package),
                            folder_.path());
    }

    std::string logLine(const std::string& text) const {
        // Builds a FileWrite command that appends `text` to log.txt in the test's folder, so the
        // order of the lines in that file shows the order in which script steps and plug-in events
        // ran.
        return "FileWrite \"" + (folder_ / "log.txt").string() + "\" \"Append\" \"" + text + "\"";
    }
};

TEST_F(PlugInPlayerTest, APlugInsCommandsRunAsScriptCommandsAndItHearsThePublication) {
    fs::create_directories(folder_ / "extracted");
    // The start-up script points [OnProbeClosing] at the LogMessages subroutine, calls
    // ProbeSupport, ProbeRead and ProbeEcho and logs each result, then goes to page Two and sets
    // exit code 7. LogMessages logs what ProbeMessages reports as heard.
    const std::string text =
        "TITLE=Plug-ins\r\nSCREENWIDTH=64\r\nSCREENHEIGHT=48\r\n" +
        key("SUBROUTINEACTION",
            ":LogMessages|ProbeMessages \"[Heard]\"|" + logLine("heard [Heard]")) +
        key("STARTUPACTION",
            "SetVar \"[OnProbeClosing]\" \"GoSub [#34]LogMessages[#34]\"|ProbeSupport "
            "\"[Support]\"|" +
                logLine("support [Support]") + "|ProbeRead \"notes.txt\" \"[Notes]\"|" +
                logLine("read [Notes]") +
                "|ProbeEcho \"a\" \"b\" \"1\" \"2\" \"notes.txt\" \"[Out]\" \"d\" \"o\" \"m\"|" +
                logLine("echo [Out]") + "|GotoPage \"Two\"|SetVar \"[AppExitCode]\" \"7\"") +
        "NEWPAGE=One\r\nNEWPAGE=Two\r\n";
    // The support file and the embedded notes.txt travel in the package along with the library;
    // the notes hold "hello", which the log reads back.
    const fs::path package = writePublication(
        text,
        {{"C:\\Dev\\Probe.so", probeLibrary(), EntryType::Plugin},
         {"C:\\Dev\\Probe-support.txt", "from the support file", EntryType::PluginSupportFile},
         {"embedded:\\\\\\notes.txt", "hello"}});

    const testing::ProcessOutput output = playHere(package);

    EXPECT_EQ(output.exitCode, 7) << output.standardError;
    // The codes erased below are four characters each, such as " 3:0", so erasing four characters
    // at every match removes them wherever they fell, and only the ordered events stay in the
    // heard line.
    std::string log = readFile(folder_ / "log.txt");
    // Activation, moves and sizes come as the display sends them; the rest in this order.
    for (const char* unordered : {" 3:0", " 4:0", " 5:0", " 7:0", " 8:0"})
        for (std::size_t found; (found = log.find(unordered)) != std::string::npos;)
            log.erase(found, 4);
    // The embedded file arrives as the path it was written to.
    EXPECT_EQ(log,
              "support from the support file\r\n"
              "read 5:hello\r\n"
              "echo a|b|1|2|" +
                  (folder_ / "extracted" / ("tomelet-" + std::to_string(::geteuid())) / "notes.txt")
                      .string() +
                  "|Out|d|o|m|(null)\r\n"
                  "heard 9:0 1:0 6:2 2:0");
}

// The Linux build of a Windows plug-in runs in its place, crashes in the middle of a script
// that then goes on, and the check names the Windows plug-in without a Linux build.
TEST_F(PlugInPlayerTest, AWindowsLibraryPlaysThroughItsLinuxBuildAndCheckNamesTheMissingOne) {
    fs::create_directories(folder_ / "extracted");
    // This copy of the probe, under a lowercase name beside the package, is the Linux build that
    // Probe.dll resolves to; it is also the file passed to --check at the end.
    std::ofstream(folder_ / "probe.so", std::ios::binary) << probeLibrary();
    const std::string text = "TITLE=Windows\r\nSCREENWIDTH=64\r\nSCREENHEIGHT=48\r\n" +
                             key("STARTUPACTION", "SetVar \"[a]\" \"5\"|ProbeSwap \"[a]\" "
                                                  "\"[AppExitCode]\"|ProbeCrash|SetVar "
                                                  "\"[AppExitCode]\" \"[AppExitCode]1\"") +
                             "NEWPAGE=One\r\n";
    // Probe.dll has a Linux build beside the package and Charts.DLL has none. Gone.so is an
    // alternative entry with no contents.
    const fs::path package =
        writePublication(text, {{"C:\\Dev\\Probe.dll", "MZ windows code", EntryType::Plugin},
                                {"C:\\Dev\\Charts.DLL", "MZ more windows code", EntryType::Plugin},
                                // Expected beside the package, where it is not.
                                {"C:\\Dev\\Gone.so", "", EntryType::PluginAlternative}});

    const testing::ProcessOutput played = playHere(package);
    // 51 is the 5 that ProbeSwap moved from [a] into [AppExitCode], with a 1 appended by the final
    // SetVar after the crash.
    EXPECT_EQ(played.exitCode, 51) << played.standardError;
    EXPECT_NE(played.standardError.find("The plug-in Probe crashed during its command ProbeCrash "
                                        "(Segmentation fault at address (nil))"),
              std::string::npos)
        << played.standardError;
    EXPECT_NE(played.standardError.find("Charts.DLL is a Windows library, which cannot run on this "
                                        "system, and no Linux build Charts.so was found"),
              std::string::npos)
        << played.standardError;
    EXPECT_NE(played.standardError.find(".DLL\nUnable to load this Plug-In!"), std::string::npos)
        << played.standardError;

    const testing::ProcessOutput checked =
        testing::run("TMPDIR=" + quoted(folder_ / "extracted") + " " +
                         quoted(testing::playerBinary) + " --check " + quoted(package),
                     folder_.path());
    // --check prints one line on standard output for each plug-in it cannot load and exits with 1;
    // Probe.dll is not in the report because its Linux build was found.
    EXPECT_EQ(checked.exitCode, 1) << checked.standardError;
    EXPECT_EQ(checked.standardOutput,
              "plug-in Charts.DLL: a Windows library; no Linux build Charts.so among the "
              "publication's files or beside it\n"
              "plug-in Gone.so: the library " +
                  (folder_ / "Gone.so").string() + " does not exist\n");
    EXPECT_NE(played.standardError.find("Gone.so\nThis file does not exist!"), std::string::npos)
        << played.standardError;

    const testing::ProcessOutput unreadable = testing::run(
        quoted(testing::playerBinary) + " --check " + quoted(folder_ / "probe.so"), folder_.path());
    // A library given in place of a package ends --check with 2, which differs from the 1 of a
    // package whose plug-ins fail.
    EXPECT_EQ(unreadable.exitCode, 2);
}

} // namespace
} // namespace tomelet
