/*
 * Tests the file and folder boxes by answering the real Qt file dialogs on a headless display.
 * Filter strings become Qt name filters, and the save box splits its start path into a folder and
 * a proposed name. The open box joins several chosen files with semicolons, the save box fixes the
 * extension, and the folder box returns the chosen subfolder. Each fixture gets its own temporary
 * folder, and an empty result means the dialog was cancelled.
 */
#include "windows/FileBoxes.h"

#include "platform/Paths.h"
#include "tests/support/TestFiles.h"
#include "tests/windows/ModalDialogDriver.h"
#include "windows/TFolderBrowse.h"

#include <QFileDialog>
#include <QLineEdit>
#include <fstream>

namespace tomelet {
namespace {

class FileBoxesTest : public ::testing::Test {
protected:
    testing::AnsweredDialogs dialogs_;

    // Creates a one-byte file in the temporary folder and returns its native path, so the open box
    // has real files to pick.
    std::string touch(const std::string& name) {
        const std::string path = (folder_.path() / name).string();
        std::ofstream(path) << "x";
        return path;
    }
    std::string folder() const { return folder_.path().string(); }

    testing::TemporaryFolder folder_;
};

TEST(FileDialogFiltersTest, PairsOfDescriptionAndPatternBecomeNameFilters) {
    struct Case {
        const char* filter;
        QStringList expected;
    };
    // The filter alternates description and pattern. A pattern's ';' separators become spaces, a
    // description keeps any parentheses it already has, and a last description without a pattern
    // is dropped.
    const Case cases[] = {
        {"", {}},
        {"Texts|*.txt", {"Texts (*.txt)"}},
        {"Texts|*.txt;*.log|All files|*.*", {"Texts (*.txt *.log)", "All files (*.*)"}},
        {"Pictures (*.png)|*.png|Orphan", {"Pictures (*.png) (*.png)"}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(fileDialogFilters(test.filter), test.expected) << test.filter;
}

TEST_F(FileBoxesTest, SaveBoxStartsInAnExistingFolderOrProposesTheName) {
    const SaveBoxStart inFolder = saveBoxStart(toPublicationPath(folder()));
    EXPECT_EQ(inFolder.folder, folder());
    EXPECT_EQ(inFolder.name, "");
    // A wildcard as the last part counts as no name, so only the folder is kept.
    const SaveBoxStart wildcard = saveBoxStart(toPublicationPath(folder() + "/*.txt"));
    EXPECT_EQ(wildcard.folder, folder());
    EXPECT_EQ(wildcard.name, "");
    const SaveBoxStart proposed = saveBoxStart(toPublicationPath(folder() + "/order.txt"));
    EXPECT_EQ(proposed.folder, folder());
    EXPECT_EQ(proposed.name, "order.txt");
}

TEST_F(FileBoxesTest, OpenBoxGivesOnePathOrSeveralJoinedBySemicolons) {
    const std::string first = touch("a.txt");
    const std::string second = touch("b.txt");
    const std::string third = touch("c.txt");
    const std::string start = toPublicationPath(folder());

    // Several names, each in double quotes, select three files at once; the single unquoted name
    // below gives one path with no semicolon.
    testing::whenDialogOpens(
        testing::chooseInFileDialog(QStringLiteral("\"a.txt\" \"b.txt\" \"c.txt\"")));
    EXPECT_EQ(FileOpenBox(nullptr, "Open", "Texts|*.txt", start, true),
              toPublicationPath(first) + ";" + toPublicationPath(second) + ";" +
                  toPublicationPath(third));

    testing::whenDialogOpens(testing::chooseInFileDialog(QStringLiteral("b.txt")));
    EXPECT_EQ(FileOpenBox(nullptr, "Open", "Texts|*.txt", start, true), toPublicationPath(second));

    testing::whenDialogOpens([](QWidget& dialog) { testing::pressKey(dialog, Qt::Key_Escape); });
    EXPECT_EQ(FileOpenBox(nullptr, "Open", "", start, false), "");
}

TEST_F(FileBoxesTest, SaveBoxAddsThePatternsExtensionAndDropsTrailingDots) {
    const std::string start = toPublicationPath(folder());
    struct Case {
        const char* typed;
        const char* expected;
    };
    // With the first filter, *.txt, a bare name gets .txt and an existing extension stays.
    // Trailing dots are stripped, and no extension is added after stripping them.
    const Case cases[] = {
        {"report.", "report"},
        {"report...", "report"},
        {"report", "report.txt"},
        {"report.log", "report.log"},
    };
    for (const Case& test : cases) {
        testing::whenDialogOpens(testing::chooseInFileDialog(QString::fromLatin1(test.typed)));
        EXPECT_EQ(FileSaveBox(nullptr, "Save", "Texts|*.txt|All|*.*", start),
                  toPublicationPath(folder() + "/" + test.expected))
            << test.typed;
    }
}

TEST_F(FileBoxesTest, FolderBoxStartsInTheGivenFolderAndGivesTheChosenOne) {
    std::filesystem::create_directory(folder_.path() / "inner");
    QString startedIn;
    // The folder the dialog opened in is read before answering, to check that a start path ending
    // in a slash still opens that folder itself.
    testing::whenDialogOpens([&](QWidget& dialog) {
        startedIn = static_cast<QFileDialog&>(dialog).directory().absolutePath();
        testing::chooseInFileDialog(QStringLiteral("inner"))(dialog);
    });
    EXPECT_EQ(TFolderBrowse("Pick a folder", toPublicationPath(folder()) + "/").Execute(),
              toPublicationPath(folder() + "/inner"));
    EXPECT_EQ(startedIn.toStdString(), folder());

    testing::whenDialogOpens([](QWidget& dialog) { testing::pressKey(dialog, Qt::Key_Escape); });
    EXPECT_EQ(TFolderBrowse("Pick a folder", toPublicationPath(folder())).Execute(), "");
}

} // namespace
} // namespace tomelet
