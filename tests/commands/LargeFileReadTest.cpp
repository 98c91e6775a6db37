#include "commands/FileLineCommands.h"
#include "commands/PumpingProgress.h"
#include "engine/ActionEval.h"
#include "platform/HeadlessMessagePump.h"
#include "tests/commands/FileTestFixture.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/SilentScriptHost.h"

#include <filesystem>

namespace tomelet::testing {
namespace {

// The bytes of one long line: a few ten thousand marks among ordinary bytes, crossing every
// buffer the reading uses.
std::string markedLine(std::size_t size) {
    std::string line(size, 'a');
    for (std::size_t index = 0; index < size; index += 997)
        line[index] = '|';
    line.back() = '|';
    return line;
}

std::string withLineBreaks(std::string_view text) {
    std::string expanded;
    for (const char c : text)
        expanded += c == '|' ? std::string("\r\n") : std::string(1, c);
    return expanded;
}

class LargeFileReadTest : public FileCommandTest {
protected:
    // A file of zeros that takes no room on disk: one line as long as the file.
    LargeFileReadTest() { variables.SetVariable("[Dir]", folder.folder()); }

    void writeZeros(const std::string& name, std::uintmax_t size) const {
        write(name, "");
        std::filesystem::resize_file(path(name), size);
    }
};

TEST_F(LargeFileReadTest, LongLinesReadWholeWithTheirMarksAsLineBreaks) {
    const std::string oneMegabyteAndMore = markedLine((1 << 20) + 4321);
    const std::string onlyMarks(100'000, '|');
    const std::string content =
        oneMegabyteAndMore + "\r\n" + onlyMarks + "\n" + "|short|" + "\r" + markedLine(70'000);
    write("long.txt", content);
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"1", withLineBreaks(oneMegabyteAndMore)},
        {"2", withLineBreaks(onlyMarks)},
        {"3", "\r\nshort\r\n"},
        {"4", withLineBreaks(markedLine(70'000))},
        {"5", ""},
        {"0", content},
    };
    for (const auto& [line, expected] : lines) {
        run("FileRead", {"long.txt", line, "[x]"});
        // Compared whole, not printed: a difference would print megabytes.
        EXPECT_TRUE(value("x") == expected) << "line " << line;
        EXPECT_EQ(lastError(), "");
    }
    run("FileLen", {"long.txt", "[n]"});
    EXPECT_EQ(value("n"), "4");
}

TEST_F(LargeFileReadTest, TheWindowKeepsAnsweringWhileALargeFileIsRead) {
    constexpr std::size_t Size = 4 * BytesBetweenPumps;
    writeZeros("large.bin", Size);
    openPackage({{"entry.bin", std::string(Size, 'e'), true}});
    const std::vector<std::pair<std::string, std::function<void()>>> commands = {
        {"FileRead line 1",
         [this] {
             run("FileRead", {"large.bin", "1", "[x]"});
         }},
        {"FileRead line 0",
         [this] {
             run("FileRead", {"large.bin", "0", "[x]"});
         }},
        {"FileLen",
         [this] {
             run("FileLen", {"large.bin", "[n]"});
         }},
        {"FileToVar file",
         [this] {
             run("FileToVar", {"[Dir]large.bin", "[x]"});
         }},
        {"FileToVar entry",
         [this] {
             run("FileToVar", {"entry.bin", "[x]"});
         }},
    };
    for (const auto& [name, command] : commands) {
        scriptRun.waitingMessagesHandled = 0;
        command();
        EXPECT_GE(scriptRun.waitingMessagesHandled, 3) << name;
        EXPECT_EQ(lastError(), "") << name;
    }
    EXPECT_TRUE(value("x") == std::string(Size, 'e'));
    EXPECT_EQ(value("n"), "1");
}

// Through the interpreter: a script of one line handles no message between lines, so a
// message that waits when it starts is handled before it ends only by the read itself.
TEST_F(LargeFileReadTest, AMessageWaitingDuringALongReadIsHandledBeforeTheReadEnds) {
    writeZeros("large.bin", 4 * BytesBetweenPumps);
    write("small.txt", "one line");
    HeadlessMessagePump pump;
    SilentScriptHost host;
    Interpreter interpreter(variables, registry, pump, host);
    for (const auto& [file, handled] : {std::pair{"small.txt", false}, {"large.bin", true}}) {
        bool ran = false;
        pump.post([&ran] { ran = true; });
        interpreter.RunScript("FileRead \"" + std::string(file) + "\" \"1\" \"[x]\"", 0, 1,
                              "Button");
        EXPECT_EQ(ran, handled) << file;
        EXPECT_EQ(lastError(), "") << file;
        pump.processPendingMessages();
    }
    EXPECT_TRUE(host.failures.empty());
}

TEST_F(LargeFileReadTest, AScriptThatCutsTheFileShortDuringTheReadGetsWhatRemains) {
    constexpr std::size_t Size = 4 * BytesBetweenPumps;
    constexpr std::size_t Remaining = BytesBetweenPumps / 2;
    const std::string line = markedLine(Size);
    write("cut.txt", line);
    scriptRun.onWaitingMessages = [this] {
        std::filesystem::resize_file(path("cut.txt"), Remaining);
    };
    run("FileRead", {"cut.txt", "1", "[x]"});
    EXPECT_TRUE(value("x") == withLineBreaks(std::string_view(line).substr(0, Remaining)))
        << value("x").size() << " bytes";
    EXPECT_EQ(lastError(), "");
}

TEST_F(LargeFileReadTest, APackageClosedDuringTheReadOfItsEntryStillGivesTheEntry) {
    const std::string entry = markedLine(3 * BytesBetweenPumps);
    openPackage({{"entry.txt", entry, true}});
    scriptRun.onWaitingMessages = [this] { package.ClosePackage(false); };
    run("FileToVar", {"entry.txt", "[x]"});
    EXPECT_TRUE(value("x") == entry) << value("x").size() << " bytes";
    EXPECT_EQ(lastError(), "");
}

// A value read from a large file is held once: the memory the command takes at its peak is
// about the value's size, not two or three times it. Counting lines holds none of them.
TEST_F(LargeFileReadTest, ALargeValueIsHeldOnce) {
    constexpr std::int64_t Size = 64 << 20;
    constexpr std::int64_t SizeKib = Size >> 10;
    // Room for the sanitizer's bookkeeping of the value (an eighth) and the run's own needs.
    constexpr std::int64_t OneCopyKib = SizeKib * 5 / 4 + (16 << 10);
    constexpr std::int64_t NoCopyKib = 16 << 10;
    writeZeros("zeros.bin", Size);
    openPackage({{"zeros.bin", std::string(Size, '\0'), true}});
    // As in the player, where the objects hear of every change.
    variables.subscribe([](std::string_view, std::optional<std::string_view>) {});
    struct Case {
        std::string name;
        std::function<void()> command;
        std::int64_t mostKib;
    };
    const std::vector<Case> cases = {
        {"FileRead line 1",
         [this] {
             run("FileRead", {"zeros.bin", "1", "[x]"});
         },
         OneCopyKib},
        {"FileRead line 0",
         [this] {
             run("FileRead", {"zeros.bin", "0", "[x]"});
         },
         OneCopyKib},
        {"FileLen",
         [this] {
             run("FileLen", {"zeros.bin", "[x]"});
         },
         NoCopyKib},
        {"FileToVar file",
         [this] {
             run("FileToVar", {"[Dir]zeros.bin", "[x]"});
         },
         OneCopyKib},
        {"FileToVar entry",
         [this] {
             run("FileToVar", {"zeros.bin", "[x]"});
         },
         OneCopyKib},
    };
    for (const Case& test : cases) {
        variables.SetVariable("[x]", {});
        const std::int64_t growth = peakGrowthKibInChild([&] {
            test.command();
            // Looked at in place: a copy of the value would count towards the peak.
            const VarLine* assigned = variables.globals().find("x");
            const std::size_t size = assigned ? assigned->value().size() : 0;
            if (!lastError().empty() || (test.mostKib != NoCopyKib && size != Size)) ::_exit(2);
        });
        EXPECT_GE(growth, 0) << test.name << " failed";
        EXPECT_LE(growth, test.mostKib) << test.name;
    }
}

} // namespace
} // namespace tomelet::testing
