/*
 * Runs the internet script commands through a real interpreter against a loopback HTTP server that
 * each test gets through its fixture. The tests check variable values, the last error text, the
 * files left in the test folder and what the recorded progress window saw. The constructor binds
 * the commands once; tests that need another progress window or default time-out bind them again
 * before running scripts. Cancellation and concurrency tests post delayed callbacks to the message
 * pump, and these run while a transfer is still going. A mounted tmpfs disk and an HTTPS server
 * with a freshly made certificate cover the disk floor and certificate trust.
 */
#include "services/internet/InternetCommands.h"

#include "messages/Messages.h"
#include "services/internet/DiskFloor.h"
#include "tests/services/internet/LoopbackServer.h"
#include "tests/services/internet/TransferFixture.h"
#include "tests/support/ShellCommand.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

namespace tomelet::testing {
namespace {

// Every position of a large answer tells where it is (as the test server makes it).
std::string pattern(std::size_t size) {
    // Each byte is its index modulo 251, so byte 251 is 0 again and byte 252 is 1. Because 251
    // divides no power of two, a chunk that is dropped, repeated or shifted by a buffer-sized step
    // shows up as a mismatch.
    std::string bytes(size, '\0');
    for (std::size_t index = 0; index < size; ++index)
        bytes[index] = char(index % 251);
    return bytes;
}

// The error expected whenever no answer arrives at all, for example from a refused port or a
// server that never speaks: status 404 with the file-not-found text.
const std::string NotFound = "404 " + GetMessageText(MessageId::FileNotFound);

class InternetCommandsTest : public TransferFixture {
protected:
    // Starts with the recording progress window and the default time-out; some tests rebind.
    InternetCommandsTest() { bindTransfers(progressWindow(), DefaultTransferTimeout); }

    // Binds the commands again with another progress window or default time-out.
    void bindTransfers(
        std::function<std::unique_ptr<TransferProgressView>(const TransferProgressTexts&)> window,
        long defaultTimeout) {
        // The fields are, in order: the interpreter, the busy flag, the title, the download
        // message format, the cancel text, the window factory, the wake callback, the trusted
        // certificates and the default time-out. The title also serves as the User-Agent when
        // HTTPAgent is empty, and the format's %s receives the URL.
        bindInternetCommands(registry, {interpreter,
                                        busy,
                                        [] { return std::string("Demo Title"); },
                                        [] { return std::string("Downloading: %s"); },
                                        [] { return std::string("Cancel"); },
                                        std::move(window),
                                        wake(),
                                        {},
                                        defaultTimeout});
    }

