/*
 * Checks the table of built-in variables and how SystemVariables reads and writes them, with and
 * without providers. Fake publication, window and clipboard providers return fixed values, and the
 * window fake logs every setter call as a name and text pair. A test binds providers through bind,
 * then either reads by name or writes and inspects the fakes. With nothing bound, reads fall back
 * to fixed texts. Some variables act on process-wide state (the decimal symbol, the working folder
 * and the temp folder), so tests reset or restore it.
 */
#include "engine/SystemVariables.h"

#include "engine/LenientNumber.h"
#include "messages/Messages.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tomelet {
namespace {

using Access = SystemVariableSource::Access;

// Its mutable fields let a test change the page index, list count, test-run flag and command-line
// parameters between reads.
class FakePublication : public PublicationProvider {
public:
    int index = 3;
    // count 8 reads back as PageCount 7, one less, while with nothing bound PageCount reads -1.
    int count = 8;
    bool test = false;
    std::string parameters;
    std::string pageTitle() const override { return "Order"; }
    int pageIndex() const override { return index; }
    int pageListCount() const override { return count; }
    std::string author() const override { return "Ann"; }
    std::string version() const override { return "1.2"; }
    char kind() const override { return 'T'; }
    bool testRun() const override { return test; }
    std::string packageFile() const override { return "/opt/pub/show.exe"; }
    std::string executableFile() const override { return "/opt/pub/show.exe"; }
    std::string commandLineText() const override { return parameters; }
    std::int64_t paletteColours() const override { return 256; }
};

class FakeWindow : public WindowProvider {
public:
    // Every setter call is appended in order, integers as decimal text, so a test can compare the
    // whole sequence at once.
    std::vector<std::pair<std::string, std::string>> calls;
    WindowOrder currentOrder = WindowOrder::Normal;
    int left() const override { return 10; }
    int top() const override { return 20; }
    int width() const override { return 800; }
    int height() const override { return 600; }
    int clientWidth() const override { return 790; }
    int clientHeight() const override { return 570; }
    int pageAreaWidth() const override { return 640; }
    int pageAreaHeight() const override { return 480; }
    int clientScreenLeft() const override { return 15; }
    int clientScreenTop() const override { return 45; }
    bool applicationMinimized() const override { return false; }
    bool maximized() const override { return true; }
    WindowOrder order() const override { return currentOrder; }
    std::string caption() const override { return "Caption"; }
    std::string applicationTitle() const override { return "App"; }
    // This is 2 to the power 32, a handle that does not fit in 32 bits, which WinHandle is
    // expected to print in full.
    std::uint64_t handle() const override { return 4294967296ULL; }
    std::string focusedObject() const override { return "Edit1"; }
    void setLeft(int value) override { record("left", value); }
    void setTop(int value) override { record("top", value); }
    void setWidth(int value) override { record("width", value); }
    void setHeight(int value) override { record("height", value); }
    void setClientWidth(int value) override { record("clientWidth", value); }
    void setClientHeight(int value) override { record("clientHeight", value); }
    void setPageAreaWidth(int value) override { record("pageWidth", value); }
    void setPageAreaHeight(int value) override { record("pageHeight", value); }
    void requestState(WindowStateRequest request) override {
        record("state", static_cast<int>(request));
    }
    void setOrder(WindowOrder order) override { record("order", static_cast<int>(order)); }
    void setCaption(const std::string& text) override { calls.emplace_back("caption", text); }
    void setApplicationTitle(const std::string& text) override {
        calls.emplace_back("appTitle", text);
    }

private:
    // Shared by the integer setters; the enum setters cast to int before calling it.
    void record(const std::string& what, int value) {
        calls.emplace_back(what, std::to_string(value));
    }
};

class FakeClipboard : public Clipboard {
public:
    // The content starts non-empty so a read shows the provider was used, and setText stays
    // visible afterwards.
    std::string content = "copied";
    std::string text() const override { return content; }
    void setText(const std::string& text) override { content = text; }
};

class SystemVariablesTest : public ::testing::Test {
protected:
    // The decimal symbol is global number state shared with readLenientNumber and formatFixed, so
    // it is reset after every test to keep a changed symbol from leaking into later tests.
    void TearDown() override { assignDecimalSymbol(""); }
    // Reads with a default ExpansionTime; the clock test passes its own.
    std::string read(std::string_view name) const { return variables.read(name, {}); }

