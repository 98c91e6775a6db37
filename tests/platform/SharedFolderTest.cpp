/*
 * Checks the writers and the temp-folder choice against a sticky folder that everyone may write,
 * in which another user has placed links, files and folders. SetUp skips every test unless a
 * second user is available, makes the shared folder with mode 01777, and writes victim_, the file
 * that planted links point at. resolveForWriting is expected to refuse with EACCES, and
 * writeFileAtomically is expected to pass that refusal on. choosePrivateTempFolder and
 * isOwnPrivateFile are checked against ownership, links and mode bits.
 */
#include "platform/AtomicFile.h"
#include "platform/PrivateTempFolder.h"
#include "platform/SafePaths.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestFiles.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

// A folder like /tmp (everyone writes, the sticky bit keeps each to their own entries), in
// which another user plants links and files, and the user's own file they point at.
class SharedFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<testing::OtherUser> user = testing::otherUser();
        if (!user) GTEST_SKIP() << "only root can act as another user here";
        other_ = *user;
        fs::create_directory(shared_);
        ASSERT_EQ(::chmod(shared_.c_str(), 01777), 0);
        writeFile(victim_, "the user's own");
    }

    // A link at `path` to `target`, owned by `owner`.
    void plantLink(const fs::path& path, const fs::path& target, uid_t owner) {
        fs::create_symlink(target, path);
        // lchown changes the link itself, not its target. Root's links get group 0, and the other
        // user's links get that user's group.
        ASSERT_EQ(::lchown(path.c_str(), owner, owner == 0 ? 0 : other_.gid), 0);
    }

    TemporaryFolder folder_;
    testing::OtherUser other_{};
    const fs::path shared_ = folder_ / "shared";
    const fs::path victim_ = folder_ / "victim.txt";
};

TEST_F(SharedFolderTest, NoWriterFollowsAnotherUsersLinkOrFileInAStickyFolder) {
    const fs::path open = folder_ / "open";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::all);
    fs::create_hard_link(victim_, shared_ / "hard");
    writeFile(shared_ / "theirs.txt", "theirs");
    ASSERT_EQ(::chown((shared_ / "theirs.txt").c_str(), other_.uid, other_.gid), 0);
    fs::create_directory(shared_ / "their-folder");
    ASSERT_EQ(::chown((shared_ / "their-folder").c_str(), other_.uid, other_.gid), 0);
    plantLink(shared_ / "planted", victim_, other_.uid);
    plantLink(shared_ / "dangling", folder_ / "created-by-link", other_.uid);
    plantLink(shared_ / "via", folder_.path(), other_.uid);
    plantLink(shared_ / "own", victim_, 0);
    plantLink(open / "not-sticky", victim_, other_.uid);

    struct Case {
        fs::path path;
        int error;              // of resolveForWriting
        fs::path resolved = {}; // when it succeeds
    };
    // In the sticky folder, another user's link (even one in the middle of the path), their file,
    // and a hard link to the user's file all give EACCES. The user's own link, a link in the
    // non-sticky open folder, and new names, even inside the other user's folder, resolve, links
    // to their targets.
    const std::vector<Case> cases = {
        {shared_ / "planted", EACCES},
        {shared_ / "dangling", EACCES},
        {shared_ / "via" / "victim.txt", EACCES},
        {shared_ / "theirs.txt", EACCES},
        {shared_ / "hard", EACCES},
        // The kernel's own exceptions: the user's link, and any link outside sticky folders.
        {shared_ / "own", 0, victim_},
        {open / "not-sticky", 0, victim_},
        {shared_ / "new.txt", 0, shared_ / "new.txt"},
        {shared_ / "their-folder" / "new.txt", 0, shared_ / "their-folder" / "new.txt"},
    };
    for (const Case& c : cases) {
        std::string resolved;
        EXPECT_EQ(resolveForWriting(c.path.string(), resolved), c.error) << c.path;
        if (c.error == 0) {
            EXPECT_EQ(resolved, c.resolved.string()) << c.path;
        }
    }

    // The writers that go through it: replaced files, and so variables files, downloads and
    // the file commands.
    EXPECT_EQ(writeFileAtomically((shared_ / "planted").string(), "planted"), EACCES);
    EXPECT_EQ(writeFileAtomically((shared_ / "dangling").string(), "planted"), EACCES);
    EXPECT_EQ(readFile(victim_), "the user's own");
    EXPECT_FALSE(fs::exists(folder_ / "created-by-link"));
    EXPECT_EQ(writeFileAtomically((shared_ / "own").string(), "through my link"), 0);
    EXPECT_EQ(readFile(victim_), "through my link");
}

