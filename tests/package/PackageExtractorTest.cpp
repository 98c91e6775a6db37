/*
 * Tests how packaged entries become files on disk and where those files are put. Each fixture test
 * opens a package built from the listed entries. It then drives the extractor's GetFile,
 * WriteEntryToFile and ExtractEntryAs and the reader's lookups, checking the DiskFile path, its
 * written flag and the entry's extracted flag. Temp names come from a packed DOS date and time
 * plus a bias and a running index, and they skip names already present. Real names reuse a file
 * already in the extraction folder instead of overwriting it. Other cases cover disk search beside
 * the package, embedded-name mapping in a test run and the option bits that choose the extraction
 * folder.
 */
#include "messages/Messages.h"
#include "package/ExtractionFolder.h"
#include "package/ExtractionTempName.h"
#include "package/Package.h"
#include "platform/Paths.h"
#include "tests/package/ExtractionFixture.h"
#include "tests/support/ScopedEnvironment.h"

namespace tomelet {
namespace {

using PackageExtractorTest = testing::ExtractionFixture;
using testing::exists;
using testing::TemporaryFolder;

// The stamp uses the DOS layout: year minus 1980 in the top seven bits, then month counted from 1,
// day, hour, minute and halved seconds. For 2024-03-05 13:45:31 that is 44<<25 + 3<<21 + 5<<16 +
// 13<<11 + 45<<5 + 15 = 0x58656DAF, with the odd second dropped. The bias is 0x9400B8BC -
// 0x58656DAF = 0x3B9B4B0D, and the index adds on top (index 3 ends in BF). The sum wraps at 32
// bits, so 0xFFFFFFFF gives 0x3B9B4B0C, and an empty extension leaves no dot.
TEST(ExtractionTempNameTest, TempNamesAreEightHexDigitsOfTheDosStampPlusTheBias) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    // tm_mon counts from 0, so 2 is March, which the stamp stores as 3.
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 13;
    local.tm_min = 45;
    local.tm_sec = 31;
    EXPECT_EQ(packedDosDateTime(local), 0x58656DAFu);
    EXPECT_EQ(tempFileName(0x58656DAF, 0, "$$$"), "9400B8BC.$$$");
    EXPECT_EQ(tempFileName(0x58656DAF, 3, "ttf"), "9400B8BF.ttf");
    EXPECT_EQ(tempFileName(0xFFFFFFFF, 0, ""), "3B9B4B0C");
}

TEST_F(PackageExtractorTest, TempNamesSkipEveryNameAlreadyTaken) {
    open({testing::compressed("C:\\Authoring\\logo.png", "picture")});
    LibRec& entry = *reader_.FindEntry("C:\\Authoring\\logo.png");
    std::optional<PackageResult<DiskFile>> first;
    std::optional<PackageResult<DiskFile>> second;
    // The stamp passed to the body and returned from it is the one the expected names are built
    // from. The folder is emptied first so that only the planted index-0 name is taken when the
    // writes run.
    const std::uint32_t stamp = underOneStamp([&](std::uint32_t stamp) {
        for (const auto& name : testing::folderContents(extraction_.path()))
            std::filesystem::remove(extraction_ / name);
        // Taking index 0 forces the first write onto index 1.
        testing::writeFile(extraction_ / tempFileName(stamp, 0, "png"), "someone else's");
        first = extractor_.WriteEntryToFile(entry, true);
        // A second temp write of the same entry gets a fresh name at index 2, and the name still
        // ends in png although a different extension argument is passed.
        second = extractor_.WriteEntryToFile(entry, true, ".p.n.g");
    });
    ASSERT_TRUE(testing::succeeded(*first));
    ASSERT_TRUE(testing::succeeded(*second));
    EXPECT_TRUE((*first)->written);
    EXPECT_EQ((*first)->path, extraction_.folder() + tempFileName(stamp, 1, "png"));
    EXPECT_EQ((*second)->path, extraction_.folder() + tempFileName(stamp, 2, "png"));
    // The file that held the taken name is left as it was.
    EXPECT_EQ(testing::readFile(extraction_ / tempFileName(stamp, 0, "png")), "someone else's");
    EXPECT_EQ(testing::readFile((*first)->path), "picture");
    EXPECT_EQ(testing::readFile((*second)->path), "picture");
    EXPECT_TRUE(entry.extracted);
}

TEST_F(PackageExtractorTest, WithoutATempNameAnExistingFileIsUsedAsItIs) {
    open({testing::stored("C:\\Authoring\\Readme.TXT", "new text")});
    // The existing file differs from the entry name only in case.
    testing::writeFile(extraction_ / "readme.txt", "old text");
    LibRec& entry = *reader_.FindEntry("C:\\Authoring\\Readme.TXT");
    const PackageResult<DiskFile> kept = extractor_.WriteEntryToFile(entry, false);
    ASSERT_TRUE(testing::succeeded(kept));
    // The lookup ignores case, so the existing file is handed back unchanged under its own
    // spelling. Because nothing was written, the entry is not marked extracted.
    EXPECT_FALSE(kept->written);
    EXPECT_EQ(kept->path, extraction_.folder() + "readme.txt");
    EXPECT_EQ(testing::readFile(kept->path), "old text");
    EXPECT_FALSE(entry.extracted);

    // Once the file is gone, the same call writes the entry, now under the entry's own spelling.
    std::filesystem::remove(extraction_ / "readme.txt");
    const PackageResult<DiskFile> written = extractor_.WriteEntryToFile(entry, false);
    ASSERT_TRUE(testing::succeeded(written));
    EXPECT_TRUE(written->written);
    EXPECT_EQ(written->path, extraction_.folder() + "Readme.TXT");
    EXPECT_EQ(testing::readFile(written->path), "new text");
}

TEST_F(PackageExtractorTest, AnEmptyEntryGivesAnEmptyFileAndAnEmptyStream) {
    open({testing::stored("empty.dat", "")});
    const LibRec& entry = *reader_.FindEntry("empty.dat");
    // Both the unpacked and the stored sizes are zero, so every read path below sees no bytes.
    ASSERT_EQ(entry.size, 0);
    ASSERT_EQ(entry.storedSize, 0);
    char byte;
    const PackageResult<std::unique_ptr<InputStream>> stream = reader_.openEntry(entry);
    ASSERT_TRUE(testing::succeeded(stream));
    EXPECT_EQ(stream.value()->read(&byte, 1), 0u);
    const PackageResult<std::string> data = reader_.ReadEntryToMemory("empty.dat");
    ASSERT_TRUE(testing::succeeded(data));
    EXPECT_EQ(data.value(), "");
    const PackageResult<DiskFile> found = extractor_.GetFile("empty.dat", true);
    ASSERT_TRUE(testing::succeeded(found));
    EXPECT_TRUE(found->written);
    // This entry's temp name takes the $$$ extension rather than its own dat.
    EXPECT_TRUE(found->path.ends_with(".$$$"));
    EXPECT_TRUE(exists(found->path));
    EXPECT_EQ(std::filesystem::file_size(found->path), 0u);
}

TEST_F(PackageExtractorTest, GetFileWritesAnEntryOnceAndReusesItsFile) {
    open({testing::compressed("embedded:\\\\\\movie.avi", "frames")});
    // The lookup ignores case and drops the embedded prefix, so the file is written under the bare
    // name movie.avi.
    const PackageResult<DiskFile> first = extractor_.GetFile("EMBEDDED:\\\\\\MOVIE.AVI", false);
    ASSERT_TRUE(testing::succeeded(first));
    EXPECT_TRUE(first->written);
    EXPECT_EQ(first->path, extraction_.folder() + "movie.avi");
    EXPECT_EQ(testing::readFile(first->path), "frames");
    // Overwriting the file shows whether a later call extracts the entry again.
    testing::writeFile(first->path, "changed since");
    const PackageResult<DiskFile> again = extractor_.GetFile("embedded:\\\\\\movie.avi", true);
    ASSERT_TRUE(testing::succeeded(again));
    // The second call asks for a temp name, yet it returns the first file as it stands and does
    // not rewrite it.
    EXPECT_TRUE(again->written);
    EXPECT_EQ(again->path, first->path);
    EXPECT_EQ(testing::readFile(first->path), "changed since");
}

TEST_F(PackageExtractorTest, GetFileFindsDiskFilesBesideThePackage) {
    open({testing::stored("inside.txt", "packaged")});
    testing::writeFile(packageFolder_ / "media" / "deep" / "Song.MP3", "deep song");
    // Two files share the name song.mp3 in different folders, and the cases expect the one under
    // a.
    testing::writeFile(packageFolder_ / "a" / "song.mp3", "first subfolder");
    // hidden.txt sits under .cache and must not be found.
    testing::writeFile(packageFolder_ / ".cache" / "hidden.txt", "skipped");
    testing::writeFile(packageFolder_ / "direct.txt", "direct");
    const std::filesystem::path elsewhere = root_ / "elsewhere.txt";
    testing::writeFile(elsewhere, "elsewhere");
    // The link points back to the package folder, so the search has to end despite the cycle.
    std::filesystem::create_directory_symlink(packageFolder_, packageFolder_ / "media" / "loop");

    // No path: not found.
    struct Case {
        std::string name;
        std::string path;
    };
    const std::string folder = toPublicationPath(packageFolder_.string());
    // A bare or relative name is matched by its file name alone, ignoring case and any folders it
    // carries, and the file's own spelling is returned. An absolute path that exists is returned
    // exactly as given.
    const Case cases[] = {
        {"song.mp3", folder + "/a/song.mp3"},
        {"C:\\Authoring\\Media\\Deep\\song.mp3", folder + "/a/song.mp3"},
        {"deep/Song.MP3", folder + "/a/song.mp3"},
        {folder + "\\media\\deep\\Song.MP3", folder + "\\media\\deep\\Song.MP3"},
        {"DIRECT.TXT", folder + "/direct.txt"},
        {"hidden.txt", ""},
        {elsewhere.string(), elsewhere.string()},
        {"missing.txt", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(extractor_.Finds(c.name), !c.path.empty()) << c.name;
        const PackageResult<DiskFile> found = extractor_.GetFile(c.name, true);
        if (c.path.empty()) {
            ASSERT_TRUE(testing::failedWith(found, PackageErrorKind::NotFound)) << c.name;
            // A miss reports file error 2 along with the generic not-found message.
            EXPECT_EQ(found.error().fileError, 2) << c.name;
            EXPECT_EQ(found.error().message, "File not found!") << c.name;
            continue;
        }
        ASSERT_TRUE(testing::succeeded(found)) << c.name;
        // Files found on disk are used where they are and are not copied.
        EXPECT_FALSE(found->written) << c.name;
        EXPECT_EQ(found->path, c.path) << c.name;
    }
    // An entry is found without being written out.
    EXPECT_TRUE(extractor_.Finds("INSIDE.TXT"));
    // Neither the disk searches nor Finds on a packaged entry put anything in the extraction
    // folder.
    EXPECT_TRUE(testing::folderContents(extraction_.path()).empty());
}

TEST_F(PackageExtractorTest, AFileThatWasThereBeforeIsNeverDeleted) {
    open({testing::stored("keep.txt", "package copy")});
    // The user's file already carries the entry's name before the extractor runs.
    testing::writeFile(extraction_ / "keep.txt", "user's file");
    const PackageResult<DiskFile> kept = extractor_.GetFile("keep.txt", false);
    ASSERT_TRUE(testing::succeeded(kept));
    EXPECT_FALSE(kept->written);
    // Closing with true still leaves the file alone, because the extractor did not write it.
    package_.ClosePackage(true);
    EXPECT_EQ(testing::readFile(extraction_ / "keep.txt"), "user's file");
}

TEST_F(PackageExtractorTest, ExtractEntryAsWritesToTheTargetOrExplains) {
    open({testing::compressed("embedded:\\\\\\data.csv", "a;b")});
    const std::string target = (root_ / "out" / "copy.csv").string();
    std::filesystem::create_directories(root_ / "out");
    EXPECT_TRUE(
        testing::succeeded(extractor_.ExtractEntryAs("embedded:\\\\\\data.csv", target, false)));
    EXPECT_EQ(testing::readFile(target), "a;b");

    // Without the third flag, a missing entry is an error and the target keeps its earlier
    // content.
    const PackageResult<void> missing = extractor_.ExtractEntryAs("nothing.csv", target, false);
    ASSERT_TRUE(testing::failedWith(missing, PackageErrorKind::NotFound));
    EXPECT_EQ(missing.error().message, "File does not exist.");
    EXPECT_EQ(testing::readFile(target), "a;b");

    // With the flag set, a missing entry still succeeds and replaces the target with an empty
    // file.
    EXPECT_TRUE(testing::succeeded(extractor_.ExtractEntryAs("nothing.csv", target, true)));
    EXPECT_TRUE(exists(target));
    EXPECT_EQ(std::filesystem::file_size(target), 0u);

    // The target's folder does not exist, so creating the file fails with WriteFailed and file
    // error 2.
    const PackageResult<void> unwritable = extractor_.ExtractEntryAs(
        "embedded:\\\\\\data.csv", (root_ / "no" / "x.csv").string(), false);
    ASSERT_TRUE(testing::failedWith(unwritable, PackageErrorKind::WriteFailed));
    EXPECT_EQ(unwritable.error().fileError, 2);
    EXPECT_EQ(unwritable.error().message, "File not found!");
}

TEST_F(PackageExtractorTest, ATestRunMapsEmbeddedNamesToTheirFiles) {
    PackageDirectory testRun;
    testRun.testRunMode = TestRunMode::TestRun;
    open({testing::stored("x", "y")}, testRun);
    // The map key is matched without case, so Flash.ocx finds flash.ocx.
    reader_.setEmbeddedFileMap(EmbeddedFileMap::parse("flash.ocx=/srv/authoring/flash.ocx"));
    const PackageResult<DiskFile> mapped = extractor_.GetFile("embedded:\\\\\\Flash.ocx", true);
    ASSERT_TRUE(testing::succeeded(mapped));
    // The mapped path is handed back as it is, and nothing is written.
    EXPECT_FALSE(mapped->written);
    EXPECT_EQ(mapped->path, "/srv/authoring/flash.ocx");
    // A name absent from the map is not found, even though a map is set.
    EXPECT_TRUE(testing::failedWith(extractor_.GetFile("embedded:\\\\\\other.ocx", true),
                                    PackageErrorKind::NotFound));
}

TEST_F(PackageExtractorTest, OutsideATestRunTheFileMapIsNotUsed) {
    open({testing::stored("x", "y")});
    reader_.setEmbeddedFileMap(EmbeddedFileMap::parse("flash.ocx=/srv/authoring/flash.ocx"));
    // When test-run mode is not set, the same map gives no result.
    EXPECT_EQ(reader_.resolveEmbeddedName("embedded:\\\\\\flash.ocx"), std::nullopt);
}

// One row of the extraction-folder table holds the option bits, the folder argument and the
// expected result. The tags temp, windows and package stand for folders worked out in the loop.
struct FolderCase {
    const char* name;
    int options;
    std::string extractFolder;
    std::string expected; // "temp", "windows", "package", or a path under the root
};

TEST_F(PackageExtractorTest, TheExtractionFolderFollowsTheOptionBitsInOrder) {
    open({testing::stored("x", "y")});
    // The Windows folder is expected under this variable's value, with Windows appended.
    ScopedEnvironment drive("TOMELET_DRIVE_C", (root_ / "drive-c").string());
    const std::string custom = (root_ / "custom" / "nested").string();
    // Per these rows, bit 2 picks the Windows folder before anything else, bit 4 picks temp ahead
    // of bit 1's package folder, and bit 1 wins over bit 8's given folder. An empty or uncreatable
    // given folder, or no deciding bit, falls back to temp. With 64 set, backslashes in the given
    // folder become slashes.
    const FolderCase cases[] = {
        {"default", 132, "", "temp"},
        {"windows first", 2 | 4 | 1, "", "windows"},
        {"temp before package", 4 | 1 | 8, custom, "temp"},
        {"package folder", 1 | 8, custom, "package"},
        {"custom folder, created", 8, custom, custom + "/"},
        {"custom folder with backslashes", 8 | 64, (root_ / "custom").string() + "\\other",
         (root_ / "custom" / "other").string() + "/"},
        {"custom folder empty", 8, "", "temp"},
        {"custom folder under a file", 8, (root_ / "file" / "sub").string(), "temp"},
        {"nothing chosen", 0, "", "temp"},
        {"only other bits", 64 | 128, "", "temp"},
    };
    // A regular file at this path makes the nested custom folder impossible to create, which is
    // what sends that row to temp.
    testing::writeFile(root_ / "file", "not a folder");
    for (const FolderCase& c : cases) {
        extractor_.chooseExtractionFolder(c.options, c.extractFolder);
        std::string expected = c.expected;
        if (expected == "temp") expected = extraction_.folder();
        if (expected == "windows") expected = (root_ / "drive-c").string() + "/Windows/";
        if (expected == "package") expected = packageFolder_.string() + "/";
        EXPECT_EQ(extractor_.extractionFolder(), expected) << c.name;
        // The options are kept as passed, even when the folder falls back to temp.
        EXPECT_EQ(extractor_.extractOptions(), c.options) << c.name;
        // Whatever folder is chosen exists afterwards, and a missing custom folder is created.
        EXPECT_TRUE(std::filesystem::is_directory(extractor_.extractionFolder())) << c.name;
    }
}

TEST_F(PackageExtractorTest, AFileThatCannotBeCreatedFailsWithItsFileError) {
    open({testing::stored("a.txt", "data")});
    const std::filesystem::path vanished = root_ / "vanished";
    std::filesystem::create_directories(vanished);
    extractor_.chooseExtractionFolder(8, vanished.string());
    // The folder is chosen while it exists and then removed, so only the later file creation
    // fails.
    std::filesystem::remove(vanished);
    for (const bool tempName : {true, false}) {
        const PackageResult<DiskFile> found = extractor_.GetFile("a.txt", tempName);
        ASSERT_TRUE(testing::failedWith(found, PackageErrorKind::WriteFailed));
        EXPECT_EQ(found.error().fileError, 2);
        // A failed write leaves the entry unmarked in either naming mode.
        EXPECT_FALSE(reader_.FindEntry("a.txt")->extracted);
    }
}

} // namespace
} // namespace tomelet
