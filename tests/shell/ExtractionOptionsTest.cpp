#include "tests/shell/PlayerProcessFixture.h"

#include <unistd.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::key;
using testing::quoted;

// EXTRACTOP and EXTRACTDIR choose, before anything is written out at start, where the
// package's files go and whether they stay after the run. The plug-in support file is
// written out at start under its own name; the start-up script copies it from where it is
// expected, so the copy shows it was there during the run.
class ExtractionOptionsTest : public testing::PlayerProcessTest {};

TEST_F(ExtractionOptionsTest, TheOptionsChooseTheFolderAndWhetherFilesStay) {
    const fs::path packageFolder = folder_ / "publication";
    const fs::path sharedTemp = folder_ / "tmp";
    const fs::path privateTemp = sharedTemp / ("tomelet-" + std::to_string(::geteuid()));
    const fs::path given = folder_ / "given" / "nested";
    struct Case {
        const char* options;
        std::string directory;
        fs::path folder;
        bool stays;
    };
    const std::vector<Case> cases = {
        {"132", "", privateTemp, false},       {"4", "", privateTemp, true},
        {"1", "", packageFolder, true},        {"129", "", packageFolder, false},
        {"8", given.string(), given, true},    {"8", "", privateTemp, true},
        {"200", given.string(), given, false}, {"0", "", privateTemp, true},
    };
    int run = 0;
    for (const Case& c : cases) {
        fs::remove_all(packageFolder);
        fs::remove_all(sharedTemp);
        fs::remove_all(folder_ / "given");
        fs::create_directories(packageFolder);
        fs::create_directories(sharedTemp);
        const fs::path seen = folder_ / ("seen-" + std::to_string(++run) + ".txt");
        const fs::path expected = c.folder / "helper.txt";
        const std::string text = "TITLE=Extraction\r\nSCREENWIDTH=64\r\nSCREENHEIGHT=48\r\n"
                                 "EXTRACTOP=" +
                                 std::string(c.options) + "\r\n" +
                                 (c.directory.empty() ? "" : "EXTRACTDIR=" + c.directory + "\r\n") +
                                 key("STARTUPACTION", "FileCopy \"" + expected.string() + "\" \"" +
                                                          seen.string() + "\"") +
                                 "NEWPAGE=One\r\n";
        const fs::path package = testing::writeBarePackage(
            packageFolder / "book.pkg", text,
            {{"C:\\Dev\\helper.txt", "support", EntryType::PluginSupportFile}});

        const testing::ProcessOutput output =
            testing::run("TMPDIR=" + quoted(sharedTemp) + " " + testing::headless() +
                             quoted(testing::playerBinary) + " /R " + quoted(package),
                         folder_.path());

        const std::string what = std::string(c.options) + " " + c.directory;
        EXPECT_EQ(output.exitCode, 0) << what << output.standardError;
        EXPECT_EQ(testing::readFile(seen), "support") << what;
        EXPECT_EQ(fs::exists(expected), c.stays) << what;
    }
}

} // namespace
} // namespace tomelet
