#include "tools/PackageUnpacker.h"

#include "BuildFolders.h"
#include "tests/package/PackageFixture.h"
#include "tests/tools/ToolsFixture.h"
#include "tools/PackError.h"
#include "tools/Packer.h"

#include <gtest/gtest.h>
#include <map>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

// Every regular file under `folder` but the manifest written beside them, by its
// "/"-separated relative path, with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (item.is_regular_file() && item.path() != folder / "package.manifest")
            files[item.path().lexically_relative(folder).generic_string()] = readFile(item.path());
    return files;
}

std::string extractionFailure(const fs::path& package, const fs::path& folder) {
    try {
        extractPackage(package, folder);
    } catch (const PackError& error) {
        return error.what();
    }
    ADD_FAILURE() << "extracted without an error";
    return {};
}

class PackageUnpackerTest : public ::testing::Test {
protected:
    fs::path publication() const { return temporary_ / "publication"; }
    fs::path package() const { return temporary_ / "out.pkg"; }
    fs::path target() const { return temporary_ / "extracted"; }

    TemporaryFolder temporary_;
};

TEST_F(PackageUnpackerTest, PackedFolderComesBackByteForByte) {
    const std::map<std::string, std::string> files = {
        {"RUNTIME.PUB", "TITLE=Round trip\r\nNEWPAGE=One\r\n"},
        {"logo.png", testing::pictures::png(16, 8, 6)},
        {"pics/deep/notes.txt", std::string(70000, 'n') + "end"},
        {"empty.dat", ""},
    };
    for (const auto& [name, bytes] : files)
        writeFile(publication() / name, bytes);
    const fs::path player = temporary_ / "player";
    writeFile(player, std::string(4096, '\x7f') + "ELF-like prefix");

    for (const bool bare : {true, false}) {
        SCOPED_TRACE(bare ? "bare package" : "player executable");
        PackRequest request;
        request.folder = publication();
        request.output = package();
        if (!bare) request.player = player;
        const PackResult packed = packPublication(request);

        const PackageContents contents = readPackageContents(package());
        EXPECT_EQ(contents.fileSize, fs::file_size(package()));
        ASSERT_EQ(contents.entries.size(), packed.entries.size());
        for (std::size_t index = 0; index < contents.entries.size(); ++index) {
            EXPECT_EQ(contents.entries[index].directoryName, packed.entries[index].directoryName);
            EXPECT_EQ(contents.entries[index].storedSize, packed.entries[index].storedSize);
        }

        const fs::path folder = target() / (bare ? "bare" : "player");
        const std::vector<ExtractedEntry> written = extractPackage(package(), folder);
        EXPECT_EQ(written.size(), files.size());
        EXPECT_EQ(filesUnder(folder), files);
    }
}

TEST_F(PackageUnpackerTest, EmbeddedAndDriveNamesExtractByTheirFileName) {
    testing::writePackage(package(), {testing::compressed("embedded:\\\\\\logo.png", "picture"),
                                      testing::stored("C:\\Work\\Demo\\pics\\photo.jpg", "photo"),
                                      testing::stored("pics\\sub\\page.htm", "page"),
                                      testing::compressed(":short.txt", "short")});
    extractPackage(package(), target());
    const std::map<std::string, std::string> expected = {{"logo.png", "picture"},
                                                         {"photo.jpg", "photo"},
                                                         {"pics/sub/page.htm", "page"},
                                                         {"short.txt", "short"}};
    EXPECT_EQ(filesUnder(target()), expected);
}

TEST_F(PackageUnpackerTest, ExtractedFolderPacksIntoTheSamePackageAgain) {
    // The demo: a tray publication, pictures with their sizes, a name with a drive letter
    // that is stored uncompressed.
    PackRequest request;
    request.folder = fs::path(TOMELET_SOURCE_DIR) / "examples" / "demo";
    request.output = package();
    packPublication(request);
    extractPackage(package(), target());
    EXPECT_TRUE(fs::exists(target() / "package.manifest"));

    PackRequest again;
    again.folder = target();
    again.output = temporary_ / "again.pkg";
    packPublication(again);
    EXPECT_EQ(readPackageContents(again.output).directory,
              readPackageContents(package()).directory);
    EXPECT_EQ(readFile(again.output), readFile(package()));
}

struct HostileName {
    const char* name;
    const char* reason;
};

class HostileNameTest : public PackageUnpackerTest,
                        public ::testing::WithParamInterface<HostileName> {};