TEST_F(SharedFolderTest, ThePrivateTempFolderIsTheUsersOwnOrAFallbackNamedOnce) {
    const std::string sharedTemp = shared_.string() + "/";
    const fs::path mine = shared_ / ("tomelet-" + std::to_string(::geteuid()));
    const std::string fallback = (folder_ / "cache" / "tomelet" / "tmp").string() + "/";
    std::vector<std::string> notices;
    // Each call offers the shared temp folder and the fallback, and collects every notice the
    // chooser gives.
    const auto choose = [&] {
        return choosePrivateTempFolder(sharedTemp, fallback,
                                       [&](const std::string& why) { notices.push_back(why); });
    };

    struct Case {
        const char* what;
        std::function<void()> plant; // what is at the folder's name beforehand
        bool fallsBack;
    };
    // The name tomelet-<euid> in the shared folder is used when it is absent or is already the
    // user's own 0700 folder. Another user's folder, a planted link, a folder others may enter, or
    // a plain file each lead to the fallback with exactly one notice.
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"the user's private folder",
         [&] {
             fs::create_directory(mine);
             ::chmod(mine.c_str(), 0700);
         },
         false},
        {"another user's folder",
         [&] {
             fs::create_directory(mine);
             ::chmod(mine.c_str(), 0700);
             ASSERT_EQ(::chown(mine.c_str(), other_.uid, other_.gid), 0);
         },
         true},
        {"another user's link to a private folder",
         [&] {
             fs::create_directory(folder_ / "elsewhere");
             ::chmod((folder_ / "elsewhere").c_str(), 0700);
             plantLink(mine, folder_ / "elsewhere", other_.uid);
         },
         true},
        {"the user's folder that others may enter",
         [&] {
             fs::create_directory(mine);
             ::chmod(mine.c_str(), 0755);
         },
         true},
        {"a file", [&] { writeFile(mine, "x"); }, true},
    };
    for (const Case& c : cases) {
        // Each case starts with nothing at the name, so what one case plants cannot affect the
        // next.
        fs::remove_all(mine);
        fs::remove_all(folder_ / "elsewhere");
        notices.clear();
        c.plant();
        const std::string chosen = choose();
        if (c.fallsBack) {
            EXPECT_EQ(chosen, fallback) << c.what;
            EXPECT_EQ(notices.size(), 1u) << c.what;
            // The fallback must itself pass isPrivateFolder, so falling back still yields a
            // private folder.
            EXPECT_TRUE(isPrivateFolder(fallback)) << c.what;
        } else {
            EXPECT_EQ(chosen, mine.string() + "/") << c.what;
            EXPECT_TRUE(notices.empty()) << c.what;
            EXPECT_TRUE(isPrivateFolder(chosen)) << c.what;
        }
    }
}

// Only the user's 0644 file passes. Group write, another owner, a symbolic link to the passing
// file, or a missing path each fail.
TEST_F(SharedFolderTest, OnlyTheUsersOwnUnchangeableFilesCountAsPrivate) {
    writeFile(folder_ / "mine", "x");
    ::chmod((folder_ / "mine").c_str(), 0644);
    writeFile(folder_ / "group-writable", "x");
    ::chmod((folder_ / "group-writable").c_str(), 0664);
    writeFile(folder_ / "theirs", "x");
    ::chmod((folder_ / "theirs").c_str(), 0600);
    ASSERT_EQ(::chown((folder_ / "theirs").c_str(), other_.uid, other_.gid), 0);
    fs::create_symlink(folder_ / "mine", folder_ / "link");

    EXPECT_TRUE(isOwnPrivateFile((folder_ / "mine").string()));
    EXPECT_FALSE(isOwnPrivateFile((folder_ / "group-writable").string()));
    EXPECT_FALSE(isOwnPrivateFile((folder_ / "theirs").string()));
    EXPECT_FALSE(isOwnPrivateFile((folder_ / "link").string()));
    EXPECT_FALSE(isOwnPrivateFile((folder_ / "missing").string()));
}

} // namespace
} // namespace tomelet
