/*
 * Drives the script commands that start and watch outside programs, hand documents and addresses
 * to the desktop, and send keys, all through a scripted window with one page. Each test writes
 * small shell scripts into its folder with program(), runs script lines with run(), and reads the
 * results from script variables or from files the scripts wrote. The variables are LastError and
 * those named after a Run's last parameter, such as Prog, Prog.ExitCode and Prog.ProcessID.
 * Effects that come later, such as an exit action or a watched program ending, are awaited with
 * processUntil.
 */
#include "messages/Messages.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

class ProgramCommandsTest : public testing::ScriptedWindowFixture {
protected:
    ProgramCommandsTest() {
        // One page is enough: every test works through commands, not through the page's objects.
        createScriptedWindow("TITLE=Programs\nSCREENWIDTH=120\nSCREENHEIGHT=80\nSHOWERRORS=No\n"
                             "NEWPAGE=One\n");
    }

    // A shell script in the test's folder; its path as scripts write it.
    std::string program(const std::string& name, const std::string& body) {
        const fs::path path = folder_ / name;
        // The temporary stream is flushed and closed at the end of this statement, before chmod
        // makes the file executable. Writing the same name again replaces the script, which the
        // xdg-open cases rely on.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0755);
        return path.string();
    }

    std::string lastError() const { return variable("LastError"); }
};

TEST_F(ProgramCommandsTest, WaitRunsTheProgramWithItsParametersInTheCurrentFolder) {
    const std::string written = (folder_ / "written.txt").string();
    const std::string tool =
        program("tool.sh", "printf '%s|%s|%s' \"$PWD\" \"$1\" \"$2\" > '" + written + "'\nexit 7");
    // The [#34] codes group "two three" into one argument, as the expected output shows. Wait
    // makes the Run return only after the program ends.
    run("Run \"" + tool + "\" \"one [#34]two three[#34]\" \"Wait\" \"\" \"Prog\"");
    EXPECT_EQ(lastError(), "");
    // The program runs in the player's current folder and gets exactly the two arguments.
    EXPECT_EQ(testing::readFile(written), fs::current_path().string() + "|one|two three");
    EXPECT_EQ(variable("Prog.ExitCode"), "7");
    // Once a waited program has ended, its handle variables are empty and only ExitCode keeps a
    // value, here the script's 7.
    for (const char* emptied : {"Prog", "Prog.WinHandle", "Prog.ProcessHandle", "Prog.ProcessID"})
        EXPECT_EQ(variable(emptied), "") << emptied;
}

TEST_F(ProgramCommandsTest, AWatchedProgramKeepsItsVariablesUntilItEndsThenItsExitActionRuns) {
    const std::string gate = (folder_ / "gate").string();
    // The script loops until the gate file exists, so the program keeps running while the test
    // reads its variables.
    const std::string tool =
        program("waiter.sh", "while [ ! -e '" + gate + "' ]; do sleep 0.02; done\nexit 3");
    // No Wait, so Run returns at once. The fourth parameter is the exit action; its codes spell
    // the quotes and brackets of SetVar "[Done]" "yes", so that variable is set only when the
    // action runs.
    run("Run \"" + tool +
        "\" \"\" \"\" \"SetVar [#34][#91]Done[#93][#34] [#34]yes[#34]\" \"Prog\"\n"
        "SetVar \"[First]\" \"[Prog]\"\n"
        "IsAppRunning \"[Prog]\" \"[Running]\"\n"
        "IsAppRunning \"waiter.sh\" \"[ByName]\"");
    // First keeps the program's number because Prog is emptied once the program ends.
    const int number = std::atoi(variable("First").c_str());
    EXPECT_GT(number, 0);
    EXPECT_NE(variable("Prog.ProcessID"), "");
    EXPECT_EQ(variable("Prog.ProcessID"), variable("Prog.ProcessHandle"));
    EXPECT_EQ(variable("Running"), "True");
    // A running program is found both by its number and by its script's file name.
    EXPECT_EQ(variable("ByName"), "True");
    std::ofstream(gate) << "go";
    // Creating the gate lets the script end with 3; the exit action then has up to 5000 ms to set
    // Done.
    EXPECT_TRUE(processUntil([&] { return variable("Done") == "yes"; }, 5000));
    EXPECT_EQ(variable("Prog"), "");
    EXPECT_EQ(variable("Prog.ExitCode"), "3");
    // The old number no longer counts as running after the program ended.
    run("IsAppRunning \"" + std::to_string(number) + "\" \"[Running]\"");
    EXPECT_EQ(variable("Running"), "False");
    // Numbers go on counting.
    run("Run \"" + program("quick.sh", "exit 0") + "\" \"\" \"\" \"\" \"Q\"");
    // A later Run gets a larger number, so numbers are not handed out again.
    EXPECT_GT(std::atoi(variable("Q").c_str()), number);
}