    // A file name for scripts, in the test's folder.
    std::string file(const std::string& name) const { return (folder / name).string(); }
    // What the folder holds besides the files a test expects: a temporary left behind.
    std::vector<std::string> folderEntries() const {
        // The order from directory_iterator is unspecified, which is why the tests only compare
        // against lists of at most one name.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Plain HTTP mode. gtest builds a new fixture for every test, so each test has its own server.
    LoopbackServer server{{"http"}};
};

TEST_F(InternetCommandsTest, InternetGetStoresTheBodyOrReportsWhyNot) {
    const LoopbackServer closed{{"http"}};
    const std::string closedUrl = closed.url("/hello");
    struct Case {
        std::string url;
        std::string body;
        std::string error;
    };
    // Redirects are followed, nested ones too. An error reads as the status plus the server's
    // reason, or plus the file-not-found text when the reason is empty. A body shorter than
    // announced fails as partial. An out-of-range port, a missing host or a space in the host all
    // fail as a bad URL.
    const std::vector<Case> cases = {
        {server.url("/hello"), "Hello, world", ""},
        {server.url("/redirect?to=/hello"), "Hello, world", ""},
        {server.url("/redirect?to=" + server.url("/redirect?to=/hello")), "Hello, world", ""},
        {server.url("/status/404"), "", "404 Not Found"},
        {server.url("/status/500?reason=Broken%20Pipe"), "", "500 Broken Pipe"},
        // A server that gives no reason.
        {server.url("/status/403?reason="), "", "403 " + GetMessageText(MessageId::FileNotFound)},
        {server.url("/lying"), "", "Transferred a partial file"},
        {"http://127.0.0.1:1/hello", "", NotFound},
        {"http://127.0.0.1:99999/hello", "", "URL using bad/illegal format or missing URL"},
        {"http:///hello", "", "URL using bad/illegal format or missing URL"},
        {"http://bad host/x", "", "URL using bad/illegal format or missing URL"},
    };
    for (const Case& c : cases) {
        // Refilled each round, so an empty expected value proves that a failed get clears the
        // variable rather than leaving it as it was.
        variables.SetVariable("[x]", "old");
        run("InternetGet \"" + c.url + "\" \"[x]\" \"HideProgress\"");
        EXPECT_EQ(value("x"), c.body) << c.url;
        EXPECT_EQ(lastError(), c.error) << c.url;
    }
    // HideProgress opened no window in any case, and the busy flag is free again after every
    // failure.
    EXPECT_TRUE(progress.opened.empty());
    EXPECT_FALSE(busy.any());
}

TEST_F(InternetCommandsTest, RequestsCarryTheVerbVersionAgentReferrerLogInAndForm) {
    variables.SetVariable("[HTTPAgent]", "Agent 7");
    variables.SetVariable("[HTTPReferrer]", "http://referrer.test/page");
    variables.SetVariable("[HTTPUserID]", "anna");
    variables.SetVariable("[HTTPUserPassword]", "s3cret");
    // The echo path sends back the request it received. The form text must arrive after the blank
    // line exactly as given, with no further encoding.
    run("InternetPost \"" + server.url("/echo") + "\" \"name=Anna+B&x=%26\" \"[reply]\"");
    const std::string reply = value("reply");
    EXPECT_EQ(lastError(), "");
    for (const std::string line :
         {"POST /echo HTTP/1.0", "User-Agent: Agent 7", "Referer: http://referrer.test/page",
          "Accept: */*", "Content-Type: application/x-www-form-urlencoded",
          "Authorization: Basic YW5uYTpzM2NyZXQ=", "\n\nname=Anna+B&x=%26"})
        EXPECT_NE(reply.find(line), std::string::npos) << line << " in\n" << reply;

    // Without an agent the publication's title is the agent; a log-in may stand in the URL.
    variables.SetVariable("[HTTPAgent]", "");
    // Clearing the user variable lets the credentials written in the URL supply the Authorization
    // header, even though the password variable is still set.
    variables.SetVariable("[HTTPUserID]", "");
    run("InternetGet \"http://bob:pw@127.0.0.1:" + std::to_string(server.port()) +
        "/echo\" \"[reply]\" \"HideProgress\"");
    EXPECT_NE(value("reply").find("GET /echo HTTP/1.0"), std::string::npos) << value("reply");
    EXPECT_NE(value("reply").find("User-Agent: Demo Title"), std::string::npos);
    EXPECT_NE(value("reply").find("Authorization: Basic Ym9iOnB3"), std::string::npos);
}

TEST_F(InternetCommandsTest, HeaderValuesCannotAddHeadersOfTheirOwn) {
    variables.SetVariable("[HTTPAgent]", "Agent 7\r\nX-Injected: agent");
    variables.SetVariable("[HTTPReferrer]", "http://referrer.test/\nX-Injected: referrer\r");
    variables.SetVariable("[HTTPUserID]", "anna\r\nX-Injected: user");
    variables.SetVariable("[HTTPUserPassword]", "pw");
    run("InternetGet \"" + server.url("/echo") + "\" \"[reply]\" \"HideProgress\"");
    const std::string reply = value("reply");
    EXPECT_EQ(lastError(), "");
    EXPECT_NE(reply.find("GET /echo HTTP/1.0\n"), std::string::npos) << reply;
    // No line of the echoed request begins with the injected name, whichever variable carried it.
    EXPECT_EQ(reply.find("\nX-Injected"), std::string::npos) << reply;
    // CR and LF are dropped and the rest of the value is kept, so the would-be header stays inside
    // the agent's own line.
    EXPECT_NE(reply.find("\nUser-Agent: Agent 7X-Injected: agent\n"), std::string::npos) << reply;
    EXPECT_NE(reply.find("\nReferer: http://referrer.test/X-Injected: referrer\n"),
              std::string::npos)
        << reply;
}

TEST_F(InternetCommandsTest, ThePortComesFromHttpPortOrTheUrlAndASchemeIsOptional) {
    const std::string port = std::to_string(server.port());
    variables.SetVariable("[HTTPPort]", port);
    // This URL has no port, so HTTPPort supplies it.
    run("InternetGet \"http://127.0.0.1/hello\" \"[a]\" \"HideProgress\"");
    EXPECT_EQ(value("a"), "Hello, world");
    EXPECT_EQ(lastError(), "");
    // An unreadable HTTPPort does not override a port written in the URL, and the URL needs no
    // scheme.
    variables.SetVariable("[HTTPPort]", "not a number");
    run("InternetGet \"127.0.0.1:" + port + "/hello\" \"[b]\" \"HideProgress\"");
    EXPECT_EQ(value("b"), "Hello, world");
    EXPECT_EQ(lastError(), "");
}

TEST_F(InternetCommandsTest, SizeAndExistenceComeFromTheHeader) {
    struct Case {
        std::string url;
        std::string size;
        std::string sizeError;
        std::string exists;
    };
    // The size comes from the final answer's Content-Length, after any redirect. A zero or missing
    // length gives size 0 and False. A failed request gives -1 with an error for the size command,
    // but the exists command only answers False and leaves no error.
    const std::vector<Case> cases = {
        {server.url("/large?size=1234"), "1234", "", "True"},
        {server.url("/redirect?to=/large%3Fsize%3D77"), "77", "", "True"},
        {server.url("/large?size=0"), "0", "", "False"},
        {server.url("/nolength?size=10"), "0", "", "False"},
        {server.url("/status/404"), "-1", "404 Not Found", "False"},
        {"http://127.0.0.1:1/x", "-1", NotFound, "False"},
    };
    for (const Case& c : cases) {
        run("InternetFileSize \"" + c.url + "\" \"[size]\"");
        EXPECT_EQ(value("size"), c.size) << c.url;
        EXPECT_EQ(lastError(), c.sizeError) << c.url;
        run("InternetFileExists \"" + c.url + "\" \"[exists]\" \"Async\"");
        EXPECT_EQ(value("exists"), c.exists) << c.url;
        EXPECT_EQ(lastError(), "") << c.url;
    }
}

TEST_F(InternetCommandsTest, DownloadFileWritesTheWholeBodyAndShowsItsProgress) {
    // 3 << 20 is 3145728 bytes, enough for many progress steps.
    constexpr std::size_t Size = 3 << 20;
    const std::string url = server.url("/large?size=" + std::to_string(Size));
    run("DownloadFile \"" + url + "\" \"" + file("big.bin") + "\" \"\"");
    EXPECT_EQ(lastError(), "");
    // EXPECT_TRUE on == keeps a failure from printing megabytes of bytes.
    EXPECT_TRUE(readFile(folder / "big.bin") == pattern(Size));
    // With a known length, progress is a percentage that must end at exactly 100 and never step
    // back.
    EXPECT_EQ(value("DownloadProgress"), "100");
    ASSERT_EQ(progress.opened.size(), 1U);
    EXPECT_EQ(progress.opened[0].caption, "Demo Title");
    EXPECT_EQ(progress.opened[0].message, "Downloading: " + url);
    EXPECT_EQ(progress.opened[0].cancelButton, "Cancel");
    ASSERT_FALSE(progress.shown.empty());
    EXPECT_TRUE(std::is_sorted(progress.shown.begin(), progress.shown.end()));
    EXPECT_EQ(progress.shown.back(), 100);
    // Only the target remains, with no temporary file next to it.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"big.bin"});
}

TEST_F(InternetCommandsTest, WithoutALengthTheProgressCountsBytes) {
    run("DownloadFile \"" + server.url("/nolength?size=50000") + "\" \"" + file("n.bin") +
        "\" \"\"");
    EXPECT_EQ(lastError(), "");
    EXPECT_TRUE(readFile(folder / "n.bin") == pattern(50000));
    // With no length to divide by, the variable holds the byte count (50000). The window gets the
    // same count negated, so it can tell a byte count from a percentage.
    EXPECT_EQ(value("DownloadProgress"), "50000");
    ASSERT_FALSE(progress.shown.empty());
    EXPECT_EQ(progress.shown.back(), -50000);
}

TEST_F(InternetCommandsTest, AFailedDownloadLeavesNoFileAndAnOldFileUntouched) {
    writeFile(folder / "kept.txt", "old contents");
    // Each failure is tried both over an existing file and toward a new name. The old contents
    // must survive and no new or temporary file may appear.
    for (const std::string path : {"/status/404", "/lying"}) {
        run("DownloadFile \"" + server.url(path) + "\" \"" + file("kept.txt") +
            "\" \"HideProgress\"");
        EXPECT_NE(lastError(), "") << path;
        run("DownloadFile \"" + server.url(path) + "\" \"" + file("new.txt") +
            "\" \"HideProgress\"");
        EXPECT_NE(lastError(), "") << path;
    }
    EXPECT_EQ(readFile(folder / "kept.txt"), "old contents");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"kept.txt"});
    run("DownloadFile \"" + server.url("/hello") + "\" \"" + file("no/such/folder/x") + "\" \"\"");
    // A target in a missing folder reports the operating system's error for ENOENT.
    EXPECT_EQ(lastError(), fileErrorMessage(ENOENT));
}

TEST_F(InternetCommandsTest, CancellingStopsTheDownloadAndRemovesThePartialFile) {
    writeFile(folder / "kept.bin", "old contents");
    // Eight seconds of answer at the least.
    const std::string slow = server.url("/slow?size=800000&piece=2000&pause=20");
    // Once by the variable, once by the window's button.
    pump.postAfter(std::chrono::milliseconds(300),
                   [this] { variables.SetVariable("[DownloadProgress]", "cancel"); });
    // 800000 bytes in 2000-byte pieces with 20 ms pauses is 400 pauses. Ending under 4 seconds
    // shows the cancel, posted at 300 ms, cut the transfer short.
    const auto started = std::chrono::steady_clock::now();
    run("DownloadFile \"" + slow + "\" \"" + file("kept.bin") + "\" \"\"");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    // A cancel is not an error, and it leaves the old file untouched.
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(readFile(folder / "kept.bin"), "old contents");

    // The same cancel, this time through the window's button flag.
    pump.postAfter(std::chrono::milliseconds(300), [this] { progress.cancelPressed = true; });
    run("DownloadFile \"" + slow + "\" \"" + file("new.bin") + "\" \"\"");
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"kept.bin"});
}