    SystemVariables variables;
};

TEST_F(SystemVariablesTest, TheTableHasItsNamesInOrderWithTheirMarks) {
    const auto& table = SystemVariables::table();
    EXPECT_EQ(table.front().name, "PageTitle");
    EXPECT_EQ(table[15].name, "Clipboard");
    EXPECT_EQ(table[49].name, "TomeletVersion");
    EXPECT_EQ(table[63].name, "DecimalSymbol");
    EXPECT_EQ(table.back().name, "WindowsVerBuild");
    std::vector<std::string_view> writable;
    // Writable names are collected in table order, so the expected list checks their order as well
    // as their set.
    for (const auto& entry : table) {
        if (entry.access == Access::Writable) writable.push_back(entry.name);
    }
    EXPECT_EQ(writable, (std::vector<std::string_view>{
                            "Clipboard", "WindowLeft", "WindowTop", "WindowWidth", "WindowHeight",
                            "WindowState", "PubWidth", "PubHeight", "PubTitle", "MailServer",
                            "CurrentDir", "ClientWidth", "ClientHeight", "WindowOrder", "AppTitle",
                            "PageNumberOffset", "DecimalSymbol"}));
    // access matches names without case. A name not in the table gives None and also reads as
    // empty.
    EXPECT_EQ(variables.access("pagetitle"), Access::ReadOnly);
    EXPECT_EQ(variables.access("CLIPBOARD"), Access::Writable);
    EXPECT_EQ(variables.access("Total"), Access::None);
    EXPECT_EQ(read("Total"), "");
}

// With no provider bound, each variable falls back to a fixed text, and some of these are not
// empty, such as PageCount -1 or CDRomDrive Error.
TEST_F(SystemVariablesTest, UnboundValuesAreThoseOfTheirAbsence) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"PageTitle", ""},
        {"PageNumber", "0"},
        {"PageCount", "-1"},
        {"Clipboard", ""},
        {"WindowWidth", "0"},
        {"WindowState", "Normal"},
        {"WindowOrder", "Normal"},
        {"CDRomDrive", "Error"},
        {"NetworkDrive", "Error"},
        {"HDSerialNum", "0"},
        {"TomeletVersion", "210629"},
        {"Embedded", "embedded:\\\\\\"},
        {"TLMode", "R"},
        {"MyDocuments", "C:\\My Documents\\"},
        {"ProgramFiles", "C:\\Program Files\\"},
        {"SystemLanguageExt", "<unknown>"},
        {"PageNumberLeft", ""},
        {"PageNumberRight", ""},
        {"PageNumberOffset", "0"},
        {"DecimalSymbol", "."},
        {"WinHandle", "0"},
        {"Self", ""},
        {"ScreenWidth", "0"},
        {"ScreenColors", "0"},
        {"ScreenBits", "0"},
        {"WindowsPlatform", "0"},
        {"SystemDir", ""},
        {"WindowsDir", ""},
        {"SystemLanguage", ""},
        {"WindowsVerName", ""},
        {"WindowsVerBuild", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(read(name), expected) << name;
    // UserName, WindowsVer, CommandLine, TempDir and CurrentDir come from the running process
    // rather than a provider, so only their form is checked.
    EXPECT_FALSE(read("UserName").empty());
    // What the process itself can tell: the kernel's "major.minor" and the test program.
    EXPECT_TRUE(std::regex_match(read("WindowsVer"), std::regex("[0-9]+\\.[0-9]+")))
        << read("WindowsVer");
    // Without a publication, CommandLine gives the running executable's path, here the test
    // program.
    EXPECT_EQ(std::filesystem::path(read("CommandLine")).filename(), "tomelet_engine_tests");
    EXPECT_EQ(read("TempDir").back(), '/');
    EXPECT_EQ(read("CurrentDir").back(), '/');
}