TEST_F(ProgramCommandsTest, CloseAppEndsAProgramAndRunOnceStartsItOnlyOnce) {
    const std::string counter = (folder_ / "starts.txt").string();
    // Each start appends one x to the counter. exec turns the shell into the long sleep, so the
    // watched process is the lasting one.
    const std::string tool = program("forever.sh", "echo x >> '" + counter + "'\nexec sleep 60");
    // With RunOnce, a second Run of a program that is still running starts nothing and leaves
    // Again empty, so the counter holds a single x.
    run("Run \"" + tool +
        "\" \"\" \"RunOnce\" \"\" \"Prog\"\n"
        "Run \"" +
        tool + "\" \"\" \"RunOnce\" \"\" \"Again\"");
    EXPECT_EQ(testing::readFile(counter), "x\n");
    EXPECT_EQ(variable("Again"), "");
    run("CloseApp \"forever.sh\" \"\"");
    EXPECT_EQ(lastError(), "");
    // CloseApp ended the program found by its file name; its exit code, 137, must be recorded
    // within 3000 ms.
    EXPECT_TRUE(processUntil([&] { return variable("Prog.ExitCode") == "137"; }, 3000))
        << variable("Prog.ExitCode");
    // With the program gone, a second CloseApp reports ApplicationNotFound and IsAppRunning says
    // False.
    run("CloseApp \"forever.sh\" \"\"\nIsAppRunning \"forever.sh\" \"[Running]\"");
    EXPECT_EQ(lastError(), GetMessageText(MessageId::ApplicationNotFound));
    EXPECT_EQ(variable("Running"), "False");
}

TEST_F(ProgramCommandsTest, ConsoleCommandsRunInTheShell) {
    const std::string listing = (folder_ / "listing.txt").string();
    program("visible.sh", "");
    const fs::path before = fs::current_path();
    // Setting CurrentDir to the test folder makes DOSCommand run there, so the redirect in its
    // second parameter writes listing.txt into that folder.
    run("SetVar \"[CurrentDir]\" \"" + folder_.path().string() + "\"\n" +
        "DOSCommand \"dir\" \"> listing.txt\" \"Wait\"");
    // The working directory changed along with CurrentDir, so it is put back for the tests that
    // follow.
    fs::current_path(before);
    EXPECT_NE(testing::readFile(listing).find("visible.sh"), std::string::npos);
}

TEST_F(ProgramCommandsTest, FailuresSayWhyAndRunNothing) {
    // A program that does not exist sets the system's message in LastError, leaves Prog empty and
    // never runs the exit action.
    run("Run \"no-such-program-here\" \"\" \"Wait\" \"SetVar [#34][#91]Ran[#93][#34] [#34]1[#34]\" "
        "\"Prog\"");
    EXPECT_EQ(lastError(), "No such file or directory");
    EXPECT_EQ(variable("Prog"), "");
    const std::string plain = (folder_ / "plain").string();
    std::ofstream(plain) << "not a program";
    ::chmod(plain.c_str(), 0644);
    // A file without execute permission fails with Permission denied instead.
    run("Run \"" + plain + "\" \"\" \"Wait\" \"\" \"\"");
    EXPECT_EQ(lastError(), "Permission denied");
    run("IsAppRunning \"surely-not-running.exe\" \"[Running]\"");
    EXPECT_EQ(variable("Running"), "False");
    // Gives any stray exit action 100 ms to run before checking that Ran stayed empty.
    processUntil([] { return false; }, 100);
    EXPECT_EQ(variable("Ran"), "");
}