TEST_F(InternetCommandsTest, OnlyOneTransferRunsAtATime) {
    // 20000 bytes in 2000-byte pieces with 50 ms pauses takes at least 500 ms, so the callback at
    // 100 ms arrives mid-transfer.
    const std::string slow = server.url("/slow?size=20000&piece=2000&pause=50");
    variables.SetVariable("[got]", "unchanged");
    variables.SetVariable("[posted]", "full");
    int ticks = 0;
    pump.postAfter(std::chrono::milliseconds(100), [&] {
        ++ticks;
        run("InternetGet \"" + server.url("/hello") + "\" \"[got]\" \"\"");
        variables.SetVariable("[getError]", lastError());
        run("InternetPost \"" + server.url("/echo") + "\" \"a=1\" \"[posted]\"");
        run("InternetFileSize \"" + server.url("/hello") + "\" \"[size]\"");
        run("InternetFileExists \"" + server.url("/hello") + "\" \"[exists]\"");
    });
    run("DownloadFile \"" + slow + "\" \"" + file("slow.bin") + "\" \"HideProgress\"");
    // The callback ran while DownloadFile was still going, which shows the pump kept dispatching
    // messages during the transfer.
    EXPECT_EQ(ticks, 1) << "the messages kept flowing during the transfer";
    EXPECT_TRUE(readFile(folder / "slow.bin") == pattern(20000));
    const std::string refused = GetMessageText(MessageId::OneInternetActionAtATime);
    // Each refused command fails in its own way: the get leaves its variable unchanged and sets
    // the refusal error, the post clears its result, the size reports -1 and the existence check
    // reports False.
    EXPECT_EQ(value("getError"), refused);
    EXPECT_EQ(value("got"), "unchanged");
    EXPECT_EQ(value("posted"), "");
    EXPECT_EQ(value("size"), "-1");
    EXPECT_EQ(value("exists"), "False");
}

