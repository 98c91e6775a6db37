/*
 * Checks how the reader finds entries by name in a package written in SetUp. The entry names
 * differ by case, slash style, folder prefix and shared file names. A small read helper turns each
 * lookup into the entry text or a tag for not found or unreadable. The tests cover exact lookup,
 * hiding of the publication text once it is marked loaded, short-name resolution, and how a
 * written entry becomes known by its disk path while keeping its directory name.
 */
#include "package/Package.h"
#include "tests/package/PackageFixture.h"

namespace tomelet {
namespace {

using testing::TemporaryFolder;

class PackageLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // click.wav and sounds\click.wav share a file name, which the short-name cases depend on.
        testing::writePackage(path_, {
                                         testing::stored("RUNTIME.PUB", "[Publication]"),
                                         testing::stored("C:\\Authoring\\Pics\\Logo.png", "logo"),
                                         testing::stored("embedded:\\\\\\flash.ocx", "ocx"),
                                         testing::stored(":Short.txt", "colon"),
                                         testing::stored("sounds\\click.wav", "click"),
                                         testing::stored("click.wav", "plain click"),
                                         testing::stored("\xC4rger.txt", "umlaut"),
                                     });
        ASSERT_TRUE(testing::succeeded(package_.OpenPackage(path_)));
    }

    std::string read(std::string_view name) {
        const PackageResult<std::string> data = reader_.ReadEntryToMemory(name);
        // Not found and other failures map to different tags so that a case can tell them apart.
        if (data.failedWith(PackageErrorKind::NotFound)) return "<none>";
        return data ? data.value() : "<unreadable>";
    }

    TemporaryFolder folder_;
    // This is declared after folder_ so that the folder exists when the path is built from it;
    // reader_ likewise follows package_.
    std::filesystem::path path_ = folder_ / "lookup.pkg";
    Package package_;
    PackageReader& reader_ = package_.reader();
};

TEST_F(PackageLookupTest, NamesCompareWithoutCaseAndSlashesStandForBackslashes) {
    // Case and slash style do not matter, but the full name does, so a bare file name, a trailing
    // space and the empty name all miss.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"C:\\Authoring\\Pics\\Logo.png", "logo"},
        {"c:\\authoring\\pics\\LOGO.PNG", "logo"},
        {"C:/Authoring/Pics/Logo.png", "logo"},
        {"c:/AUTHORING\\pics/logo.png", "logo"},
        {"embedded:\\\\\\FLASH.OCX", "ocx"},
        {"embedded:///flash.ocx", "ocx"},
        {"sounds/click.wav", "click"},
        {"\xE4rger.txt", "umlaut"},
        {"Logo.png", "<none>"},
        {"C:\\Authoring\\Pics\\Logo.png ", "<none>"},
        {"", "<none>"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(read(name), expected) << name;
}

TEST_F(PackageLookupTest, ThePublicationTextIsHiddenOnceLoaded) {
    EXPECT_EQ(read("runtime.pub"), "[Publication]");
    // After this, every lookup of the publication text misses, whether by file name, directory
    // name, raw read or extraction, while other entries stay readable.
    reader_.markPublicationTextLoaded();
    EXPECT_EQ(reader_.FindEntry("RUNTIME.PUB"), nullptr);
    EXPECT_EQ(reader_.FindEntryByDirectoryName("Runtime.Pub"), nullptr);
    EXPECT_EQ(read("RUNTIME.PUB"), "<none>");
    char buffer[4];
    EXPECT_TRUE(testing::failedWith(reader_.ReadEntryRaw("RUNTIME.PUB", 0, buffer, 4),
                                    PackageErrorKind::NotFound));
    EXPECT_TRUE(testing::failedWith(package_.extractor().GetFile("RUNTIME.PUB", true),
                                    PackageErrorKind::NotFound));
    EXPECT_EQ(read("click.wav"), "plain click");
}

TEST_F(PackageLookupTest, ShortNamesResolveToTheFirstEntryWithThatFileName) {
    // A name with no matching entry comes back unchanged.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"logo.png", "C:\\Authoring\\Pics\\Logo.png"},
        {"Flash.ocx", "embedded:\\\\\\flash.ocx"},
        {"short.txt", ":Short.txt"},
        // The later stored entry comes first; the exact name itself does not stop the walk.
        {"CLICK.WAV", "click.wav"},
        {"click.wav", "sounds\\click.wav"},
        {"missing.png", "missing.png"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(reader_.ResolveShortName(name), expected) << name;
}

TEST_F(PackageLookupTest, AWrittenEntryIsFoundByItsFilePathAndItsDirectoryName) {
    TemporaryFolder extraction;
    // Bit 8 with a folder sends extraction to that folder.
    package_.extractor().chooseExtractionFolder(8, extraction.path().string());
    const PackageResult<DiskFile> found =
        package_.extractor().GetFile("C:\\Authoring\\Pics\\Logo.png", false);
    ASSERT_TRUE(testing::succeeded(found));
    EXPECT_TRUE(found->written);
    EXPECT_EQ(found->path, extraction.folder() + "Logo.png");
    // Once written, the entry answers to its disk path and no longer to its packaged name. The
    // directory-name lookup still finds it and reports the path as its current name.
    EXPECT_EQ(reader_.FindEntry(found->path)->directoryName, "C:\\Authoring\\Pics\\Logo.png");
    EXPECT_EQ(reader_.FindEntry("C:\\Authoring\\Pics\\Logo.png"), nullptr);
    EXPECT_EQ(reader_.FindEntryByDirectoryName("c:/authoring/pics/logo.png")->currentName,
              found->path);
    // The package is closed here while the local extraction folder still exists.
    package_.ClosePackage(true);
}

} // namespace
} // namespace tomelet
