// A standalone program plays where the player's libraries are missing, with the files it
// carries, unpacked once into the user's cache and shared; a damaged or cut one, or a cache
// folder that is not the user's, is refused with a sentence and leaves nothing unpacked.

#include "BuildFolders.h"
#include "standalone/BundleCachePruning.h"
#include "standalone/BundleLayout.h"
#include "standalone/BundleReader.h"
#include "tests/shell/PlayerProcessFixture.h"
#include "tests/standalone/CraftedBundle.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ShellCommand.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::key;
using testing::ProcessOutput;
using testing::quoted;

const fs::path binaries = fs::path(TOMELET_BINARY_DIR) / "bin";

class StandaloneProgramTest : public testing::PlayerProcessTest {
protected:
    StandaloneProgramTest() {
        fs::create_directory(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
    }

    // `text` packed by the packer into `name`, with `options`.
    fs::path pack(const std::string& name, const std::string& text, const std::string& options) {
        testing::writeFile(folder_ / (name + ".folder") / "RUNTIME.PUB", text);
        const fs::path program = folder_ / name;
        const testing::ShellCommandOutcome outcome = testing::runShellCommand(
            quoted(binaries / "tomelet-pack") + " " + options + " " +
            quoted(folder_ / (name + ".folder")) + " -o " + quoted(program) + " 2>&1");
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        return program;
    }

    // Started as a desktop starts it, with the user's own cache; `prefix` comes first.
    ProcessOutput start(const fs::path& program, const std::string& prefix = {}) {
        return testing::run(prefix + "env -i " + testing::sanitizerSettings() +
                                "HOME=" + quoted(folder_.path()) +
                                " PATH=/usr/bin:/bin XDG_CACHE_HOME=" + quoted(cache_) +
                                " XDG_RUNTIME_DIR=" + quoted(runtime_) + " " + testing::headless() +
                                quoted(program) + " </dev/null",
                            folder_.path());
    }

    std::vector<fs::path> unpackedFolders() {
        std::vector<fs::path> folders;
        std::error_code error;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(cache_ / "tomelet" / "standalone", error))
            folders.push_back(entry.path());
        return folders;
    }

    const fs::path cache_ = folder_ / "cache";
    const fs::path runtime_ = folder_ / "runtime";
};

// The publication ends with 7 when it knows itself by its own file's name.
std::string knowsItself(const std::string& name) {
    return "TITLE=Standalone\r\n" +
           key("STARTUPACTION", "SetVar \"[AppExitCode]\" \"3\"|SearchStr \"" + name +
                                    "\" \"[CommandLine]\" \"[At]\"|If \"[At]\" \">\" \"0\"|SetVar "
                                    "\"[AppExitCode]\" \"7\"|EndIf") +
           "NEWPAGE=One\r\n";
}

// The system's Qt seen through an overlay in a mount namespace of the program's own, where
// whiteouts hide Qt's core and widgets libraries: the loader truly cannot find them.
std::string withoutQt(const fs::path& folder) {
    const fs::path hiding = folder / "hiding" / "x86_64-linux-gnu";
    fs::create_directories(hiding);
    for (const char* name :
         {"libQt6Widgets.so.6", "libQt6Widgets.so.6.4.2", "libQt6Core.so.6", "libQt6Core.so.6.4.2"})
        testing::runShellCommand("mknod " + quoted(hiding / name) + " c 0 0");
    return "unshare -m sh -c 'mount -t overlay overlay -o lowerdir=" +
           (folder / "hiding").string() + ":/usr/lib /usr/lib && exec \"$0\" \"$@\"' ";
}