TEST_F(InternetCommandsTest, TimeOutsEndSilentServers) {
    // A short time-out compared with the 30 seconds the server holds on.
    variables.SetVariable("[HTTPTimeOut]", "300");
    const auto started = std::chrono::steady_clock::now();
    // The stall path sends part of an answer and then waits, so it ends as a time-out; the silent
    // path never answers and ends with the not-found text.
    run("InternetGet \"" + server.url("/stall") + "\" \"[x]\" \"HideProgress\"");
    EXPECT_EQ(lastError(), "Timeout was reached");
    EXPECT_EQ(value("x"), "");
    run("InternetGet \"" + server.url("/silent") + "\" \"[x]\" \"HideProgress\"");
    EXPECT_EQ(lastError(), NotFound);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
}

TEST_F(InternetCommandsTest, WithoutATimeOutAStalledServerEndsAtTheDefault) {
    // No window factory and a default of 400.
    bindTransfers({}, 400);
    // Zero, empty, non-numeric and negative values all fall back to the bound default.
    for (const std::string timeout : {"0", "", "not a number", "-5"}) {
        variables.SetVariable("[HTTPTimeOut]", timeout);
        const auto started = std::chrono::steady_clock::now();
        run("InternetGet \"" + server.url("/stall") + "\" \"[x]\" \"HideProgress\"");
        EXPECT_EQ(lastError(), "Timeout was reached") << timeout;
        EXPECT_EQ(value("x"), "");
        // No HideProgress here, yet with an empty factory no window can open.
        run("DownloadFile \"" + server.url("/silent") + "\" \"" + file("silent.bin") + "\" \"\"");
        EXPECT_EQ(lastError(), NotFound) << timeout;
        // The server holds on for 30 seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << timeout;
    }
    // Neither the timed-out nor the unanswered download left a file or a temporary.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{});
}

