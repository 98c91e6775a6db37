/*
 * Starts the built player as a separate process through a shell command line and checks what it
 * shows, prints and returns when it starts. Most tests write a package with writePackage, run the
 * player headless with a screenshot path, then load that screenshot with QImage and compare
 * pixels. The rest look only at the exit code, standard error or standard output. Every run uses
 * the test's folder as its working folder, and paths go to the shell in single quotes.
 */
#include "tests/shell/PlayerProcessFixture.h"

#include <QImage>
#include <regex>
#include <sstream>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

using testing::headless;
using testing::playerBinary;
using testing::ProcessOutput;
using testing::run;
using PlayerStartupTest = testing::PlayerProcessTest;

// A 120 by 90 screen, a master page holding one object named Next, and the pages Intro and Other.
// As the tests below assert, PAGECOLOR 65280 shows as pure green and 255 as pure red, so a single
// pixel tells which page is on screen.
const std::string demoText = "TITLE=Shell Test\r\nSCREENWIDTH=120\r\nSCREENHEIGHT=90\r\n"
                             "MASTERPAGE\r\nOBJECTTYPE=3\r\nNAME=Next\r\nNEWPAGE=Intro\r\n"
                             "PAGECOLOR=65280\r\nNEWPAGE=Other\r\nPAGECOLOR=255\r\n";

TEST_F(PlayerStartupTest, PackedExecutableShowsItsStartPage) {
    // The true third argument gives a package that is run directly as the program, unlike the
    // false packages below, which are handed to the player binary. The words after its path are
    // extra parameters that must not stop it playing.
    const fs::path executable = writePackage("ShellTest", demoText, true);
    const fs::path screenshot = folder_ / "shown.png";
    const ProcessOutput output =
        run(headless(screenshot) + "'" + executable.string() + "' some parameters", folder_.path());
    EXPECT_EQ(output.exitCode, 0) << output.standardError;
    const QImage image(QString::fromStdString(screenshot.string()));
    // ASSERT ends the test before any pixel is read from an image that failed to load or has
    // another size; 120 by 90 is the publication's SCREENWIDTH and SCREENHEIGHT.
    ASSERT_EQ(image.size(), QSize(120, 90)) << output.standardError;
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(119, 89), qRgb(0, 255, 0));
}

TEST_F(PlayerStartupTest, StandalonePlayerPlaysTheFileAfterRFromThePageOfK) {
    const fs::path package = writePackage("bare.pkg", demoText, false);
    const fs::path screenshot = folder_ / "shown.png";
    // /r names the package and /Kother the start page; the lowercase "other" still reaches page
    // Other, which shows red at the centre pixel 60,45.
    const ProcessOutput output = run(headless(screenshot) + "'" + playerBinary.string() + "' /r '" +
                                         package.string() + "' /Kother",
                                     folder_.path());
    EXPECT_EQ(output.exitCode, 0) << output.standardError;
    const QImage image(QString::fromStdString(screenshot.string()));
    EXPECT_EQ(image.pixel(60, 45), qRgb(255, 0, 0));
}

TEST_F(PlayerStartupTest, ScriptsChooseThePageAndTheExitCode) {
    struct Case {
        std::string startup;
        int exitCode;
        QRgb colour;
    };
    // The second case sets a value that is not a number and leaves the exit code at 0. In the
    // third, the failed GotoPage ends the start-up script, so the SetVar after it never runs and
    // the exit code stays 0.
    const Case cases[] = {
        {"SetVar \"[AppExitCode]\" \"7\"\xB6GotoPage \"other\"", 7, qRgb(255, 0, 0)},
        {"SetVar \"[AppExitCode]\" \"x\"", 0, qRgb(0, 255, 0)},
        // A page that does not exist: the error goes to standard error, the page stays.
        {"GotoPage \"Nowhere\"\xB6SetVar \"[AppExitCode]\" \"3\"", 0, qRgb(0, 255, 0)},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.startup);
        const std::string text = "STARTUPACTION=" + testCase.startup + "\r\n" + demoText;
        const fs::path package = writePackage("scripted.pkg", text, false);
        const fs::path screenshot = folder_ / "scripted.png";
        // Every case writes to the same screenshot name, so removing it first keeps a picture left
        // by the previous case from passing this one.
        fs::remove(screenshot);
        const ProcessOutput output = run(headless(screenshot) + "'" + playerBinary.string() +
                                             "' /R '" + package.string() + "'",
                                         folder_.path());
        EXPECT_EQ(output.exitCode, testCase.exitCode) << output.standardError;
        const QImage image(QString::fromStdString(screenshot.string()));
        EXPECT_EQ(image.pixel(60, 45), testCase.colour);
        // Only the case that aims at the missing page checks the message, which has the quoted
        // page name on one line and the reason on the next.
        if (testCase.startup.find("Nowhere") != std::string::npos) {
            EXPECT_NE(output.standardError.find("\"Nowhere\"\nThis page does not exist."),
                      std::string::npos)
                << output.standardError;
        }
    }
}

// A publication area of no size, or of a negative one, still gets a window that paints, so
// the start-up script runs and the publication plays.
TEST_F(PlayerStartupTest, AnAreaWithoutSizeStillStartsThePublication) {
    for (const char* size : {"0", "-5"}) {
        SCOPED_TRACE(size);
        const std::string text = "TITLE=Shell Test\r\nSCREENWIDTH=" + std::string(size) +
                                 "\r\nSCREENHEIGHT=" + size +
                                 "\r\nSTARTUPACTION=SetVar \"[AppExitCode]\" \"9\"\r\n"
                                 "NEWPAGE=Intro\r\nPAGECOLOR=65280\r\n";
        const fs::path package = writePackage("sizeless.pkg", text, false);
        const ProcessOutput output = play(package);
        // Exit code 9 can only come from the start-up script, so it proves the script ran for each
        // size.
        EXPECT_EQ(output.exitCode, 9) << output.standardError;
    }
}

