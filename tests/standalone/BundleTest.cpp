// The bundle of a standalone program: what the packer writes the launcher unpacks, and what
// was damaged, cut short or made to leave its folder is refused before anything is used.

#include "standalone/BundleReader.h"
#include "standalone/BundleWriter.h"
#include "tests/standalone/CraftedBundle.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

class BundleTest : public ::testing::Test {
protected:
    // The program with a bundle of three files, and a package after it.
    fs::path writeProgram() {
        testing::writeFile(folder_ / "sources" / "player", "#!player" + std::string(70000, 'p'));
        testing::writeFile(folder_ / "sources" / "libQt.so", std::string(300000, 'q'));
        testing::writeFile(folder_ / "sources" / "empty", "");
        const fs::path program = folder_ / "Program";
        fs::copy_file("/bin/true", program);
        appendBundle(program, {{folder_ / "sources" / "player", "lib/tomelet/tomelet", true},
                               {folder_ / "sources" / "libQt.so", "lib/libQt.so", false},
                               {folder_ / "sources" / "empty", "fonts/conf.d/empty", false}});
        std::ofstream(program, std::ios::app) << "PACKAGE#n%B&e)";
        return program;
    }

    static int modeOf(const fs::path& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? int(status.st_mode & 07777) : -1;
    }

    testing::TemporaryFolder folder_;
};

TEST_F(BundleTest, WhatIsPackedUnpacksAsItWas) {
    const fs::path program = writeProgram();
    const std::optional<BundleHeader> header = findBundle(program);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->dataOffset, fs::file_size("/bin/true") + BundleHeaderSize);
    EXPECT_EQ(header->digest.size(), 64U);

    fs::create_directory(folder_ / "out");
    unpackBundle(program, *header, folder_ / "out");
    EXPECT_EQ(testing::readFile(folder_ / "out" / "lib/tomelet/tomelet"),
              testing::readFile(folder_ / "sources" / "player"));
    EXPECT_EQ(testing::readFile(folder_ / "out" / "lib/libQt.so"), std::string(300000, 'q'));
    EXPECT_EQ(testing::readFile(folder_ / "out" / "fonts/conf.d/empty"), "");
    // Only the user may read them; only programs run.
    EXPECT_EQ(modeOf(folder_ / "out" / "lib/tomelet/tomelet"), 0700);
    EXPECT_EQ(modeOf(folder_ / "out" / "lib/libQt.so"), 0600);
    EXPECT_EQ(modeOf(folder_ / "out" / "lib"), 0700);

    // The same files make the same digest: copies and other publications share the folder.
    fs::copy_file("/bin/true", folder_ / "Again");
    appendBundle(folder_ / "Again", {{folder_ / "sources" / "player", "lib/tomelet/tomelet", true},
                                     {folder_ / "sources" / "libQt.so", "lib/libQt.so", false},
                                     {folder_ / "sources" / "empty", "fonts/conf.d/empty", false}});
    EXPECT_EQ(findBundle(folder_ / "Again")->digest, header->digest);
}

TEST_F(BundleTest, APlainProgramCarriesNone) {
    fs::copy_file("/bin/true", folder_ / "Plain");
    std::ofstream(folder_ / "Plain", std::ios::app) << "PACKAGE#n%B&e)";
    EXPECT_FALSE(findBundle(folder_ / "Plain").has_value());
    EXPECT_FALSE(findBundle("/bin/true").has_value());
    testing::writeFile(folder_ / "text", "#!/bin/sh\n");
    EXPECT_THROW(findBundle(folder_ / "text"), BundleError);
}

// Every kind of damage ends in BundleError with a sentence, at the header or while unpacking.
TEST_F(BundleTest, DamagedOrCutProgramsAreRefused) {
    const fs::path program = writeProgram();
    const std::string good = testing::readFile(program);
    const std::size_t header = fs::file_size("/bin/true");
    const std::size_t data = header + BundleHeaderSize;
    const std::uint64_t compressed = findBundle(program)->compressedSize;
    const auto changed = [&](std::size_t at, const std::string& bytes) {
        std::string damaged = good;
        damaged.replace(at, bytes.size(), bytes);
        return damaged;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut in the header", good.substr(0, header + 40)},
        {"cut in the archive", good.substr(0, data + compressed / 2)},
        {"a compressed byte changed", changed(data + compressed / 2, "\x5a\xa5\x5a")},
        {"the digest changed", changed(header + 32, "0000")},
        {"the digest no digest", changed(header + 32, "../..")},
        {"the unpacked size smaller", changed(header + 24, testing::littleEndian64(1000))},
        {"the unpacked size larger", changed(header + 24, testing::littleEndian64(1 << 30))},
        {"the compressed size past the end",
         changed(header + 16, testing::littleEndian64(1ULL << 40))},
        {"the compressed size shorter",
         changed(header + 16, testing::littleEndian64(compressed - 9))},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const fs::path damaged = folder_ / "Damaged";
        testing::writeFile(damaged, testCase.bytes);
        const fs::path out = folder_ / "damaged-out";
        fs::remove_all(out);
        fs::create_directory(out);
        try {
            const std::optional<BundleHeader> found = findBundle(damaged);
            ASSERT_TRUE(found.has_value());
            unpackBundle(damaged, *found, out);
            ADD_FAILURE() << "unpacked";
        } catch (const BundleError& failure) {
            EXPECT_GT(std::string(failure.what()).size(), 10U);
        }
    }
}

// A crafted archive cannot write outside the folder it is unpacked into, nor over a file it
// wrote, nor hold what its end record does not close.
TEST_F(BundleTest, CraftedArchivesStayInsideTheirFolder) {
    const std::string file = testing::bundleRecord('F', "lib/ok", "fine");
    const std::string end(1, BundleEndRecord);
    const struct {
        const char* name;
        std::string archive;
    } cases[] = {
        {"parent", file + testing::bundleRecord('F', "../escaped", "x") + end},
        {"deep parent", file + testing::bundleRecord('F', "lib/../../escaped", "x") + end},
        {"absolute", file + testing::bundleRecord('F', "/tmp/escaped", "x") + end},
        {"empty part", file + testing::bundleRecord('F', "lib//x", "x") + end},
        {"dot", file + testing::bundleRecord('F', "./x", "x") + end},
        {"empty name", file + testing::bundleRecord('F', "", "x") + end},
        {"twice", file + file + end},
        {"unknown kind", file + testing::bundleRecord('L', "lib/link", "/etc/passwd") + end},
        {"no end", file},
        {"more after the end", file + end + "more"},
        {"data past the end", file.substr(0, file.size() - 2)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const fs::path program = folder_ / "Crafted";
        testing::writeCraftedBundle(program, testCase.archive);
        const fs::path out = folder_ / "inside" / "out";
        fs::remove_all(folder_ / "inside");
        fs::create_directories(out);
        const std::optional<BundleHeader> header = findBundle(program);
        ASSERT_TRUE(header.has_value());
        EXPECT_THROW(unpackBundle(program, *header, out), BundleError);
        EXPECT_FALSE(fs::exists(folder_ / "inside" / "escaped"));
        EXPECT_FALSE(fs::exists(folder_ / "escaped"));
    }
    // The packer refuses such names too.
    testing::writeFile(folder_ / "source", "x");
    fs::copy_file("/bin/true", folder_ / "Refused");
    for (const char* name : {"../x", "/x", "a//b", "a/./b", ""})
        EXPECT_THROW(appendBundle(folder_ / "Refused", {{folder_ / "source", name, false}}),
                     BundleError)
            << name;
}

} // namespace
} // namespace tomelet