TEST_F(InternetCommandsTest, AStalledTransferCanBeCancelledWithoutItsWindow) {
    // Five bytes of a hundred, then nothing for 30 seconds.
    const std::string stalled = server.url("/stall");
    const auto started = std::chrono::steady_clock::now();
    variables.SetVariable("[x]", "old");
    // Setting DownloadProgress cancels even with no window shown, and the match ignores case
    // ("Cancel" here, "cancel" below).
    pump.postAfter(std::chrono::milliseconds(500),
                   [this] { variables.SetVariable("[DownloadProgress]", "Cancel"); });
    run("InternetGet \"" + stalled + "\" \"[x]\" \"HideProgress\"");
    // A cancelled get clears its variable and reports no error.
    EXPECT_EQ(value("x"), "");
    EXPECT_EQ(lastError(), "");
    pump.postAfter(std::chrono::milliseconds(500),
                   [this] { variables.SetVariable("[DownloadProgress]", "cancel"); });
    run("DownloadFile \"" + stalled + "\" \"" + file("stalled.bin") + "\" \"HideProgress\"");
    EXPECT_EQ(lastError(), "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{});
    // HideProgress kept every window closed.
    EXPECT_TRUE(progress.opened.empty());
}

// A progress window that takes long to draw its first step: the worker ends meanwhile,
// after the waiting side's last look at it.
class SlowFirstStepView final : public TransferProgressView {
public:
    explicit SlowFirstStepView(RecordedProgress& record) : record_(record) {}
    void showProgress(std::int64_t progress) override {
        // Only the first step sleeps, one second. That is far longer than the roughly 100 ms
        // transfer below (five 1000-byte pieces with 20 ms pauses), so the worker finishes before
        // the view has recorded anything.
        if (record_.shown.empty()) std::this_thread::sleep_for(std::chrono::seconds(1));
        record_.shown.push_back(progress);
    }
    bool cancelled() const override { return false; }

private:
    RecordedProgress& record_;
};

TEST_F(InternetCommandsTest, TheFinalProgressIsPublishedWhenTheWorkerEndsFirst) {
    bindTransfers(
        [this](const TransferProgressTexts&) {
            return std::make_unique<SlowFirstStepView>(progress);
        },
        DefaultTransferTimeout);
    run("DownloadFile \"" + server.url("/slow?size=5000&piece=1000&pause=20") + "\" \"" +
        file("slow.bin") + "\" \"\"");
    EXPECT_EQ(lastError(), "");
    EXPECT_TRUE(readFile(folder / "slow.bin") == pattern(5000));
    // Despite the late view, the last step shown and the variable both reach 100.
    EXPECT_EQ(value("DownloadProgress"), "100");
    ASSERT_FALSE(progress.shown.empty());
    EXPECT_EQ(progress.shown.back(), 100);

    // Without a window, a transfer that ends at once.
    run("InternetGet \"" + server.url("/large?size=300") + "\" \"[x]\" \"HideProgress\"");
    // Without a window, DownloadProgress is still set to 100 when the transfer ends.
    EXPECT_EQ(value("DownloadProgress"), "100");
}

// A small disk of its own, mounted for the test (the tests run as root).
class SmallDisk {
public:
    // mount needs root. The disk is 8m, which matches Size (8 << 20 = 8388608).
    explicit SmallDisk(const std::filesystem::path& mountPoint) : path_(mountPoint) {
        std::filesystem::create_directories(path_);
        const ShellCommandOutcome mounted =
            runShellCommand("mount -t tmpfs -o size=8m tmpfs '" + path_.string() + "' 2>&1");
        // Only a successful mount is recorded, so the destructor unmounts only what this object
        // mounted.
        mounted_ = mounted.exitCode == 0;
        output_ = mounted.output;
    }
    ~SmallDisk() {
        if (mounted_) runShellCommand("umount '" + path_.string() + "' 2>&1");
    }
    // Copying is deleted so the unmount happens exactly once.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& output() const { return output_; }
    static constexpr std::uint64_t Size = 8 << 20;

private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string output_;
};

TEST(DiskFloorTest, TheFloorIsFivePercentUpTo256Megabytes) {
    EXPECT_EQ(diskFloor(0), 0U);
    // 8388608 / 20 is 419430 in integer division.
    EXPECT_EQ(diskFloor(SmallDisk::Size), SmallDisk::Size / 20);
    // For 1 GiB the twentieth, 53687091, is still under the cap.
    EXPECT_EQ(diskFloor(std::uint64_t(1) << 30), (std::uint64_t(1) << 30) / 20);
    // At 6 GiB the twentieth would be 322122547, which is past the cap, so LargestDiskFloor is
    // returned.
    EXPECT_EQ(diskFloor(std::uint64_t(6) << 30), LargestDiskFloor);
    EXPECT_EQ(diskFloor(std::uint64_t(1) << 42), LargestDiskFloor);
}

TEST_F(InternetCommandsTest, DownloadsStopBeforeTheDiskFallsUnderItsFloor) {
    const SmallDisk disk(folder / "disk");
    ASSERT_TRUE(disk.mounted()) << disk.output();
    const std::string target = file("disk/big.bin");
    // The floor for the small disk is its twentieth, the same 419430 bytes.
    const std::string stopped = diskFloorMessage(target, SmallDisk::Size / 20);
    struct Case {
        std::string path;
        std::string error;
    };
    // 8000000 leaves less than the floor free on an 8388608-byte disk. 4000000 leaves about
    // 4388608 free, well above the floor.
    const std::vector<Case> cases = {
        // Announced too large: stopped before the first byte is written.
        {"/large?size=8000000", stopped},
        // Not announced: stopped on the way.
        {"/nolength?size=8000000", stopped},
        {"/large?size=4000000", ""},
    };
    for (const Case& c : cases) {
        // Each case starts with no target, so the existence check reflects only this download.
        std::filesystem::remove(target);
        run("DownloadFile \"" + server.url(c.path) + "\" \"" + target + "\" \"HideProgress\"");
        EXPECT_EQ(lastError(), c.error) << c.path;
        const std::optional<DiskSpace> space = diskSpaceOf((folder / "disk").string());
        ASSERT_TRUE(space.has_value());
        // After every case, stopped or not, free space has not fallen below the floor.
        EXPECT_GE(space->available, SmallDisk::Size / 20) << c.path;
        EXPECT_EQ(std::filesystem::exists(target), c.error.empty()) << c.path;
    }
    // What is already there counts: a second copy does not fit.
    run("DownloadFile \"" + server.url("/nolength?size=4000000") + "\" \"" + file("disk/two.bin") +
        "\" \"HideProgress\"");
    // About 4388608 bytes were free; a second 4000000 would leave about 388608, below 419430, so
    // the download is stopped while it runs.
    EXPECT_EQ(lastError(), diskFloorMessage(file("disk/two.bin"), SmallDisk::Size / 20));
    EXPECT_FALSE(std::filesystem::exists(folder / "disk" / "two.bin"));
}

TEST_F(InternetCommandsTest, HostileAnswersEndInClearErrors) {
    // Any error will do for oversized headers, as long as nothing is stored.
    run("InternetGet \"" + server.url("/hugeheaders") + "\" \"[x]\" \"HideProgress\"");
    EXPECT_NE(lastError(), "");
    EXPECT_EQ(value("x"), "");
    run("InternetGet \"" + server.url("/endless") + "\" \"[x]\" \"HideProgress\"");
    // An unending body is cut off at the in-memory limit, and the error names DownloadFile as the
    // alternative.
    EXPECT_EQ(lastError(),
              "The answer is larger than 256 MB; DownloadFile stores large answers in a file.");
    EXPECT_EQ(value("x"), "");
}

TEST_F(InternetCommandsTest, HttpsTrustsOnlyTheCertificatesItIsGiven) {
    const std::string certificate = file("server.pem");
    const std::string key = file("server.key");
    const ShellCommandOutcome made =
        runShellCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                        "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                        key + "' -out '" + certificate + "' 2>&1");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const LoopbackServer secure{{"http", "--certificate", certificate, "--key", key}};
    const std::string url = secure.url("/hello", "https");

    // The fixture's binding names no certificate, so the self-signed server is refused.
    run("InternetGet \"" + url + "\" \"[x]\" \"HideProgress\"");
    EXPECT_EQ(value("x"), "");
    EXPECT_EQ(lastError(), "SSL peer certificate or SSH remote key was not OK");

    // A second registry and interpreter share the fixture's variables and pump, so value reads
    // what they store. Their binding names the new certificate as the one to trust; the fields
    // left out take their defaults.
    CommandRegistry trusting;
    Interpreter trustingInterpreter{variables, trusting, pump, host};
    bindInternetCommands(trusting, {trustingInterpreter,
                                    busy,
                                    [] { return std::string("T"); },
                                    [] { return std::string("%s"); },
                                    [] { return std::string("Cancel"); },
                                    {},
                                    wake(),
                                    certificate});
    trustingInterpreter.RunScript("InternetGet \"" + url + "\" \"[x]\" \"\"", 0, 1, "Button");
    EXPECT_EQ(value("x"), "Hello, world");
    EXPECT_EQ(lastError(), "");
}

} // namespace
} // namespace tomelet::testing
