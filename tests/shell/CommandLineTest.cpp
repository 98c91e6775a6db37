/*
 * Tests the functions that turn the program path and its parameters into the player's start-up
 * choices: the run mode, the window that owns a preview, the text a publication sees, switch
 * values, the trace file and the first page. Most tests are tables of rows, each traced so that a
 * failure names its row.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>
#include <map>

namespace tomelet {
namespace {

TEST(CommandLineTest, RunModeComesFromAScreenSaverFileNameOnly) {
    struct Case {
        std::string program;
        std::vector<std::string> parameters;
        RunMode expected;
    };
    // Only a name ending in ".scr", in any case, gives screen-saver modes, and the first parameter
    // chooses among them. None or "/" configures, "/c" with a number or "-C:456" configures for an
    // owner, "/s" and the unknown "/x" run the saver, "xp" previews and "/a" changes the password.
    // "/opt/scr" ends in the letters but has no extension, so it runs normally.
    const Case cases[] = {
        {"/opt/Demo.scr", {}, RunMode::Configure},
        {"/opt/Demo.SCR", {"/"}, RunMode::Configure},
        {"/opt/demo.scr", {"/c", "123"}, RunMode::ConfigureOwned},
        {"/opt/demo.scr", {"-C:456"}, RunMode::ConfigureOwned},
        {"/opt/demo.scr", {"/s"}, RunMode::ScreenSaver},
        {"/opt/demo.scr", {"/x"}, RunMode::ScreenSaver},
        {"/opt/demo.scr", {"xp", "77"}, RunMode::Preview},
        {"/opt/demo.scr", {"/a", "77"}, RunMode::ChangePassword},
        {"/opt/demo", {"/s"}, RunMode::Normal},
        {"/opt/demo.exe", {}, RunMode::Normal},
        {"/opt/scr", {"/p"}, RunMode::Normal},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.program);
        EXPECT_EQ(runModeFor(testCase.program, testCase.parameters), testCase.expected);
    }
}

TEST(CommandLineTest, PreviewAndPasswordModesTakeTheirWindowFromTheSecondParameter) {
    // Only Preview and ChangePassword take a window, and only from an all-digit second parameter.
    // "12ab", a missing value or another mode give 0.
    EXPECT_EQ(saverParentWindow(RunMode::Preview, {"/p", "4194305"}), 4194305u);
    EXPECT_EQ(saverParentWindow(RunMode::ChangePassword, {"/a", "77"}), 77u);
    EXPECT_EQ(saverParentWindow(RunMode::Preview, {"/p", "12ab"}), 0u);
    EXPECT_EQ(saverParentWindow(RunMode::Preview, {"/p"}), 0u);
    EXPECT_EQ(saverParentWindow(RunMode::ScreenSaver, {"/s", "77"}), 0u);
}

TEST(CommandLineTest, TextJoinsParametersWithCarriageReturns) {
    EXPECT_EQ(commandLineText({}), "");
    EXPECT_EQ(commandLineText({"one"}), "one");
    // A trailing empty parameter leaves a trailing carriage return, because the carriage returns
    // separate parameters and do not end them.
    EXPECT_EQ(commandLineText({"/K", "two words", ""}), "/K\rtwo words\r");
}

TEST(CommandLineTest, LastSwitchWithAValueWins) {
    // The letter matches in either case after a slash or a dash. The last switch that has a value
    // wins, so the bare "/K" after "-kHelp" does not clear it.
    EXPECT_EQ(switchValue({"/Kabout", "-kHelp", "/K"}, 'K'), "Help");
    EXPECT_EQ(switchValue({"/K"}, 'k'), "");
    // A switch must begin its parameter with / or -, so "K" and "x/Kb" do not count. Without a
    // match the result is nullopt rather than an empty string.
    EXPECT_EQ(switchValue({"K", "about", "x/Kb"}, 'K'), std::nullopt);
    EXPECT_EQ(switchValue({"-b"}, 'B'), "");
    EXPECT_EQ(switchValue({"/"}, 'B'), std::nullopt);
}

// The trace's switch and file leave the parameters the publication sees.
TEST(CommandLineTest, TheTraceSwitchIsTakenOutWithItsFile) {
    struct Case {
        std::vector<std::string> parameters;
        std::optional<std::string> file;
        std::vector<std::string> left;
    };
    // The switch and the parameter after it are removed. A "--trace" with nothing after it yields
    // an empty file name and is still removed.
    const Case cases[] = {
        {{"/R", "book.pkg"}, std::nullopt, {"/R", "book.pkg"}},
        {{"/R", "--trace", "t.txt", "book.pkg"}, "t.txt", {"/R", "book.pkg"}},
        {{"--trace", "t.txt"}, "t.txt", {}},
        {{"/K", "--trace"}, "", {"/K"}},
    };
    for (const Case& testCase : cases) {
        std::vector<std::string> parameters = testCase.parameters;
        EXPECT_EQ(takeTraceFile(parameters), testCase.file);
        EXPECT_EQ(parameters, testCase.left);
    }
}

TEST(CommandLineTest, StartPage) {
    const std::map<std::string, int> names = {{"INTRO", 1}, {"ABOUT", 2}, {"CONFIG", 3}};
    // Compares the name, upper-cased character by character, with the table, so both "about" and
    // "Config" match their upper-case entries.
    const auto indexOfName = [&](std::string_view name) {
        // Names arrive upper-cased from "/K"; "Config" arrives as written.
        for (const auto& [pageName, index] : names)
            if (pageName.size() == name.size() &&
                std::equal(name.begin(), name.end(), pageName.begin(),
                           [](char a, char b) { return std::toupper(a) == b; }))
                return index;
        return -1;
    };
    struct Case {
        RunMode mode;
        std::vector<std::string> parameters;
        int directoryStartPage;
        int lastPage;
        int expected;
    };
    // Worked rows: without /K the directory's page 2 is used, and /Kabout gives 2. An unknown name
    // falls back to 1 rather than to the directory page, while a bare /K keeps the directory page
    // 3. A directory page of 9 or 0 outside 1..3 gives 1. Configure modes go to the CONFIG page
    // whatever /K says, or to 1 when it lies beyond the last page. With no pages at all the result
    // is 0.
    const Case cases[] = {
        {RunMode::Normal, {}, 2, 3, 2},
        {RunMode::Normal, {"/Kabout"}, 1, 3, 2},
        {RunMode::Normal, {"/Kmissing"}, 2, 3, 1},
        {RunMode::Normal, {"/K"}, 3, 3, 3},
        {RunMode::Normal, {}, 9, 3, 1},
        {RunMode::Normal, {}, 0, 3, 1},
        {RunMode::Configure, {"/Kabout"}, 2, 3, 3},
        {RunMode::ConfigureOwned, {}, 2, 2, 1}, // "Config" beyond the pages
        {RunMode::ScreenSaver, {"/s"}, 2, 3, 2},
        {RunMode::Normal, {"/Kabout"}, 1, 0, 0}, // no page but the master page
    };
    for (const Case& testCase : cases) {
        // The mode prints as its integer value beside the expected page.
        SCOPED_TRACE(::testing::Message() << int(testCase.mode) << " " << testCase.expected);
        EXPECT_EQ(chooseStartPage(testCase.mode, testCase.parameters, indexOfName,
                                  testCase.directoryStartPage, testCase.lastPage),
                  testCase.expected);
    }
}

} // namespace
} // namespace tomelet