// Files a publication writes under [TempDir] are out of other users' reach.
TEST_F(SystemVariablesTest, TheTempFolderIsTheUsersPrivateOneInsideTheSharedOne) {
    // TMPDIR points into a fresh folder so the check never touches the real temp folder.
    const testing::TemporaryFolder shared;
    const ScopedEnvironment temp("TMPDIR", shared.path().string());
    // Expected path: the shared folder, then tomelet- and the effective user id, ending in a
    // slash.
    const std::string folder = shared.folder() + "tomelet-" + std::to_string(::geteuid()) + "/";
    EXPECT_EQ(read("TempDir"), folder);
    struct stat status {};
    // lstat does not follow links, so the entry itself must be a real directory. Its mode must be
    // exactly 0700 with no special bits, and it must be owned by this user.
    ASSERT_EQ(::lstat(folder.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_EQ(status.st_uid, ::geteuid());
}

TEST_F(SystemVariablesTest, WritesWithoutAProviderDoNothing) {
    // Every writable variable but three is written with no provider bound and must read back
    // unchanged.
    for (const auto& entry : SystemVariables::table()) {
        // CurrentDir, DecimalSymbol and PageNumberOffset change state held without a provider, so
        // writing them would not leave the value as before.
        if (entry.access != Access::Writable || entry.name == "CurrentDir" ||
            entry.name == "DecimalSymbol" || entry.name == "PageNumberOffset") {
            continue;
        }
        const std::string before = read(entry.name);
        variables.write(entry.name, "123");
        EXPECT_EQ(read(entry.name), before) << entry.name;
    }
}

// TZ is set to UTC and tzset applied so local-time conversion yields the UTC fields. Both steps
// are undone at the end so later tests see the normal zone.
TEST_F(SystemVariablesTest, ClockVariablesShowTheExpansionTime) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Monday 7 July 2003, 15:04:05 UTC.
    const ExpansionTime now{std::chrono::seconds(1057590245)};
    // Hours use a 12-hour clock with no leading zero, minutes and seconds keep two digits, and the
    // short date and day number are unpadded.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Time", "3:04:05 PM"},
        {"Time24", "15:04:05"},
        {"Hour", "15"},
        {"Minute", "04"},
        {"Second", "05"},
        {"DateShort", "7/7/2003"},
        {"DateLong", "Monday, July 7, 2003"},
        {"Month", "July"},
        {"MonthNum", "7"},
        {"Day", "Monday"},
        {"DayNum", "7"},
        {"Year", "2003"},
    };
    for (const auto& [name, expected] : cases) {
        // Each read is given the fixed time instead of the current clock.
        EXPECT_EQ(variables.read(name, now), expected) << name;
    }
    ::unsetenv("TZ");
    ::tzset();
}

TEST_F(SystemVariablesTest, BoundProvidersGiveTheValues) {
    FakePublication publication;
    FakeWindow window;
    FakeClipboard clipboard;
    // Only three of the six slots are filled; the rest stay null.
    variables.bind({&publication, nullptr, &window, &clipboard, nullptr, nullptr});
    // P repeats PageNumber, and PageCount is pageListCount minus one. PubDir is the folder of the
    // package path with a trailing slash. PubLeft and PubTop come from the client area's screen
    // position, and WindowState reads Maximized because maximized() is true.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"PageTitle", "Order"},
        {"PageNumber", "3"},
        {"P", "3"},
        {"PageCount", "7"},
        {"PubAuthor", "Ann"},
        {"PubVersion", "1.2"},
        {"TLType", "T"},
        {"PubDir", "/opt/pub/"},
        {"PubColors", "256"},
        {"CommandLine", "/opt/pub/show.exe"},
        {"Clipboard", "copied"},
        {"WindowLeft", "10"},
        {"WindowTop", "20"},
        {"WindowWidth", "800"},
        {"WindowHeight", "600"},
        {"ClientWidth", "790"},
        {"ClientHeight", "570"},
        {"PubWidth", "640"},
        {"PubHeight", "480"},
        {"PubLeft", "15"},
        {"PubTop", "45"},
        {"WindowState", "Maximized"},
        {"PubTitle", "Caption"},
        {"AppTitle", "App"},
        {"WinHandle", "4294967296"},
        {"FocusedObject", "Edit1"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(read(name), expected) << name;

    // Non-empty parameters are joined to the executable path with a CR. A test run turns TLMode
    // from R to D.
    publication.parameters = "/K Start";
    publication.test = true;
    EXPECT_EQ(read("CommandLine"), "/opt/pub/show.exe\r/K Start");
    EXPECT_EQ(read("TLMode"), "D");
}

TEST_F(SystemVariablesTest, WritesReachTheWindowAndTheClipboard) {
    FakeWindow window;
    FakeClipboard clipboard;
    variables.bind({nullptr, nullptr, &window, &clipboard, nullptr, nullptr});
    variables.write("Clipboard", "pasted");
    EXPECT_EQ(clipboard.content, "pasted");
    // A text that is no number writes 0, so wide becomes width 0.
    variables.write("WindowLeft", "-5");
    variables.write("WindowWidth", "wide");
    variables.write("ClientHeight", "300");
    variables.write("PubWidth", "1024");
    // WindowState is trimmed and matched without case, and an unknown word gives state 2.
    // Read-only PageTitle records no call at all.
    variables.write("WindowState", "  minimized ");
    variables.write("WindowState", "Maximized");
    variables.write("WindowState", "whatever");
    // Of these two order writes, only a single call, order 1, is expected.
    variables.write("WindowOrder", "normal");
    variables.write("WindowOrder", "OnTop");
    variables.write("PubTitle", "New");
    variables.write("PageTitle", "refused");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"left", "-5"},        {"width", "0"}, {"clientHeight", "300"},
        {"pageWidth", "1024"}, {"state", "0"}, {"state", "1"},
        {"state", "2"},        {"order", "1"}, {"caption", "New"}};
    EXPECT_EQ(window.calls, expected);
}

