// The unpacked folder of a standalone program: made once, private, complete or not at all,
// shared by every program with the same bundle, refused when it is not the user's own.

#include "standalone/StandaloneCache.h"

#include "platform/PrivateTempFolder.h"
#include "standalone/BundleReader.h"
#include "tests/standalone/CraftedBundle.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ScopedEnvironment.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

class StandaloneCacheTest : public ::testing::Test {
protected:
    StandaloneCacheTest() {
        program_ = folder_ / "Program";
        testing::writeCraftedBundle(
            program_,
            testing::bundleRecord(BundleProgramRecord, "lib/tomelet/tomelet", "player") +
                testing::bundleRecord(BundleFileRecord, "lib/big.so", std::string(1 << 20, 'b')) +
                std::string(1, BundleEndRecord));
    }

    // Everything in the folder, "." names included.
    static std::vector<std::string> namesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::TemporaryFolder folder_;
    fs::path program_;
    ScopedEnvironment cacheHome_{"XDG_CACHE_HOME", (folder_ / "cache").string()};
};

TEST_F(StandaloneCacheTest, TheFirstStartUnpacksAndLaterOnesReuse) {
    const fs::path cache = standaloneCacheFolder();
    EXPECT_EQ(cache, folder_ / "cache" / "tomelet" / "standalone");
    EXPECT_TRUE(isPrivateFolder(cache.string()));
    const BundleHeader header = *findBundle(program_);
    const fs::path unpacked = unpackedBundleFolder(program_, header, cache);
    EXPECT_EQ(unpacked, cache / header.digest);
    EXPECT_EQ(testing::readFile(unpacked / "lib/tomelet/tomelet"), "player");
    EXPECT_EQ(namesIn(cache), std::vector<std::string>{header.digest});

    // A later start, or another copy, uses the folder as it is: the bundle is not read again
    // (here it could not be: the copy is cut short).
    const fs::path copy = folder_ / "Copy";
    testing::writeFile(copy, testing::readFile(program_).substr(0, header.dataOffset + 20));
    testing::writeFile(unpacked / "lib/marker", "kept");
    EXPECT_EQ(unpackedBundleFolder(copy, header, cache), unpacked);
    EXPECT_EQ(testing::readFile(unpacked / "lib/marker"), "kept");
    EXPECT_EQ(namesIn(cache), std::vector<std::string>{header.digest});
}

TEST_F(StandaloneCacheTest, ADamagedProgramLeavesNothingBehind) {
    const BundleHeader header = *findBundle(program_);
    testing::writeFile(program_, testing::readFile(program_).substr(0, header.dataOffset + 40) +
                                     std::string(header.compressedSize, 'x'));
    const fs::path cache = standaloneCacheFolder();
    EXPECT_THROW(unpackedBundleFolder(program_, header, cache), BundleError);
    EXPECT_TRUE(namesIn(cache).empty());
}

TEST_F(StandaloneCacheTest, FoldersOfAnotherUserAreRefused) {
    const std::optional<testing::OtherUser> other = testing::otherUser();
    if (!other) GTEST_SKIP() << "needs root to make another user's folders";
    const BundleHeader header = *findBundle(program_);
    const fs::path cache = folder_ / "cache" / "tomelet" / "standalone";

    // The cache folder itself, and the bundle's folder in it, each taken by the other user
    // or left open to everybody.
    const struct {
        const char* name;
        fs::path taken;
        uid_t owner;
        mode_t mode;
    } cases[] = {
        {"cache folder of another user", cache, other->uid, 0700},
        {"cache folder open to all", cache, ::geteuid(), 0777},
        {"bundle folder of another user", cache / header.digest, other->uid, 0700},
        {"bundle folder open to all", cache / header.digest, ::geteuid(), 0755},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::remove_all(folder_ / "cache");
        fs::create_directories(cache);
        ::chmod(cache.c_str(), 0700);
        fs::create_directories(testCase.taken);
        testing::writeFile(testCase.taken / "planted", "planted");
        ASSERT_EQ(::chown(testCase.taken.c_str(), testCase.owner, other->gid), 0);
        ASSERT_EQ(::chmod(testCase.taken.c_str(), testCase.mode), 0);
        try {
            unpackedBundleFolder(program_, header, standaloneCacheFolder());
            ADD_FAILURE() << "used";
        } catch (const BundleError& failure) {
            EXPECT_NE(std::string(failure.what()).find("is not a private folder of this user"),
                      std::string::npos)
                << failure.what();
        }
    }
}

// A disk that fills up while unpacking: the start fails with the reason and leaves neither the
// bundle's folder nor its half-written files. The file size limit stands in for the full disk,
// in a child process, which alone hears of it.
TEST_F(StandaloneCacheTest, AFullDiskLeavesNothingHalfUnpacked) {
    const BundleHeader header = *findBundle(program_);
    const fs::path cache = standaloneCacheFolder();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            unpackedBundleFolder(program_, header, cache);
        } catch (const BundleError& failure) {
            const bool told =
                std::string(failure.what()).find("File too large") != std::string::npos;
            ::_exit(told ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: unpacked anyway, 2: another reason";
    EXPECT_TRUE(namesIn(cache).empty());
    // With room again the next start unpacks it.
    EXPECT_EQ(testing::readFile(unpackedBundleFolder(program_, header, cache) / "lib/big.so"),
              std::string(1 << 20, 'b'));
}

} // namespace
} // namespace tomelet
