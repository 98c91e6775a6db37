#include "BuildFolders.h"
#include "tests/shell/PlayerProcessFixture.h"
#include "tests/support/PrivateSessionBus.h"

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tomelet {
namespace {

namespace fs = std::filesystem;

using testing::ProcessOutput;
using testing::quoted;

const fs::path clientBinary = fs::path(TOMELET_BINARY_DIR) / "bin" / "tomelet-remote";

const std::string publicationText =
    "TITLE=Remote Book\r\nSCREENWIDTH=120\r\nSCREENHEIGHT=90\r\n"
    "STARTUPACTION=SetVar \"[Started]\" \"yes\"\r\n"
    "NEWPAGE=Intro\r\nPAGECOLOR=65280\r\nNEWPAGE=Two\r\nPAGECOLOR=255\r\n";

// A command (after environment assignments) started in the background; its process ends
// with the object at the latest.
class BackgroundCommand {
public:
    explicit BackgroundCommand(const std::string& commandLine) {
        const std::string exec = "exec env " + commandLine;
        const char* arguments[] = {"/bin/sh", "-c", exec.c_str(), nullptr};
        if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments),
                        environ) != 0)
            pid_ = -1;
    }
    ~BackgroundCommand() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    BackgroundCommand(const BackgroundCommand&) = delete;
    BackgroundCommand& operator=(const BackgroundCommand&) = delete;

    // The exit status once it has ended by itself within a minute; -1 otherwise.
    int exitCode() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
};

class SessionBusTest : public testing::PlayerProcessTest {
protected:
    void SetUp() override { ASSERT_TRUE(bus_.running()) << "dbus-daemon did not start"; }
    void TearDown() override { fs::remove_all(built_); }

    // The packed program `name`, inside the build tree as the build's own publications are:
    // only such programs take the build's modules.
    fs::path packRemoteBook(const fs::path& name = "RemoteBook") {
        fs::create_directories((built_ / name).parent_path());
        return writePackage((built_ / name).string(), publicationText, true);
    }

    // The client's run with these arguments, on the test's bus.
    ProcessOutput client(const std::string& arguments) {
        return testing::run(bus_.environment() + quoted(clientBinary) + " " + arguments,
                            folder_.path());
    }

    // Plays the publication as the packed program "RemoteBook" (in the subfolder `copy` of
    // the test's folder, when given), on the test's bus, until a client closes it.
    std::unique_ptr<BackgroundCommand> playRemoteBook(const std::string& copy = {}) {
        program_ = packRemoteBook(fs::path(copy) / "RemoteBook");
        return std::make_unique<BackgroundCommand>(
            bus_.environment() + "QT_QPA_PLATFORM=offscreen " + quoted(program_) + " 2>" +
            quoted(program_.parent_path() / "player-errors.txt"));
    }

    // Whether `busName` has an owner on the test's bus.
    bool onTheBus(const std::string& busName) {
        const ProcessOutput output = testing::run(
            bus_.environment() +
                "dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus "
                "/org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:" +
                busName,
            folder_.path());
        return output.standardOutput.find("boolean true") != std::string::npos;
    }

