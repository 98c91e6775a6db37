// Publications run by the player nobody watches, telling through the files their scripts
// write and their exit code what happened.

#include "tests/shell/PlayerProcessFixture.h"

#include <chrono>
#include <thread>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::headless;
using testing::key;
using testing::playerBinary;
using testing::ProcessOutput;
using testing::quoted;
using testing::readFile;
using testing::run;
using PlayerScriptsTest = testing::PlayerProcessTest;

// A script line that appends `text` to the log file.
std::string logLine(const fs::path& log, const std::string& text) {
    return "FileWrite \"" + log.string() + "\" \"Append\" \"" + text + "\"";
}

std::string page(const std::string& name, const fs::path& log) {
    return "NEWPAGE=" + name + "\r\n" + key("PGENTERACTION", logLine(log, "enter " + name)) +
           key("PGEXITACTION", logLine(log, "exit " + name));
}

TEST_F(PlayerScriptsTest, ScriptsAroundPageChangesRunInOrderWithRedirectAndCancel) {
    const fs::path log = folder_ / "order.log";
    const std::string startup = logLine(log, "startup") +
                                "|GotoPage \"Two\"|GotoPage \"three\"|GotoPage \"Five\"|" +
                                logLine(log, "[PageTitle]") + "|SetVar \"[AppExitCode]\" \"9\"";
    const std::string pageChange = logLine(log, "change [PageChangeName]") +
                                   "|If \"[PageChangeName]\" \"=\" \"Three\"|"
                                   "SetVar \"[PageChangeName]\" \"Four\"|EndIf|"
                                   "If \"[PageChangeName]\" \"=\" \"Five\"|"
                                   "SetVar \"[PageChangeName]\" \"\"|EndIf";
    std::string text = "TITLE=Order\r\nSCREENWIDTH=64\r\nSCREENHEIGHT=48\r\n" +
                       key("STARTUPACTION", startup) + key("PAGECHANGEACTION", pageChange) +
                       key("SHUTDOWNACTION", logLine(log, "shutdown"));
    for (const char* name : {"One", "Two", "Three", "Four", "Five"})
        text += page(name, log);

    const ProcessOutput output = play(writePackage("order.pkg", text, false));

    EXPECT_EQ(output.exitCode, 9) << output.standardError;
    EXPECT_EQ(readFile(log), "startup\r\n"
                             "change Two\r\nexit One\r\nenter Two\r\n"
                             "change Three\r\nexit Two\r\nenter Four\r\n"
                             "change Five\r\n"
                             "Four\r\n"
                             "shutdown\r\nexit Four");
}

TEST_F(PlayerScriptsTest, CommandLineHoldsTheProgramAndItsParameters) {
    const fs::path log = folder_ / "command-line.log";
    const std::string text = "TITLE=Parameters\r\n" +
                             key("STARTUPACTION", "StrReplace \"[CommandLine]\" \"[#13]\" \"+\" "
                                                  "\"[Line]\"|" +
                                                      logLine(log, "[Line]")) +
                             "NEWPAGE=Only\r\n";
    const fs::path package = writePackage("parameters.pkg", text, false);

    const ProcessOutput output = play(package, "first \"second one\"");

    EXPECT_EQ(output.exitCode, 0) << output.standardError;
    EXPECT_EQ(readFile(log),
              playerBinary.string() + "+/R+" + package.string() + "+first+second one");
}

TEST_F(PlayerScriptsTest, WindowVariablesReadAndChangeTheWindow) {
    const fs::path log = folder_ / "window.log";
    const std::string show = "[ClientWidth]x[ClientHeight] [PubWidth]x[PubHeight] [WindowState] "
                             "[WindowOrder] [PubTitle]";
    const std::string startup = logLine(log, show) + "|SetVar \"[ClientWidth]\" \"150\"|" +
                                logLine(log, show) +
                                "|SetVar \"[PubHeight]\" \"70\"|SetVar \"[WindowOrder]\" "
                                "\"ontop\"|SetVar \"[PubTitle]\" \"Renamed\"|" +
                                logLine(log, show) + "|SetVar \"[ClientWidth]\" \"120\"";
    const std::string text = "TITLE=Sizes\r\nSCREENWIDTH=120\r\nSCREENHEIGHT=90\r\n" +
                             key("STARTUPACTION", startup) +
                             key("RESIZEDACTION", logLine(log, "resized")) + "NEWPAGE=Only\r\n";

    const ProcessOutput output = play(writePackage("window.pkg", text, false));

    EXPECT_EQ(output.exitCode, 0) << output.standardError;
    // Setting a size the window has already runs no script.
    EXPECT_EQ(readFile(log), "120x90 120x90 Normal Normal Sizes\r\n"
                             "resized\r\n"
                             "150x90 120x90 Normal Normal Sizes\r\n"
                             "resized\r\n"
                             "120x70 120x70 Normal OnTop Renamed");
}