TEST_F(StandaloneProgramTest, PlaysWithItsOwnFilesAndSharesThem) {
    const fs::path program = pack("Standalone", knowsItself("Standalone"), "--standalone");
    const testing::ShellCommandOutcome listed =
        testing::runShellCommand(quoted(binaries / "tomelet-pack") + " --list " + quoted(program));
    EXPECT_NE(listed.output.find("RUNTIME.PUB"), std::string::npos) << listed.output;

    const std::string hidden = withoutQt(folder_.path());
    const ProcessOutput played = start(program, hidden);
    EXPECT_EQ(played.exitCode, 7) << played.standardError;
    EXPECT_EQ(played.standardOutput + played.standardError, "");
    ASSERT_EQ(unpackedFolders().size(), 1U);
    const fs::path unpacked = unpackedFolders().front();
    EXPECT_EQ(unpacked.filename(), findBundle(program)->digest);
    EXPECT_TRUE(fs::exists(unpacked / "lib" / "libQt6Widgets.so.6"));
    EXPECT_TRUE(fs::exists(unpacked / "plugins" / "platforms" / "libqxcb.so"));
    // The libraries the player opens on the first picture of their kind come with it.
    for (const char* library : {"libgif.so.7", "libjpeg.so.62", "libtiff.so.6", "libcairo.so.2"})
        EXPECT_TRUE(fs::exists(unpacked / "lib" / library)) << library;
    // Neither browser nor sound: no web engine, no media stack.
    for (const char* left : {"libexec/QtWebEngineProcess", "lib/libQt6WebEngineCore.so.6",
                             "lib/tomelet/libtomelet-webengine.so", "gstreamer-1.0",
                             "lib/tomelet/libtomelet-media.so"})
        EXPECT_FALSE(fs::exists(unpacked / left)) << left;

    // A copy of it, and another publication of the same build, play from the same folder.
    fs::copy_file(program, folder_ / "Copy of Standalone");
    EXPECT_EQ(start(folder_ / "Copy of Standalone", hidden).exitCode, 7);
    const fs::path other = pack("Other", knowsItself("Other"), "--standalone");
    EXPECT_EQ(start(other, hidden).exitCode, 7);
    EXPECT_EQ(unpackedFolders(), std::vector<fs::path>{unpacked});
}

// A launcher with a small bundle of its own, packed with a publication like any program.
class DamagedStandaloneTest : public StandaloneProgramTest {
protected:
    fs::path packCrafted() {
        const fs::path prefix = folder_ / "prefix";
        // Bytes that do not compress, so the damage below lands in the compressed files.
        std::string player(200000, '\0');
        std::uint32_t state = 12345;
        for (char& byte : player) {
            state = state * 1103515245 + 12345;
            byte = static_cast<char>(state >> 24);
        }
        testing::writeCraftedBundle(
            prefix,
            testing::bundleRecord(BundleProgramRecord, "lib/tomelet/tomelet", player) +
                std::string(1, BundleEndRecord),
            "");
        // The launcher in place of /bin/true.
        const std::string crafted = testing::readFile(prefix);
        const std::string launcher = testing::readFile(binaries / "tomelet-launcher");
        testing::writeFile(prefix, launcher + crafted.substr(fs::file_size("/bin/true")));
        return pack("Program", knowsItself("Program"), "--player " + quoted(prefix));
    }
};

TEST_F(DamagedStandaloneTest, DamagedOrCutProgramsSaySoAndKeepNothing) {
    const fs::path program = packCrafted();
    const BundleHeader header = *findBundle(program);
    const std::string good = testing::readFile(program);
    std::string flipped = good;
    for (std::uint64_t at = header.dataOffset + 20; at < header.dataOffset + 40; ++at)
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut in its files", good.substr(0, header.dataOffset + header.compressedSize / 2)},
        {"damaged files", flipped},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        testing::writeFile(program, testCase.bytes);
        ::chmod(program.c_str(), 0755);
        const ProcessOutput refused = start(program);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.standardError.starts_with("Program cannot start: "))
            << refused.standardError;
        EXPECT_EQ(refused.standardError.find('\n'), refused.standardError.size() - 1)
            << "one sentence: " << refused.standardError;
        EXPECT_TRUE(unpackedFolders().empty());
    }
}