TEST_F(PlayerStartupTest, ListingTellsWhichCommandsThePlayerCarriesOut) {
    // env -u removes every display setting, so the listing must work with no display at all.
    const ProcessOutput output = run("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                         playerBinary.string() + "' --list-commands",
                                     folder_.path());
    EXPECT_EQ(output.exitCode, 0) << output.standardError;
    for (const char* line : {"GotoPage\t17\timplemented\n", "StrLen\t52\timplemented\n",
                             "PlayVideoFile\t35\timplemented\n"})
        EXPECT_NE(output.standardOutput.find(line), std::string::npos) << line;
    // Which commands are still missing changes as the player grows; every line says one way.
    std::istringstream lines(output.standardOutput);
    // Each line holds a name, a number and a status, separated by tabs; a command not available on
    // Linux adds a fourth field with the reason. For example, "GotoPage\t17\timplemented" matches.
    const std::regex commandLine(
        R"(\w+\t\d+\t((not )?implemented|not available on Linux\t[^\t]+))");
    int commands = 0;
    // Reads lines until the summary line, which contains " of 214 ". Every line before it must
    // match the pattern and is counted, so exactly 214 command lines must come before the summary.
    for (std::string line; std::getline(lines, line) && line.find(" of 214 ") == std::string::npos;
         ++commands)
        EXPECT_TRUE(std::regex_match(line, commandLine)) << line;
    EXPECT_EQ(commands, 214);
    EXPECT_NE(
        output.standardOutput.find(" of 214 commands implemented, 5 not available on Linux\n"),
        std::string::npos);
}

// Libraries that cost every start and serve few publications stay out of the executable's own
// list: the metafile stack is opened when the first metafile is drawn, the GIF, JPEG and TIFF
// libraries (libtiff with a dozen of its own) on the first picture of their kind, the
// single-instance hand-over needs no network library, and Qt's JavaScript engine comes with
// the first function in JavaScript.
TEST_F(PlayerStartupTest, RarelyNeededLibrariesAreNotLoadedAtStart) {
    // ldd lists the shared libraries that load together with the binary; libraries opened later at
    // run time do not appear. libQt6Widgets must be listed, so an empty listing cannot pass the
    // checks below.
    const ProcessOutput output = run("ldd '" + playerBinary.string() + "'", folder_.path());
    ASSERT_EQ(output.exitCode, 0) << output.standardError;
    EXPECT_NE(output.standardOutput.find("libQt6Widgets"), std::string::npos);
    for (const char* library :
         {"librsvg", "libcairo", "libwmflite", "libemf2svg", "libgif", "libjpeg", "libtiff",
          "libQt6Network", "libXtst", "libQt6Qml", "libQt6Multimedia", "libfluidsynth",
          "libgstreamer", "libQt6PrintSupport"})
        EXPECT_EQ(output.standardOutput.find(library), std::string::npos) << library;
}

TEST_F(PlayerStartupTest, StartWithoutAnyDisplayFailsAtOnce) {
    const fs::path package = writePackage("bare.pkg", demoText, false);
    // With no display variables the player must stop with exit code 1 and a message saying so.
    const ProcessOutput output = run("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                         playerBinary.string() + "' /R '" + package.string() + "'",
                                     folder_.path());
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_NE(output.standardError.find("no display"), std::string::npos) << output.standardError;
}

TEST_F(PlayerStartupTest, FailedStartsSayWhyAndExitWithFailure) {
    const fs::path valid = writePackage("valid.pkg", demoText, false);
    const std::string bytes = testing::readFile(valid);
    const fs::path truncated = folder_ / "truncated.pkg";
    // The first half of a valid package gives a truncated one.
    testing::writeFile(truncated, bytes.substr(0, bytes.size() / 2));
    const fs::path noPublication = folder_ / "empty.pkg";
    {
        // A writer finished with an empty list gives a package with no publication in it; the
        // braces end the writer's scope before the cases use the file.
        PackageWriter writer(noPublication);
        writer.finish({});
    }

    // The truncated and the empty package must both fail with this message, while a missing file
    // and a run without arguments get the not-an-application one.
    const std::string resourceFailure =
        "Unable to access resource data.\n\nDisk read error! File may be damaged.";
    struct Case {
        std::string arguments;
        std::string expectedError;
    };
    const Case cases[] = {
        {"/R '" + truncated.string() + "'", resourceFailure},
        {"/R '" + noPublication.string() + "'", resourceFailure},
        {"/R '" + (folder_ / "missing.pkg").string() + "'",
         "This is not an application! Try another exe file."},
        {"", "This is not an application! Try another exe file."},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.arguments);
        const ProcessOutput output =
            run("QT_QPA_PLATFORM=offscreen '" + playerBinary.string() + "' " + testCase.arguments,
                folder_.path());
        EXPECT_NE(output.exitCode, 0);
        EXPECT_NE(output.standardError.find(testCase.expectedError), std::string::npos)
            << output.standardError;
        // Failures are reported only on standard error, and standard output stays empty.
        EXPECT_EQ(output.standardOutput, "");
    }
}

} // namespace
} // namespace tomelet
