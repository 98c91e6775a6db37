#include "services/programs/LaunchPlan.h"

#include "services/programs/CommandLineWords.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

TEST(CommandLineWordsTest, SplitsAsWindowsProgramsReadTheirCommandLine) {
    const std::vector<std::pair<std::string, Words>> cases = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {R"("a b" c)", {"a b", "c"}},
        {R"(x"y z"w)", {"xy zw"}},
        {R"(a\\b \"q\" "c\\" d)", {R"(a\\b)", R"("q")", R"(c\)", "d"}},
        {R"("" e)", {"", "e"}},
        {R"("say ""hi""")", {R"(say "hi")"}},
        {R"("open)", {"open"}},
    };
    for (const auto& [text, words] : cases)
        EXPECT_EQ(splitCommandLineWords(text), words) << text;
}

class LaunchPlanTest : public ::testing::Test {
protected:
    LaunchPlan plan(std::string_view program, std::string_view parameters = {}) const {
        return planLaunch(program, parameters, table_, places_);
    }

    void executable(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), 0755);
    }

    testing::TemporaryFolder folder_;
    ProgramTable table_ = ProgramTable::builtIn();
    LaunchPlaces places_;
};

TEST_F(LaunchPlanTest, ConsoleCommandsRunInTheShellAndOnlyTheirWholeNames) {
    const LaunchPlan dir = plan(" \"dir\" ", "/w");
    EXPECT_TRUE(dir.consoleCommand);
    EXPECT_EQ(dir.arguments, (Words{"/bin/sh", "-c", "ls /w"}));
    EXPECT_EQ(plan("vol").arguments, (Words{"/bin/sh", "-c", "vol"}));
    const LaunchPlan part = plan("IR", "x");
    EXPECT_FALSE(part.consoleCommand);
    EXPECT_EQ(part.arguments, (Words{"IR", "x"}));
}

TEST_F(LaunchPlanTest, ProgramsRunWithTheirParametersAsWords) {
    EXPECT_EQ(plan("/bin/echo", "one \"two three\"").arguments,
              (Words{"/bin/echo", "one", "two three"}));
    // A Windows program the table has no line for fails as the system refuses it.
    EXPECT_EQ(plan("setup.exe", "/q").arguments, (Words{"setup.exe", "/q"}));
    EXPECT_EQ(plan("notepad.exe", "notes.txt").arguments, (Words{"xdg-open", "notes.txt"}));
    EXPECT_EQ(plan("C:\\Windows\\NOTEPAD.EXE", "a.txt").arguments, (Words{"xdg-open", "a.txt"}));
}

TEST_F(LaunchPlanTest, DocumentsOpenWithTheDesktopsProgram) {
    const LaunchPlan text = plan("read me.txt", "ignored");
    EXPECT_TRUE(text.document);
    EXPECT_EQ(text.arguments, (Words{"xdg-open", "read me.txt"}));
    const fs::path page = folder_ / "page.html";
    EXPECT_EQ(plan(page.string()).arguments, (Words{"xdg-open", "file://" + page.string()}));
    // An executable file is a program whatever its name.
    executable(folder_ / "tool.sh");
    EXPECT_FALSE(plan((folder_ / "tool.sh").string()).document);
}

TEST_F(LaunchPlanTest, ProgramsWithoutFolderAreFoundBesideThePlayerThenOnThePathThenExtracted) {
    places_.programFolder = (folder_ / "player").string();
    places_.extractionFolder = (folder_ / "extracted").string();
    executable(folder_ / "player" / "helper");
    executable(folder_ / "extracted" / "helper");
    executable(folder_ / "extracted" / "packed");
    EXPECT_EQ(plan("helper").arguments.front(), (folder_ / "player" / "helper").string());
    EXPECT_EQ(plan("sh").arguments.front(), "sh");
    EXPECT_EQ(plan("packed").arguments.front(), (folder_ / "extracted" / "packed").string());
    EXPECT_EQ(plan("nowhere").arguments.front(), "nowhere");
}

TEST_F(LaunchPlanTest, TheUsersTableAddsReplacesAndRemovesLinesAndMayRunWindowsProgramsInWine) {
    testing::TemporaryFolder config;
    fs::create_directories(config / "tomelet");
    std::ofstream(config / "tomelet" / "programs.conf")
        << "# mine\ncalc.exe = gnome-calculator --mode=basic\nnotepad.exe = gedit\n"
           "dir = ls -l\nwordpad.exe =\n*.exe = wine\nnonsense line\n";
    const ScopedEnvironment home("XDG_CONFIG_HOME", config.path().string());
    table_ = ProgramTable::standard();
    EXPECT_EQ(plan("CALC.EXE").arguments, (Words{"gnome-calculator", "--mode=basic"}));
    EXPECT_EQ(plan("notepad.exe", "a.txt").arguments, (Words{"gedit", "a.txt"}));
    EXPECT_EQ(plan("dir", "/tmp").arguments, (Words{"/bin/sh", "-c", "ls -l /tmp"}));
    EXPECT_EQ(plan("setup.exe", "/q").arguments, (Words{"wine", "setup.exe", "/q"}));
    EXPECT_EQ(plan("wordpad.exe", "b.rtf").arguments, (Words{"wine", "wordpad.exe", "b.rtf"}));
}

} // namespace
} // namespace tomelet
