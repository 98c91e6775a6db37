/*
 * Checks chooseProgramModule, which picks the path a program loads a named module from and leaves
 * refusal text when it declines. The fixture makes a build tree, an installed folder and an
 * unrelated folder under one temporary folder. Each test places copies of the module, sets modes
 * or owners, and checks which path comes back.
 */
#include "platform/ProgramModules.h"

#include "tests/support/OtherUser.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

// The device and inode numbers from stat stand for the build tree the player is told it belongs
// to.
FolderIdentity identityOf(const fs::path& folder) {
    struct stat status {};
    ::stat(folder.c_str(), &status);
    return {status.st_dev, status.st_ino};
}

// A build tree (its programs and modules in bin/), an installed folder, and a folder elsewhere
// where a packed publication was copied, each maybe holding the module.
class ProgramModulesTest : public ::testing::Test {
protected:
    ProgramModulesTest() {
        fs::create_directories(buildTree_ / "bin");
        fs::create_directories(installed_);
        fs::create_directories(elsewhere_);
    }

    // Clears the refusal first so that each call's text stands alone, then asks for
    // libtomelet-media.so with the fixture's installed folder.
    std::string choose(const fs::path& program, std::optional<FolderIdentity> tree) {
        refusal_.clear();
        return chooseProgramModule("libtomelet-media.so", program, tree, installed_, refusal_);
    }

    testing::TemporaryFolder folder_;
    const fs::path buildTree_ = folder_ / "build";
    const fs::path installed_ = folder_ / "installed";
    const fs::path elsewhere_ = folder_ / "downloads";
    std::string refusal_;
};

TEST_F(ProgramModulesTest, TheBuildsModulesOnlyForItsOwnProgramsNeverThoseBesideAPublication) {
    struct Case {
        const char* program; // "build" (a program in the build tree) or "elsewhere"
        bool identified;     // the player knows its build tree
        std::vector<const char*> present;
        const char* chosen;
    };
    // The build tree's copy is chosen only for a program inside that tree whose identity is given.
    // Otherwise the installed path is returned, even when no file is there, and a copy beside a
    // program elsewhere is never taken.
    const std::vector<Case> cases = {
        {"build", true, {"build", "installed", "elsewhere"}, "build"},
        {"build", true, {"installed"}, "installed"},
        {"elsewhere", true, {"build", "installed", "elsewhere"}, "installed"},
        {"build", false, {"build", "installed"}, "installed"},
        // Nowhere: loading the installed path fails with the loader's own reason.
        {"elsewhere", true, {"build", "elsewhere"}, "installed"},
    };
    const std::map<std::string, fs::path> folders = {
        {"build", buildTree_ / "bin"}, {"installed", installed_}, {"elsewhere", elsewhere_}};
    // Every copy is removed before each case, so only the places listed in the case hold the
    // module.
    for (const Case& c : cases) {
        for (const auto& [place, folder] : folders)
            fs::remove(folder / "libtomelet-media.so");
        for (const char* place : c.present)
            testing::writeFile(folders.at(place) / "libtomelet-media.so", place);
        const fs::path program =
            std::string(c.program) == "build" ? buildTree_ / "demo" / "Demo" : elsewhere_ / "Demo";
        const std::optional<FolderIdentity> tree =
            c.identified ? std::optional(identityOf(buildTree_)) : std::nullopt;
        EXPECT_EQ(choose(program, tree), (folders.at(c.chosen) / "libtomelet-media.so").string())
            << c.program << " " << c.chosen;
        EXPECT_EQ(refusal_, "");
    }
}

// The player unpacked under another prefix finds its modules beside itself; a publication
// named like the player, or lying elsewhere, does not.
TEST_F(ProgramModulesTest, ThePlayerInstalledUnderAnotherPrefixUsesItsOwnFolder) {
    // A player named tomelet in a usr/lib/tomelet folder gets the copy beside it. Another program
    // in that folder, or a program named tomelet in an unrelated folder, gets the installed path
    // instead.
    const fs::path relocated = folder_ / "root" / "usr" / "lib" / "tomelet";
    fs::create_directories(relocated);
    testing::writeFile(relocated / "libtomelet-media.so", "relocated");
    const fs::path installedModule = installed_ / "libtomelet-media.so";
    EXPECT_EQ(choose(relocated / "tomelet", std::nullopt),
              (relocated / "libtomelet-media.so").string());
    EXPECT_EQ(choose(relocated / "Demo", std::nullopt), installedModule.string());
    fs::create_directories(elsewhere_ / "tomelet");
    testing::writeFile(elsewhere_ / "tomelet" / "libtomelet-media.so", "planted");
    EXPECT_EQ(choose(elsewhere_ / "tomelet" / "tomelet", std::nullopt), installedModule.string());
}

// Mode 0644 in a 0755 folder is accepted. A group-writable file, a folder anyone may write, or a
// file owned by another user each give empty text, and the first refusal names the module's path.
// The last step runs only when a second user is available.
TEST_F(ProgramModulesTest, AModuleAnotherUserCouldChangeIsNeverChosen) {
    const fs::path module = installed_ / "libtomelet-media.so";
    testing::writeFile(module, "module");
    ::chmod(module.c_str(), 0644);
    ::chmod(installed_.c_str(), 0755);
    ASSERT_EQ(choose(elsewhere_ / "Demo", std::nullopt), module.string());

    ::chmod(module.c_str(), 0664);
    EXPECT_EQ(choose(elsewhere_ / "Demo", std::nullopt), "");
    EXPECT_NE(refusal_.find(module.string()), std::string::npos) << refusal_;

    ::chmod(module.c_str(), 0644);
    ::chmod(installed_.c_str(), 0777);
    EXPECT_EQ(choose(elsewhere_ / "Demo", std::nullopt), "");
    ::chmod(installed_.c_str(), 0755);

    if (const std::optional<testing::OtherUser> other = testing::otherUser()) {
        ASSERT_EQ(::chown(module.c_str(), other->uid, other->gid), 0);
        EXPECT_EQ(choose(elsewhere_ / "Demo", std::nullopt), "");
    }
}

} // namespace
} // namespace tomelet