TEST_F(ProgramCommandsTest, AWaitEndsWhenTheScriptIsStoppedAndTheProgramRunsOn) {
    const std::string pidFile = (folder_ / "pid").string();
    const std::string tool = program("endless.sh", "echo $$ > '" + pidFile + "'\nexec sleep 60");
    // Stops the script 200 ms into the waited Run; the wait must end then, not when sleep 60
    // finishes.
    QTimer::singleShot(200, [this] { scripting_->stop(); });
    QElapsedTimer waited;
    waited.start();
    run("Run \"" + tool + "\" \"\" \"Wait\" \"\" \"Prog\"\nSetVar \"[After]\" \"reached\"");
    EXPECT_LT(waited.elapsed(), 5000);
    // Once the script has stopped, the line after the Run never runs.
    EXPECT_EQ(variable("After"), "");
    const pid_t pid = std::atoi(testing::readFile(pidFile).c_str());
    ASSERT_GT(pid, 0);
    // Signal 0 only tests that the process exists. It is then killed so it does not outlive the
    // test.
    EXPECT_EQ(::kill(pid, 0), 0) << "the program runs on";
    ::kill(pid, SIGKILL);
}

TEST_F(ProgramCommandsTest, InternetLinkHandsTheTargetToTheDesktop) {
    const std::string opened = (folder_ / "opened.txt").string();
    // A fake xdg-open put first on PATH records its argument instead of opening anything.
    program("xdg-open", "printf '%s' \"$1\" > '" + opened + "'");
    const ScopedEnvironment path("PATH", folder_.path().string() + ":" + std::getenv("PATH"));
    run("InternetLink \"https://example.org/a b\"");
    EXPECT_EQ(lastError(), "");
    // The opener is not waited for, so the file is polled until it has content. The address, space
    // included, arrives as one argument.
    EXPECT_TRUE(processUntil([&] { return fs::exists(opened) && fs::file_size(opened) > 0; }));
    EXPECT_EQ(testing::readFile(opened), "https://example.org/a b");
}