// One row holds the page index, the offset written, and the three expected texts.
struct PageNumberCase {
    int index;
    int offset;
    std::string_view number, left, right;
};

// PageNumber is index minus offset and may reach 0 or below. PageNumberLeft is 2·index−1−offset
// and PageNumberRight is 2·index−offset, each empty below 1. Example: index 3 with offset 1 gives
// 2, left 4 and right 5; index 1 with offset 1 gives 0, an empty left (0) and right 1.
TEST_F(SystemVariablesTest, PageNumbersFollowTheOffset) {
    FakePublication publication;
    variables.bind({&publication, nullptr, nullptr, nullptr, nullptr, nullptr});
    const PageNumberCase cases[] = {
        {3, 0, "3", "5", "6"}, {3, 1, "2", "4", "5"},  {1, 0, "1", "1", "2"}, {1, 1, "0", "", "1"},
        {1, 2, "-1", "", ""},  {2, -1, "3", "4", "5"}, {0, 0, "0", "", ""},
    };
    for (const PageNumberCase& testCase : cases) {
        publication.index = testCase.index;
        variables.write("PageNumberOffset", std::to_string(testCase.offset));
        EXPECT_EQ(read("PageNumber"), testCase.number) << testCase.index << "/" << testCase.offset;
        EXPECT_EQ(read("PageNumberLeft"), testCase.left)
            << testCase.index << "/" << testCase.offset;
        EXPECT_EQ(read("PageNumberRight"), testCase.right)
            << testCase.index << "/" << testCase.offset;
    }
    // A non-numeric offset is stored as 0.
    variables.write("PageNumberOffset", "two");
    EXPECT_EQ(read("PageNumberOffset"), "0");
}

TEST_F(SystemVariablesTest, WritingTheOffsetNotifiesThePageNumbers) {
    FakePublication publication;
    variables.bind({&publication, nullptr, nullptr, nullptr, nullptr, nullptr});
    std::vector<std::pair<std::string, std::string>> notified;
    // The callback receives each dependent variable's name, upper-cased in brackets, with its new
    // value in this order. With index 3 and offset 1 these are 2, 2, 4 and 5.
    variables.setVariableChangedCallback(
        [&](std::string_view name, std::string_view value) { notified.emplace_back(name, value); });
    variables.write("pagenumberoffset", "1");
    EXPECT_EQ(notified,
              (std::vector<std::pair<std::string, std::string>>{{"[PAGENUMBER]", "2"},
                                                                {"[P]", "2"},
                                                                {"[PAGENUMBERLEFT]", "4"},
                                                                {"[PAGENUMBERRIGHT]", "5"}}));
}

// A comma makes readLenientNumber accept 2,5 and formatFixed write a comma. A write longer than
// one character sets the symbol back to a dot.
TEST_F(SystemVariablesTest, DecimalSymbolReadsAndSetsTheNumberState) {
    variables.write("DecimalSymbol", ",");
    EXPECT_EQ(read("DecimalSymbol"), ",");
    EXPECT_DOUBLE_EQ(readLenientNumber("2,5"), 2.5);
    EXPECT_EQ(formatFixed(2.5, 1), "2,5");
    variables.write("DecimalSymbol", "too long");
    EXPECT_EQ(read("DecimalSymbol"), ".");
}

TEST_F(SystemVariablesTest, CurrentDirChangesTheFolderOrReportsMessage304) {
    testing::TemporaryFolder folder;
    const auto saved = std::filesystem::current_path();
    std::vector<std::string> errors;
    // Failures go to the last-error setter, so they are collected here rather than thrown.
    variables.setLastErrorSetter([&](std::string_view text) { errors.emplace_back(text); });
    std::filesystem::create_directory(folder / "Sub");
    // A backslash separator and a lower-case sub still find Sub. Reading back gives that folder
    // with a trailing slash.
    variables.write("CurrentDir", folder.path().string() + "\\sub");
    EXPECT_EQ(std::filesystem::canonical(read("CurrentDir")),
              std::filesystem::canonical(folder / "Sub"));
    EXPECT_EQ(read("CurrentDir").back(), '/');
    EXPECT_TRUE(errors.empty());
    // A missing folder and an empty text each report message 304 once.
    variables.write("CurrentDir", (folder / "missing").string());
    variables.write("CurrentDir", "");
    EXPECT_EQ(errors, (std::vector<std::string>{GetMessageText(304), GetMessageText(304)}));
    EXPECT_EQ(GetMessageText(304), "Path does not exist.");
    // The successful write changed the process's working folder, so it is restored last.
    std::filesystem::current_path(saved);
}

} // namespace
} // namespace tomelet