TEST_P(HostileNameTest, IsRefusedAndNothingIsWritten) {
    // A harmless entry first: it must not be written either.
    testing::writePackage(package(), {testing::stored("first.txt", "first"),
                                      testing::stored(GetParam().name, "escaped")});
    const std::string failure = extractionFailure(package(), target());
    EXPECT_NE(failure.find(GetParam().reason), std::string::npos) << failure;
    EXPECT_TRUE(filesUnder(target()).empty());
    EXPECT_FALSE(fs::exists("/etc/escaped.txt"));
    EXPECT_FALSE(fs::exists(temporary_ / "escaped.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileNameTest,
    ::testing::Values(HostileName{"..\\escaped.txt", "a \"..\" in its name"},
                      HostileName{"pics/../../escaped.txt", "a \"..\" in its name"},
                      HostileName{"embedded:\\\\\\..\\escaped.txt", "a \"..\" in its name"},
                      HostileName{"C:\\..\\..\\escaped.txt", "a \"..\" in its name"},
                      HostileName{"/etc/escaped.txt", "an absolute name"},
                      HostileName{"\\etc\\escaped.txt", "an absolute name"},
                      HostileName{"\\\\server\\share\\escaped.txt", "an absolute name"},
                      HostileName{"line\nbreak.txt", "control characters"},
                      HostileName{"pics\\", "names no file"},
                      HostileName{"embedded:\\\\\\", "names no file"},
                      HostileName{"first.txt", "two entries would both be written to first.txt"},
                      HostileName{"say \"hi\".txt", "no file name holds a double quote"},
                      HostileName{"package.manifest",
                                  "would take the place of the package.manifest"}));

TEST_F(PackageUnpackerTest, EntryPastTheEndOfTheFileIsRefusedBeforeAnythingIsWritten) {
    const std::string data = "good bytes";
    LibRec good;
    good.directoryName = good.currentName = "good.txt";
    good.storedSize = static_cast<std::int32_t>(data.size());
    LibRec oversized = good;
    oversized.directoryName = oversized.currentName = "huge.bin";
    oversized.storedSize = 1 << 30;
    const testing::PackageParts parts =
        testing::PackageParts::around(data, encodeDirectory({}, {good, oversized}));
    writeFile(package(), parts.bytes());

    const std::string failure = extractionFailure(package(), target());
    EXPECT_NE(failure.find("\"huge.bin\" claims 1073741824 bytes at offset 0, past the end of the "
                           "package file"),
              std::string::npos)
        << failure;
    EXPECT_TRUE(filesUnder(target()).empty());
}

TEST_F(PackageUnpackerTest, DamagedDataLeavesNoFileBehind) {
    const std::vector<LibRec> written = testing::writePackage(
        package(), {testing::compressed("packed.txt", std::string(9000, 'x'))});
    std::string bytes = readFile(package());
    bytes[static_cast<std::size_t>(written[0].offset) + 4] ^= 0x55;
    writeFile(package(), bytes);

    const std::string failure = extractionFailure(package(), target());
    EXPECT_NE(failure.find("the entry \"packed.txt\" is damaged"), std::string::npos) << failure;
    EXPECT_FALSE(fs::exists(target() / "packed.txt"));
}

TEST_F(PackageUnpackerTest, ExistingFilesAndLinksOutOfTheFolderAreNeverFollowed) {
    testing::writePackage(package(), {testing::stored("keep.txt", "new"),
                                      testing::stored("out\\escaped.txt", "escaped")});
    fs::create_directories(target());
    writeFile(target() / "keep.txt", "old");
    EXPECT_NE(extractionFailure(package(), target()).find("keep.txt exists already"),
              std::string::npos);
    EXPECT_EQ(readFile(target() / "keep.txt"), "old");

    fs::remove(target() / "keep.txt");
    fs::create_directories(temporary_ / "elsewhere");
    fs::create_directory_symlink(temporary_ / "elsewhere", target() / "out");
    EXPECT_NE(extractionFailure(package(), target()).find("which a link leads outside"),
              std::string::npos);
    EXPECT_TRUE(fs::is_empty(temporary_ / "elsewhere"));
    EXPECT_FALSE(fs::exists(target() / "keep.txt"));
}

TEST_F(PackageUnpackerTest, FileThatIsNoPackageSaysSo) {
    writeFile(package(), "just some text");
    EXPECT_NE(extractionFailure(package(), target())
                  .find("is not a readable package: marker not "
                        "found"),
              std::string::npos);
    EXPECT_THROW(readPackageContents(temporary_ / "missing.pkg"), PackError);
}

} // namespace
} // namespace tomelet
