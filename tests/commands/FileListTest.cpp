/*
 * Tests file-name masks through matchesFileMask and tests the FileList command, which returns
 * names separated by CR alone, for disk folders, a missing folder, package entries, and an
 * embedded-file map in test-run mode. sortedNames splits the CR-separated result and sorts it
 * wherever the order comes from the file system.
 */
#include "commands/FileListing.h"
#include "tests/commands/FileTestFixture.h"

#include <algorithm>

namespace tomelet::testing {
namespace {

using FileListTest = FileCommandTest;
namespace fs = std::filesystem;

// The order is the file system's; compare as sets.
std::vector<std::string> sortedNames(std::string_view list) {
    // An empty list gives no names rather than one empty name. A trailing CR yields a final empty
    // name, and "a\rb" gives {"a", "b"}.
    std::vector<std::string> names;
    if (list.empty()) return names;
    for (std::size_t start = 0;;) {
        const std::size_t end = list.find('\r', start);
        names.emplace_back(list.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;

// Masks ignore letter case, high bytes included. "*.*" also matches a name with no dot, "?" needs
// exactly one character, an empty mask matches nothing, and "*.txt" has to reach the end of the
// name.
TEST(FileMaskTest, Matches) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"a.txt", "*.txt", true},
        {"A.TXT", "*.txt", true},
        {"a.txt.bak", "*.txt", false},
        {"noext", "*.*", true},
        {"a.b.c", "*.*", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"report1.doc", "rep*1.*", true},
        {"x", "", false},
        {"aaa", "*a*a*a*", true},
        {"aa", "*a*a*a*", false},
        {"\xC9t\xE9.txt", "\xE9*", true},
    };
    for (const auto& [name, mask, expected] : cases)
        EXPECT_EQ(matchesFileMask(name, mask), expected) << name << " ~ " << mask;
}

// Masks are split at "|", NOEXT drops extensions, and a bare folder lists files only. "folders"
// lists only directories, and "Folders+Files" lists both. The folder is named as "DOCS\\" yet
// still finds "docs".
TEST_F(FileListTest, ListsFilesByMasksAndOptions) {
    write("docs/a.txt", "");
    write("docs/B.INI", "");
    write("docs/c.doc", "");
    write("docs/noext", "");
    write("docs/sub/inner.txt", "");
    fs::create_directory(path("docs/Folder.txt"));
    const std::string docs = folder.folder() + "DOCS\\";
    const std::vector<std::tuple<std::string, std::string, Names>> cases = {
        {docs + "*.txt|*.ini", "NOEXT", {"B", "a"}},
        {docs + "*.txt|*.ini", "", {"B.INI", "a.txt"}},
        {docs, "", {"B.INI", "a.txt", "c.doc", "noext"}},
        {docs + "*.*", "", {"B.INI", "a.txt", "c.doc", "noext"}},
        {docs + "*", "folders", {"Folder.txt", "sub"}},
        {docs + "*.txt", "Folders+Files", {"Folder.txt", "a.txt"}},
        {docs + "*.zip", "", {}},
    };
    for (const auto& [pattern, options, expected] : cases) {
        variables.SetLastError("stale");
        run("FileList", {pattern, options, "[l]"});
        EXPECT_EQ(sortedNames(value("l")), expected) << pattern << " " << options;
        EXPECT_EQ(lastError(), "") << pattern;
    }
    run("FileList", {docs + "*.txt|*.ini", "", "[l]"});
    EXPECT_EQ(value("l").find('\n'), std::string::npos);

    write("dots/.profile", "");
    write("dots/x.cfg", "");
    run("FileList", {folder.folder() + "dots\\", "NOEXT", "[l]"});
    // ".profile" loses everything from its dot under NOEXT and lists as an empty name.
    EXPECT_EQ(sortedNames(value("l")), (Names{"", "x"}));
}

TEST_F(FileListTest, AMissingFolderIsAPathError) {
    variables.SetVariable("[l]", "stale");
    run("FileList", {folder.folder() + "missing\\*.txt", "", "[l]"});
    EXPECT_EQ(value("l"), "");
    EXPECT_EQ(lastError(), "Invalid filename or directory!");
}

// Only entries under "embedded:\\\" are listed, in package order. RUNTIME.PUB and the entry named
// by a disk path are left out, and a.png still appears even though its flag is false.
TEST_F(FileListTest, ListsEmbeddedFilesInDirectoryOrder) {
    openPackage({{"RUNTIME.PUB", "[Publication]", true},
                 {"embedded:\\\\\\b.txt", "b", true},
                 {"embedded:\\\\\\a.png", "a", false},
                 {"embedded:\\\\\\c.TXT", "c", true},
                 {folder.folder() + "author.txt", "by path", true}});
    run("FileList", {"embedded:\\\\\\*.txt", "", "[l]"});
    EXPECT_EQ(value("l"), "b.txt\rc.TXT");
    run("FileList", {"embedded:\\\\\\", "NOEXT", "[l]"});
    EXPECT_EQ(value("l"), "b\ra\rc");
    EXPECT_EQ(lastError(), "");
}

// In a test run, the "*.png" entry of the map expands to the PNG files in that disk folder,
// leaving out three.jpg. "notes.txt" is listed although n.txt is never written.
TEST_F(FileListTest, ListsATestRunsStandIns) {
    write("pictures/one.png", "");
    write("pictures/two.png", "");
    write("pictures/three.jpg", "");
    PackageDirectory directory;
    directory.testRunMode = TestRunMode::TestRun;
    openPackage({}, directory);
    package.reader().setEmbeddedFileMap(EmbeddedFileMap::parse(
        "notes.txt=" + path("n.txt").string() + "\xB6*.png=" + folder.folder() + "pictures/*.png"));
    run("FileList", {"embedded:\\\\\\*.*", "", "[l]"});
    EXPECT_EQ(sortedNames(value("l")), (Names{"notes.txt", "one.png", "two.png"}));
    run("FileList", {"embedded:\\\\\\*.txt", "", "[l]"});
    EXPECT_EQ(value("l"), "notes.txt");
}

} // namespace
} // namespace tomelet::testing