// The desktop's opener (xdg-open) says by its exit code that it found nothing to open the
// target with (3, 4) or no target (2); the commands that hand it something say so too.
TEST_F(ProgramCommandsTest, DocumentsAndAddressesNothingOpensAreReportedAsFailures) {
    const std::string handed = (folder_ / "handed.txt").string();
    // The file is not executable after chmod 0644, so Run treats it as a document and hands it to
    // the opener.
    const std::string document = program("report.odt", "");
    ::chmod(document.c_str(), 0644);
    const ScopedEnvironment path("PATH", folder_.path().string() + ":" + std::getenv("PATH"));
    struct Case {
        std::string line;
        int openerExit;
        std::string error;
    };
    const std::string noApplication = "No application is set up to open \"" + document + "\".";
    // Opener exit codes 3 and 4 give the no-application message for Run, waited or not, and for
    // ExecuteAddOn. Exit 2 gives No such file or directory. InternetLink with 3 gives its own
    // browser message. Exit 0 gives no error.
    const Case cases[] = {
        {"Run \"" + document + "\" \"\" \"\" \"\" \"\"", 3, noApplication},
        {"Run \"" + document + "\" \"\" \"Wait\" \"\" \"Doc\"", 4, noApplication},
        {"ExecuteAddOn \"" + document + "\" \"\"", 3, noApplication},
        {"Run \"" + document + "\" \"\" \"\" \"\" \"\"", 2, "No such file or directory"},
        {"InternetLink \"https://example.org/\"", 3, "Unable to locate Internet Browser software."},
        {"Run \"" + document + "\" \"\" \"\" \"\" \"\"", 0, ""},
        {"InternetLink \"https://example.org/\"", 0, ""},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.line + " with the opener ending " +
                     std::to_string(testCase.openerExit));
        fs::remove(handed);
        // handed is removed first and the opener rewritten with this case's exit code, so the
        // file's existence proves that this case handed the target over.
        program("xdg-open", "printf '%s' \"$1\" > '" + handed + "'\nexit " +
                                std::to_string(testCase.openerExit));
        run(testCase.line);
        EXPECT_EQ(lastError(), testCase.error);
        EXPECT_TRUE(fs::exists(handed));
    }
    // The waited Run named Doc got exit 4, so Doc holds no number.
    EXPECT_EQ(variable("Doc"), "") << "a failed start watches nothing";

    // A document that is not there is never handed over.
    fs::remove(handed);
    // gone.odt was never created, so Run fails before calling the opener and handed stays absent.
    run("Run \"" + (folder_ / "gone.odt").string() + "\" \"\" \"\" \"\" \"\"");
    EXPECT_EQ(lastError(), "No such file or directory");
    EXPECT_FALSE(fs::exists(handed));

    // An opener that runs on has handed the target on: the wait for it ends without a failure.
    program("xdg-open", "printf '%s' \"$1\" > '" + handed + "'\nexec sleep 4");
    // This opener is still sleeping when InternetLink returns, yet no error is set.
    run("InternetLink \"https://example.org/\"");
    EXPECT_EQ(lastError(), "");
    EXPECT_TRUE(fs::exists(handed));
}

TEST_F(ProgramCommandsTest, KeysForThePublicationReachWhatHasItsKeyboard) {
    QLineEdit edit;
    int entered = 0;
    QObject::connect(&edit, &QLineEdit::returnPressed, [&] { ++entered; });
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    // The keys go to whatever has the keyboard, so the line edit must have focus first.
    ASSERT_TRUE(processUntil([&] { return QGuiApplication::focusObject() == &edit; }));
    // Trace: "ab", LEFT puts the cursor between a and b, BS deletes a leaving "b", x gives "xb",
    // END, then c with shift held gives "xbC". The "+" is typed as itself and ENTER 2 presses
    // Return twice.
    run("SendKeys \"\" \"ab{LEFT}{BS}x{END}{SHIFTDN}c{SHIFTUP}+{ENTER 2}\"");
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(edit.text().toStdString(), "xbC+");
    EXPECT_EQ(entered, 2);
}

TEST_F(ProgramCommandsTest, WindowCommandsWithoutAnXDisplaySayWhy) {
    // DISPLAY is removed for this test only; ScopedEnvironment puts it back afterwards.
    const ScopedEnvironment noDisplay("DISPLAY", std::nullopt);
    const std::string pidFile = (folder_ / "pid").string();
    const std::string tool = program("lasting.sh", "echo $$ > '" + pidFile + "'\nexec sleep 60");
    run("Run \"" + tool + "\" \"\" \"\" \"\" \"Prog\"");
    // Without a display no window is found for the program, so WinHandle is "0".
    EXPECT_EQ(variable("Prog.WinHandle"), "0");
    for (const char* command :
         {"BringAppToFront \"[Prog]\"", "DisableApp \"lasting.sh\"", "SendKeys \"[Prog]\" \"a\""}) {
        run(command);
        // Each window command reports a message that mentions the X display.
        EXPECT_NE(lastError().find("X display"), std::string::npos) << command << lastError();
    }
    ::kill(std::atoi(testing::readFile(pidFile).c_str()), SIGKILL);
}

} // namespace
} // namespace tomelet
