/*
 * Runs the package extractor against a shared temp folder that is sticky and open to all. In two
 * of the tests another user owns files and symlinks there under the names the package's entries
 * use. SetUp sets the folder to 01777 and fetches that other user, and the tests that need one
 * skip when none is available. Each test opens a package through the fixture and extracts through
 * LoadPlugins or GetFile. It then checks where the files landed, their owners, modes and contents,
 * and that planted files and link targets kept their bytes.
 */
#include "package/Package.h"
#include "tests/package/ExtractionFixture.h"
#include "tests/support/OtherUser.h"

#include <sys/stat.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

// Records each plugin's directory name and the path it would be loaded from, without loading
// anything.
class RecordingPluginLoader : public PackagePluginLoader {
public:
    void loadPlugin(const LibRec& entry, const std::string& libraryPath) override {
        loaded.emplace_back(entry.directoryName, libraryPath);
    }
    std::vector<std::pair<std::string, std::string>> loaded;
};

mode_t modeOf(const std::string& path) {
    // lstat reads a symlink's own mode rather than its target's. The 07777 mask keeps the
    // permission, setuid, setgid and sticky bits. A failed lstat leaves the zeroed struct, which
    // gives 0.
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// The temp folder every user shares (TMPDIR, like /tmp: sticky and open to all), where another
// user has planted files and links under the names the publication's entries are written to.
class ExtractionSafetyTest : public testing::ExtractionFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(::chmod(sharedTemp_.path().c_str(), 01777), 0);
        // An empty optional here makes every test that needs another user skip.
        other_ = testing::otherUser();
    }

    // A file (or, with a target, a link) at `path` that the other user owns.
    void plant(const fs::path& path, const std::string& content, const fs::path& target = {}) {
        if (target.empty())
            testing::writeFile(path, content);
        else
            fs::create_symlink(target, path);
        // lchown changes the owner of the link itself rather than of its target, so the planted
        // link belongs to the other user while victim.txt stays the test user's.
        ASSERT_EQ(::lchown(path.c_str(), other_->uid, other_->gid), 0);
    }

    std::optional<testing::OtherUser> other_;
};

TEST_F(ExtractionSafetyTest, APlantedSupportFileOrLinkInTheSharedTempFolderIsNeverUsed) {
    if (!other_) GTEST_SKIP() << "only root can act as another user here";
    testing::writeFile(root_ / "victim.txt", "the user's own");
    // The plants sit in the shared folder itself, next to the private tomelet-<euid> folder where
    // the fixture expects extraction to go.
    plant(sharedTemp_ / "helper.dll", "planted support file");
    plant(sharedTemp_ / "Probe.so", "planted library");
    plant(sharedTemp_ / "notes.txt", {}, root_ / "victim.txt");
    open({testing::stored("C:\\Dev\\helper.dll", "support", EntryType::PluginSupportFile),
          testing::stored("C:\\Dev\\Probe.so", "ELF probe", EntryType::Plugin),
          testing::stored("notes.txt", "notes")});

    RecordingPluginLoader loader;
    package_.installer().LoadPlugins(loader);
    const PackageResult<DiskFile> notes = extractor_.GetFile("notes.txt", false);

    // Written into the user's private folder, from the package.
    EXPECT_EQ(extractor_.extractionFolder(), extraction_.folder());
    // The private folder is created with mode 0700 inside the shared one.
    EXPECT_EQ(modeOf(extraction_.path().string()), 0700u);
    EXPECT_EQ(testing::readFile(extraction_ / "helper.dll"), "support");
    // Only the Plugin entry reaches the loader; the support file is written but not loaded.
    ASSERT_EQ(loader.loaded.size(), 1u);
    EXPECT_TRUE(loader.loaded[0].second.starts_with(extraction_.folder()));
    EXPECT_EQ(testing::readFile(loader.loaded[0].second), "ELF probe");
    ASSERT_TRUE(testing::succeeded(notes));
    EXPECT_EQ(notes->path, extraction_.folder() + "notes.txt");
    EXPECT_EQ(testing::readFile(notes->path), "notes");
    // The link target and the planted file keep their bytes, so nothing was written through or
    // over them.
    EXPECT_EQ(testing::readFile(root_ / "victim.txt"), "the user's own");
    EXPECT_EQ(testing::readFile(sharedTemp_ / "helper.dll"), "planted support file");
}