TEST_F(PlayerScriptsTest, RunTomeletReplacesThePublicationInTheSameWindow) {
    const fs::path log = folder_ / "chain.log";
    struct Case {
        std::string command;
        int exitCode;
        std::string expected;
    };
    const Case cases[] = {
        {"RunTomelet \"second.pkg\" \"clearvars\"", 6,
         "A start\r\nA shutdown\r\nexit One\r\nB start \r\nenter Uno\r\nexit Uno"},
        {"RunTomelet \"second.pkg\" \"\"", 6,
         "A start\r\nA shutdown\r\nexit One\r\nB start kept\r\nenter Uno\r\nexit Uno"},
        {"RunTomelet \"nowhere.pkg\" \"\"|" + logLine(log, "A [LastError]"), 0,
         "A start\r\nA File not found!\r\nenter One\r\nA shutdown\r\nexit One"},
    };
    writePackage("second.pkg",
                 "TITLE=B\r\n" +
                     key("STARTUPACTION",
                         logLine(log, "B start [Kept]") + "|SetVar \"[AppExitCode]\" \"6\"") +
                     "NEWPAGE=Uno\r\n" + key("PGENTERACTION", logLine(log, "enter Uno")) +
                     key("PGEXITACTION", logLine(log, "exit Uno")),
                 false);
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.command);
        fs::remove(log);
        const std::string startup = logLine(log, "A start") + "|SetVar \"[Kept]\" \"kept\"|" +
                                    testCase.command + "|" + logLine(log, "A goes on");
        const std::string first = "TITLE=A\r\n" + key("STARTUPACTION", startup) +
                                  key("SHUTDOWNACTION", logLine(log, "A shutdown")) +
                                  "NEWPAGE=One\r\n" +
                                  key("PGENTERACTION", logLine(log, "enter One")) +
                                  key("PGEXITACTION", logLine(log, "exit One"));

        const ProcessOutput output = play(writePackage("first.pkg", first, false));

        EXPECT_EQ(output.exitCode, testCase.exitCode) << output.standardError;
        std::string expected = testCase.expected;
        if (testCase.exitCode == 0)
            expected.insert(expected.find("\r\nenter One"), "\r\nA goes on");
        EXPECT_EQ(readFile(log), expected);
    }
}

// Waits, within a generous bound, until `file` exists.
bool appears(const fs::path& file) {
    for (int attempt = 0; attempt < 400 && !fs::exists(file); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(file);
}

PackageDirectory singleInstance() {
    PackageDirectory directory;
    directory.singleInstance = true;
    return directory;
}

TEST_F(PlayerScriptsTest, SecondStartHandsItsCommandLineToTheRunningCopy) {
    const fs::path ready = folder_ / "ready.log";
    const fs::path received = folder_ / "received.log";
    // The first copy waits in its start-up script (the hand-over arrives while Delay pumps)
    // until CommandLine_OnChange has run.
    const std::string startup = logLine(ready, "ready") +
                                "|Loop \"1\" \"400\" \"[i]\"|If \"[Got]\" \"=\" \"yes\"|"
                                "ExitLoop|EndIf|Delay \"50\"|EndLoop|SetVar \"[AppExitCode]\" "
                                "\"4\"";
    const std::string subroutines =
        ":CommandLine_OnChange|StrReplace \"[CommandLine]\" \"[#13]\" \"+\" \"[Line]\"|" +
        logLine(received, "[Line]") + "|SetVar \"[Got]\" \"yes\"|Return";
    const std::string text = "TITLE=Once\r\n" + key("STARTUPACTION", startup) +
                             key("SUBROUTINEACTION", subroutines) + "NEWPAGE=Only\r\n";
    const fs::path executable = writePackage("Once", text, true, singleInstance());

    const std::string first =
        headless() + quoted(executable) + " 2>" + quoted(folder_ / "first-stderr.txt");
    std::FILE* firstCopy = popen(first.c_str(), "r");
    ASSERT_NE(firstCopy, nullptr);
    ASSERT_TRUE(appears(ready));

    const ProcessOutput second =
        run(headless(folder_ / "never.png") + quoted(executable) + " hello world", folder_.path());
    const int firstStatus = pclose(firstCopy);

    EXPECT_EQ(second.exitCode, 0) << second.standardError;
    EXPECT_FALSE(fs::exists(folder_ / "never.png"));
    EXPECT_EQ(WEXITSTATUS(firstStatus), 4) << readFile(folder_ / "first-stderr.txt");
    EXPECT_EQ(readFile(received), executable.string() + "+hello+world");
}

// A page change asked for by the last line of an enter script waits in the window's queue: the
// pumping between the lines of a running script performs it, unless that script holds input
// suspended; then it waits until the suspension ends.
TEST_F(PlayerScriptsTest, APostedPageChangeWaitsWhileTheRunningScriptHoldsInputSuspended) {
    struct Case {
        std::string name;
        std::string suspend;
        std::string release;
        std::string expected;
    };
    const Case cases[] = {
        {"pumped", "", "",
         "enter Two\r\nexit Two\r\nenter Three\r\nnext line on Three\r\nlater on Three"},
        {"suspended", "Suspend \"True\"|", "Suspend \"False\"|",
         "enter Two\r\nnext line on Two\r\nlater on Two\r\n"
         "exit Two\r\nenter Three\r\nreleased on Three"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const fs::path log = folder_ / (each.name + ".log");
        const std::string startup =
            each.suspend + "GotoPage \"Two\"|" + logLine(log, "next line on [PageTitle]") + "|" +
            logLine(log, "later on [PageTitle]") + "|" + each.release +
            (each.release.empty() ? "" : logLine(log, "released on [PageTitle]"));
        const std::string text =
            "TITLE=Posted\r\nSCREENWIDTH=64\r\nSCREENHEIGHT=48\r\n" +
            key("STARTUPACTION", startup) + "NEWPAGE=One\r\nNEWPAGE=Two\r\n" +
            key("PGENTERACTION", logLine(log, "enter Two") + "|GotoPage \"Three\"|. done") +
            key("PGEXITACTION", logLine(log, "exit Two")) + "NEWPAGE=Three\r\n" +
            key("PGENTERACTION", logLine(log, "enter Three"));

        const ProcessOutput output = play(writePackage(each.name + ".pkg", text, false));

        EXPECT_EQ(output.exitCode, 0) << output.standardError;
        EXPECT_EQ(readFile(log), each.expected);
    }
}

} // namespace
} // namespace tomelet
