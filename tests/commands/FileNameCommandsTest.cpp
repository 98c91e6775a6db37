/*
 * Checks how file names are taken apart into folder, name, extension and drive, how ChangeFileExt
 * rewrites the extension, and where ResolveDataPath places a data file relative to a publication
 * folder, each as a table of inputs and expected results.
 */
#include "commands/DataPath.h"
#include "tests/commands/FileTestFixture.h"

namespace tomelet::testing {
namespace {

using FileNameTest = FileCommandTest;

// One row holds an input and the expected result of each of the four extraction commands.
struct PartsCase {
    std::string path;
    std::string folderPart;
    std::string name;
    std::string extension;
    std::string drive;
};

// The folder part keeps its trailing separator, and the extension is only the part after the last
// dot of the name. A dot in a folder name is not an extension, a UNC drive is the server plus the
// share, and the embedded: prefix has no drive.
TEST_F(FileNameTest, PartsOfAName) {
    const std::vector<PartsCase> cases = {
        {"C:\\docs\\report.final.txt", "C:\\docs\\", "report.final.txt", ".txt", "C:"},
        {"\\\\server\\share\\a\\b.doc", "\\\\server\\share\\a\\", "b.doc", ".doc",
         "\\\\server\\share"},
        {"embedded:\\\\\\logo.png", "embedded:\\\\\\", "logo.png", ".png", ""},
        {"plain", "", "plain", "", ""},
        {"dir.d\\noext", "dir.d\\", "noext", "", ""},
        {"C:\\folder\\", "C:\\folder\\", "", "", "C:"},
        {"", "", "", "", ""},
    };
    for (const PartsCase& test : cases) {
        run("ExtractFilePath", {test.path, "[p]"});
        run("ExtractFileName", {test.path, "[n]"});
        run("ExtractFileExt", {test.path, "[e]"});
        run("ExtractFileDrive", {test.path, "[d]"});
        EXPECT_EQ(value("p"), test.folderPart) << test.path;
        EXPECT_EQ(value("n"), test.name) << test.path;
        EXPECT_EQ(value("e"), test.extension) << test.path;
        EXPECT_EQ(value("d"), test.drive) << test.path;
    }
}

// Only the last extension is replaced. A name without one gains it, an empty extension removes it,
// and a dot in a folder name is ignored.
TEST_F(FileNameTest, ChangeFileExt) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"C:\\a\\b.txt", ".bak", "C:\\a\\b.bak"},
        {"C:\\a\\b", ".bak", "C:\\a\\b.bak"},
        {"C:\\a\\b.tar.gz", "", "C:\\a\\b.tar"},
        {"C:\\a.d\\b", ".x", "C:\\a.d\\b.x"},
    };
    for (const auto& [path, extension, expected] : cases) {
        run("ChangeFileExt", {path, extension, "[r]"});
        EXPECT_EQ(value("r"), expected) << path;
    }
}

// A bare name joins the publication folder, while a name with a leading backslash or a relative
// folder goes under the root of that folder's drive or share. Absolute and UNC names are kept.
// With a POSIX folder, a relative name that has a folder becomes "\\data/a.txt", with no drive.
TEST(ResolveDataPathTest, WhereADataFileLies) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"a.txt", "C:\\pub\\", "C:\\pub\\a.txt"},
        {"\\data\\a.txt", "C:\\pub\\", "C:\\data\\a.txt"},
        {"data\\a.txt", "C:\\pub\\", "C:\\data\\a.txt"},
        {"D:\\x\\a.txt", "C:\\pub\\", "D:\\x\\a.txt"},
        {"\\\\srv\\share\\a.txt", "C:\\pub\\", "\\\\srv\\share\\a.txt"},
        {"data\\a.txt", "\\\\srv\\share\\pub\\", "\\\\srv\\share\\data\\a.txt"},
        {"a.txt", "/home/user/pub/", "/home/user/pub/a.txt"},
        {"/home/user/other/a.txt", "/home/user/pub/", "/home/user/other/a.txt"},
        {"data/a.txt", "/home/user/pub/", "\\data/a.txt"},
    };
    for (const auto& [name, publicationFolder, expected] : cases)
        EXPECT_EQ(ResolveDataPath(name, publicationFolder), expected) << name;
}

} // namespace
} // namespace tomelet::testing