TEST_F(ExtractionSafetyTest, InASharedExtractionFolderOnlyTheUsersOwnFilesAreReused) {
    if (!other_) GTEST_SKIP() << "only root can act as another user here";
    open({testing::stored("mine.txt", "package mine"),
          testing::stored("loose.txt", "package loose"),
          testing::stored("theirs.txt", "package theirs"),
          testing::stored("linked.txt", "package linked"),
          testing::stored("C:\\Dev\\helper.dll", "support", EntryType::PluginSupportFile)});
    // EXTRACTDIR names the shared folder itself.
    extractor_.chooseExtractionFolder(8, sharedTemp_.path().string());
    // The extraction folder is now the shared folder itself, so entries land beside the planted
    // files.
    ASSERT_EQ(extractor_.extractionFolder(), sharedTemp_.folder());
    testing::writeFile(root_ / "victim.txt", "the user's own");
    testing::writeFile(sharedTemp_ / "mine.txt", "kept");
    ::chmod((sharedTemp_ / "mine.txt").c_str(), 0644);
    testing::writeFile(sharedTemp_ / "loose.txt", "anyone may change this");
    ::chmod((sharedTemp_ / "loose.txt").c_str(), 0666);
    testing::writeFile(sharedTemp_ / "helper.dll", "the user's old support file");
    ::chmod((sharedTemp_ / "helper.dll").c_str(), 0600);
    plant(sharedTemp_ / "theirs.txt", "planted");
    plant(sharedTemp_ / "linked.txt", {}, root_ / "victim.txt");

    struct Case {
        const char* name;
        const char* content; // of the file the entry then names
        bool written;
    };
    // mine.txt is the user's own file with mode 0644 and is reused unchanged. loose.txt is also
    // the user's, but at 0666 it is rewritten from the package and set to 0600.
    const Case cases[] = {
        {"mine.txt", "kept", false},
        {"loose.txt", "package loose", true},
    };
    for (const Case& c : cases) {
        const PackageResult<DiskFile> found = extractor_.GetFile(c.name, false);
        ASSERT_TRUE(testing::succeeded(found)) << c.name;
        EXPECT_EQ(found->path, sharedTemp_.folder() + c.name);
        EXPECT_EQ(testing::readFile(found->path), c.content) << c.name;
        EXPECT_EQ(found->written, c.written) << c.name;
        if (c.written) {
            EXPECT_EQ(modeOf(found->path), 0600u) << c.name;
        }
    }
    // Another user's file or link there is never used nor written through: the sticky bit
    // keeps a user from replacing it (the write fails), root replaces it with a file of its own.
    for (const char* name : {"theirs.txt", "linked.txt"}) {
        const PackageResult<DiskFile> found = extractor_.GetFile(name, false);
        // A failed GetFile is accepted. If it succeeds, the result must be a regular file owned by
        // this user that holds the package's text, with name[0] choosing which text.
        if (!testing::succeeded(found)) continue;
        struct stat status {};
        ASSERT_EQ(::lstat(found->path.c_str(), &status), 0) << name;
        EXPECT_TRUE(S_ISREG(status.st_mode)) << name;
        EXPECT_EQ(status.st_uid, ::geteuid()) << name;
        EXPECT_EQ(testing::readFile(found->path),
                  std::string("package ") + (name[0] == 't' ? "theirs" : "linked"))
            << name;
    }
    EXPECT_EQ(testing::readFile(root_ / "victim.txt"), "the user's own");

    // What is about to be loaded is written afresh, even over the user's own old copy.
    RecordingPluginLoader loader;
    // helper.dll is the user's own 0600 file, yet LoadPlugins writes the package's copy over it.
    package_.installer().LoadPlugins(loader);
    EXPECT_EQ(testing::readFile(sharedTemp_ / "helper.dll"), "support");
}

TEST_F(ExtractionSafetyTest, WrittenEntriesAreTheUsersAloneAndLibrariesMayRun) {
    open({testing::stored("notes.txt", "notes"), testing::stored("more.txt", "more"),
          testing::stored("C:\\Dev\\helper.dll", "support", EntryType::PluginSupportFile),
          testing::stored("C:\\Dev\\Probe.so", "ELF probe", EntryType::Plugin),
          testing::stored("C:\\Dev\\Other.so", "ELF other", EntryType::PluginAlternative)});
    RecordingPluginLoader loader;
    package_.installer().LoadPlugins(loader);
    // Both the Plugin and the PluginAlternative entries reach the loader, and each gets 0700 so it
    // can run. The support file and the plain entries get 0600.
    ASSERT_EQ(loader.loaded.size(), 2u);
    for (const auto& [name, path] : loader.loaded)
        EXPECT_EQ(modeOf(path), 0700u) << name;
    EXPECT_EQ(modeOf((extraction_ / "helper.dll").string()), 0600u);
    const PackageResult<DiskFile> notes = extractor_.GetFile("notes.txt", false);
    // Both values of GetFile's second argument give a 0600 file.
    const PackageResult<DiskFile> more = extractor_.GetFile("more.txt", true);
    ASSERT_TRUE(testing::succeeded(notes));
    ASSERT_TRUE(testing::succeeded(more));
    EXPECT_EQ(modeOf(notes->path), 0600u);
    EXPECT_EQ(modeOf(more->path), 0600u);
}

} // namespace
} // namespace tomelet