TEST_F(DamagedStandaloneTest, ACacheFolderOfAnotherUserIsNotUsed) {
    const std::optional<testing::OtherUser> other = testing::otherUser();
    if (!other) GTEST_SKIP() << "needs root to make another user's folder";
    const fs::path program = packCrafted();
    const fs::path taken = cache_ / "tomelet" / "standalone";
    fs::create_directories(taken);
    ASSERT_EQ(::chown(taken.c_str(), other->uid, other->gid), 0);
    ::chmod(taken.c_str(), 0700);
    const ProcessOutput refused = start(program);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.standardError, "Program cannot start: " + taken.string() +
                                         " is not a private folder of this user.\n");
    EXPECT_TRUE(fs::is_empty(taken));
}

// The player of a crafted bundle: a script that says it plays, then waits to be let go.
class StandaloneCachePruningTest : public StandaloneProgramTest {
protected:
    fs::path packWaitingPlayer() {
        const fs::path prefix = folder_ / "prefix";
        const std::string player = "#!/bin/sh\ntouch " + quoted(playing_) + "\nwhile [ ! -e " +
                                   quoted(finish_) + " ]; do sleep 0.05; done\n";
        testing::writeCraftedBundle(
            prefix,
            testing::bundleRecord(BundleProgramRecord, "lib/tomelet/tomelet", player) +
                std::string(1, BundleEndRecord),
            "");
        const std::string crafted = testing::readFile(prefix);
        const std::string launcher = testing::readFile(binaries / "tomelet-launcher");
        testing::writeFile(prefix, launcher + crafted.substr(fs::file_size("/bin/true")));
        return pack("Program", knowsItself("Program"), "--player " + quoted(prefix));
    }

    static bool waitFor(const std::function<bool()>& condition) {
        for (int tries = 0; tries < 400 && !condition(); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return condition();
    }

    const fs::path playing_ = folder_ / "playing";
    const fs::path finish_ = folder_ / "finish";
};

// A start removes, behind the player's back, the folders of other builds that nobody started
// for a month; its own folder stays held by the player it became as long as that plays.
TEST_F(StandaloneCachePruningTest, AStartRemovesOldFoldersAndItsPlayerHoldsItsOwn) {
    const fs::path program = packWaitingPlayer();
    const fs::path cache = cache_ / "tomelet" / "standalone";
    const fs::path old = cache / std::string(64, '0');
    fs::create_directories(old / "lib");
    ::chmod(cache.c_str(), 0700);
    ::chmod(old.c_str(), 0700);
    testing::writeFile(old / bundle_layout::StartStamp, "");
    const auto monthsAgo = std::chrono::duration_cast<std::chrono::seconds>(
        (std::chrono::system_clock::now() - std::chrono::hours(24 * 60)).time_since_epoch());
    const struct timespec times[2] = {{monthsAgo.count(), 0}, {monthsAgo.count(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (old / bundle_layout::StartStamp).c_str(), times, 0), 0);

    std::future<ProcessOutput> played =
        std::async(std::launch::async, [&] { return start(program); });
    ASSERT_TRUE(waitFor([&] { return fs::exists(playing_); }));
    EXPECT_TRUE(waitFor([&] { return !fs::exists(old); }));
    const fs::path own = cache / findBundle(program)->digest;
    EXPECT_TRUE(pruneBundleCache(cache, "", std::chrono::seconds(0)).empty())
        << "the playing player holds its folder";
    EXPECT_TRUE(fs::exists(own / bundle_layout::Player));

    testing::writeFile(finish_, "");
    const ProcessOutput ended = played.get();
    EXPECT_EQ(ended.exitCode, 0) << ended.standardError;
    EXPECT_EQ(ended.standardOutput + ended.standardError, "");
    EXPECT_EQ(pruneBundleCache(cache, "", std::chrono::seconds(0)),
              std::vector<std::string>{own.filename().string()});
}

} // namespace
} // namespace tomelet