    // Whether `busName` leaves the bus within `time`.
    bool leavesTheBusWithin(const std::string& busName, std::chrono::seconds time) {
        const auto deadline = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!onTheBus(busName)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    testing::PrivateSessionBus bus_{folder_.path()};
    fs::path program_;
    const fs::path built_ = fs::path(TOMELET_BINARY_DIR) / "test-folders" /
                            ("session-bus-" + std::to_string(::getpid()));
};

TEST_F(SessionBusTest, ClientsRunLinesAndReadVariablesOfTheRunningPublication) {
    const auto player = playRemoteBook();
    // The service appears once the publication has started.
    ProcessOutput output = client("RemoteBook --wait 30 --get Started --get '[PageTitle]'");
    ASSERT_EQ(output.exitCode, 0) << output.standardError;
    EXPECT_EQ(output.standardOutput, "yes\nIntro\n");

    struct Case {
        std::string arguments;
        std::string printed;
    };
    const Case cases[] = {
        // A page change, a variable line and an empty line: the item holds the new title.
        {"--run 'GotoPage \"Two\"\n[PageTitle]\n\n' --item", "Two\n"},
        // A line naming a variable that does not exist empties the item.
        {"--run '[PageTitle]' --run '[NoSuchVariable]' --item", "\n"},
        // Values cross in UTF-8 and live in the publication's code page.
        {"--set Greeting 'Grüße' --run '[Greeting]' --item --get Greeting", "Grüße\nGrüße\n"},
        // A script run at once, with a command web pages are refused.
        {"--exec 'FileWrite \"" + (folder_ / "out.txt").string() +
             "\" \"1\" \"written\"' --get LastError",
         "\n"},
        // Errors in the lines stay with the publication: [LastError] tells them.
        {"--run 'NoSuchCommand \"x\"' --get LastError",
         "NOSUCHCOMMAND\r\rI don't understand this command!\n"},
        {"--set PageTitle x --get LastError",
         "Cannot modify value of read-only global variable [PageTitle].\n"},
        // The bus name as it stands.
        {"--get PageTitle", "Two\n"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.arguments);
        output = client("RemoteBook " + testCase.arguments);
        EXPECT_EQ(output.exitCode, 0) << output.standardError;
        EXPECT_EQ(output.standardOutput, testCase.printed);
    }
    // A data file without variables lands in the publication's folder.
    EXPECT_EQ(testing::readFile(program_.parent_path() / "out.txt"), "written");
    output = client("org.tomelet.Runtime.remotebook --get PageTitle");
    EXPECT_EQ(output.standardOutput, "Two\n") << output.standardError;

    output = client("RemoteBook --run 'SetVar \"[AppExitCode]\" \"7\"' --run 'Exit \"\" \"\"'");
    EXPECT_EQ(player->exitCode(), 7) << testing::readFile(folder_ / "player-errors.txt");
}

// A client that follows the item hears each value a variable line puts there.
TEST_F(SessionBusTest, FollowersOfTheItemHearItsValues) {
    const auto player = playRemoteBook();
    ASSERT_EQ(client("RemoteBook --wait 30").exitCode, 0);
    const fs::path heard = folder_ / "heard.txt";
    BackgroundCommand monitor(bus_.environment() +
                              "dbus-monitor --session "
                              "\"type='signal',interface='org.tomelet.Runtime'\" >" +
                              quoted(heard));
    // The monitor says that it listens before it hears anything else.
    for (int wait = 0; wait < 500 && testing::readFile(heard).empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(client("RemoteBook --run '[PageTitle]' --run '[NoSuchVariable]'").exitCode, 0);
    const auto heardBoth = [&heard] {
        const std::string text = testing::readFile(heard);
        return text.find("string \"Intro\"") != std::string::npos &&
               text.find("string \"\"") != std::string::npos;
    };
    for (int wait = 0; wait < 500 && !heardBoth(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string text = testing::readFile(heard);
    EXPECT_NE(text.find("member=ItemChanged"), std::string::npos) << text;
    EXPECT_NE(text.find("string \"TOMELETDDEITEM\"\n   string \"Intro\""), std::string::npos)
        << text;
    EXPECT_NE(text.find("string \"TOMELETDDEITEM\"\n   string \"\""), std::string::npos) << text;
    client("RemoteBook --run 'Exit \"\" \"\"'");
    EXPECT_EQ(player->exitCode(), 0);
}

TEST_F(SessionBusTest, FailuresOfTheMethodsComeBackToTheCaller) {
    const auto player = playRemoteBook();
    ASSERT_EQ(client("RemoteBook --wait 30").exitCode, 0);
    struct Case {
        std::string arguments;
        int exitCode;
        std::string error;
    };
    const Case cases[] = {
        {"RemoteBook --get ''", 1, "tomelet-remote: A variable name is needed.\n"},
        {"RemoteBook --set '[]' x", 1, "tomelet-remote: A variable name is needed.\n"},
        {"OtherBook --get PageTitle", 1,
         "tomelet-remote: The name org.tomelet.Runtime.otherbook was not provided by any "
         ".service files\n"},
        {"OtherBook --wait 0.2", 1,
         "tomelet-remote: org.tomelet.Runtime.otherbook is not on the session bus\n"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.arguments);
        const ProcessOutput output = client(testCase.arguments);
        EXPECT_EQ(output.exitCode, testCase.exitCode);
        EXPECT_EQ(output.standardOutput, "");
        EXPECT_EQ(output.standardError, testCase.error);
    }
    for (const char* wrong : {"RemoteBook --get", "RemoteBook", "--item", "RemoteBook --jump x"}) {
        const ProcessOutput output = client(wrong);
        EXPECT_EQ(output.exitCode, 2) << wrong;
        EXPECT_EQ(output.standardError.rfind("usage: ", 0), 0u) << wrong;
    }

    // Another client of the bus: only the one item can be requested, under any case.
    const std::string request = bus_.environment() +
                                "dbus-send --session --print-reply "
                                "--dest=org.tomelet.Runtime.remotebook /TOMELETDDESERVER "
                                "org.tomelet.Runtime.Request string:";
    ASSERT_EQ(client("RemoteBook --run '[PageTitle]'").exitCode, 0);
    ProcessOutput output = testing::run(request + "tomeletddeitem", folder_.path());
    EXPECT_NE(output.standardOutput.find("string \"Intro\""), std::string::npos)
        << output.standardError;
    output = testing::run(request + "OTHERITEM", folder_.path());
    EXPECT_NE(output.exitCode, 0);
    EXPECT_NE(output.standardError.find("org.tomelet.Runtime.Error.UnknownItem"), std::string::npos)
        << output.standardError;
    client("RemoteBook --run 'Exit \"\" \"\"'");
    EXPECT_EQ(player->exitCode(), 0);
}

// A packed publication outside the build tree (here in the temp folder) takes its modules
// from the installed folder only: libraries that a browser or an archive put beside it never
// run, not even the session bus module that every start with a bus loads.
TEST_F(SessionBusTest, ModulesBesideAPublicationOutsideTheBuildAreNotLoaded) {
    program_ = writePackage("RemoteBook", publicationText, true);
    const fs::path planted = fs::path(TOMELET_BINARY_DIR) / "test-plugins" / "Planted.so";
    for (const char* module :
         {"libtomelet-dbus.so", "libtomelet-javascript.so", "libtomelet-webengine.so",
          "libtomelet-media.so", "libtomelet-print.so", "libtomelet-xwindows.so"})
        fs::copy_file(planted, folder_ / module);
    const fs::path marker = folder_ / "planted-module-ran";

    const ProcessOutput output =
        testing::run(bus_.environment() + "TOMELET_PLANTED_MARKER=" + quoted(marker) + " " +
                         testing::headless() + quoted(program_),
                     folder_.path());
    EXPECT_EQ(output.exitCode, 0) << output.standardError;
    EXPECT_FALSE(fs::exists(marker)) << "a library beside the publication was loaded";
}

TEST_F(SessionBusTest, ARegisteredPublicationIsStartedByTheBusWhenCalled) {
    program_ = packRemoteBook();
    const std::string environment =
        bus_.environment() + "XDG_DATA_HOME=" + quoted(folder_.path()) + " ";
    const fs::path serviceFile = folder_ / "dbus-1/services/org.tomelet.Runtime.remotebook.service";
    ProcessOutput output =
        testing::run(environment + quoted(program_) + " -regserver", folder_.path());
    ASSERT_EQ(output.exitCode, 0) << output.standardError;
    EXPECT_EQ(testing::readFile(serviceFile),
              "[D-BUS Service]\nName=org.tomelet.Runtime.remotebook\nExec='" + program_.string() +
                  "' '/AUTOMATION'\n");

    // Not running: the call starts it, and waits for it; started for that client, the
    // publication closes once the client has left.
    output = client("RemoteBook --get Started --get PageTitle");
    EXPECT_EQ(output.exitCode, 0) << output.standardError;
    EXPECT_EQ(output.standardOutput, "yes\nIntro\n");
    EXPECT_TRUE(leavesTheBusWithin("org.tomelet.Runtime.remotebook", std::chrono::seconds(30)));

    output = testing::run(environment + quoted(program_) + " /UnRegServer", folder_.path());
    EXPECT_EQ(output.exitCode, 0) << output.standardError;
    EXPECT_FALSE(fs::exists(serviceFile));
}

// Started for clients, the publication stays while any of them is on the bus: one that
// comes and goes while another waits for its lines leaves it playing; the last one's leaving
// closes it.
TEST_F(SessionBusTest, StartedForClientsThePublicationEndsWithTheLastOfThem) {
    program_ = packRemoteBook();
    BackgroundCommand player(bus_.environment() + "QT_QPA_PLATFORM=offscreen " + quoted(program_) +
                             " /AUTOMATION");
    const std::string busName = "org.tomelet.Runtime.remotebook";
    ASSERT_EQ(client("RemoteBook --wait 30 --set Waiting yes").exitCode, 0);
    ASSERT_TRUE(leavesTheBusWithin(busName, std::chrono::seconds(30)))
        << "the first client's leaving ends it";
    EXPECT_EQ(player.exitCode(), 0);

    BackgroundCommand again(bus_.environment() + "QT_QPA_PLATFORM=offscreen " + quoted(program_) +
                            " -automation");
    ASSERT_EQ(client("RemoteBook --wait 30").exitCode, 0);
    BackgroundCommand waiting(bus_.environment() + quoted(clientBinary) +
                              " RemoteBook --run 'Delay \"4000\"' --get Started >" +
                              quoted(folder_ / "waiting.txt"));
    for (int wait = 0; wait < 100; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const ProcessOutput passing = client("RemoteBook --get PageTitle");
    EXPECT_EQ(passing.standardOutput, "Intro\n") << passing.standardError;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(onTheBus(busName)) << "a client still waits";
    EXPECT_EQ(waiting.exitCode(), 0);
    EXPECT_EQ(testing::readFile(folder_ / "waiting.txt"), "yes\n");
    EXPECT_TRUE(leavesTheBusWithin(busName, std::chrono::seconds(30)));
    EXPECT_EQ(again.exitCode(), 0);
}

// The stand-alone player registers the package it plays, and needs one only to register.
TEST_F(SessionBusTest, TheStandAlonePlayerRegistersThePackageAfterR) {
    const fs::path package = writePackage("remote.pkg", publicationText, false);
    const std::string environment = "XDG_DATA_HOME=" + quoted(folder_.path()) + " ";
    const fs::path serviceFile = folder_ / "dbus-1/services/org.tomelet.Runtime.tomelet.service";
    ProcessOutput output = testing::run(environment + quoted(testing::playerBinary) + " /R " +
                                            quoted(package) + " /RegServer",
                                        folder_.path());
    ASSERT_EQ(output.exitCode, 0) << output.standardError;
    EXPECT_EQ(testing::readFile(serviceFile),
              "[D-BUS Service]\nName=org.tomelet.Runtime.tomelet\nExec='" +
                  testing::playerBinary.string() + "' '/R' '" + package.string() +
                  "' '/AUTOMATION'\n");

    output =
        testing::run(environment + quoted(testing::playerBinary) + " -regserver", folder_.path());
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_EQ(output.standardError, "tomelet: usage: tomelet /R package-file\n");
    EXPECT_TRUE(fs::exists(serviceFile));
    output =
        testing::run(environment + quoted(testing::playerBinary) + " -unregserver", folder_.path());
    EXPECT_EQ(output.exitCode, 0) << output.standardError;
    EXPECT_FALSE(fs::exists(serviceFile));
}

// A second copy of the program waits in line for the bus name, and answers once the first
// has ended.
TEST_F(SessionBusTest, ASecondCopyTakesTheNameWhenTheFirstEnds) {
    const auto first = playRemoteBook();
    ASSERT_EQ(client("RemoteBook --wait 30 --set Copy first").exitCode, 0);
    const auto second = playRemoteBook("second");
    const std::string queue = bus_.environment() +
                              "dbus-send --session --print-reply --dest=org.freedesktop.DBus "
                              "/org/freedesktop/DBus org.freedesktop.DBus.ListQueuedOwners "
                              "string:org.tomelet.Runtime.remotebook";
    const auto owners = [&] {
        const std::string listed = testing::run(queue, folder_.path()).standardOutput;
        int count = 0;
        for (std::size_t at = listed.find("string "); at != std::string::npos;
             at = listed.find("string ", at + 1))
            ++count;
        return count;
    };
    for (int wait = 0; wait < 1500 && owners() < 2; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(owners(), 2);

    EXPECT_EQ(client("RemoteBook --get Copy").standardOutput, "first\n");
    client("RemoteBook --run 'Exit \"\" \"\"'");
    EXPECT_EQ(first->exitCode(), 0);
    const ProcessOutput output = client("RemoteBook --wait 30 --get Copy --get Started");
    EXPECT_EQ(output.standardOutput, "\nyes\n") << output.standardError;
    client("RemoteBook --run 'Exit \"\" \"\"'");
    EXPECT_EQ(second->exitCode(), 0);
}

} // namespace
} // namespace tomelet
