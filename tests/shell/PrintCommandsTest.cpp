/*
 * Drives the print commands of a scripted window and checks the PDF files they produce when no
 * printer is set up. Scripts run through run(). The files they print come from printed(), are
 * measured with pageCount and pageSize, are rendered by pdfPicture at a given number of dots per
 * inch and are read back by pdfText. run() returns only after any dialog has closed, so
 * onNextDialog and the helpers built on it are set up before the run and then poll for the dialog.
 * PrintCommandsTest skips the dialog and PrintDialogTest shows it, while BypassedPrintDialogTest
 * confirms copies through PrintSetup and then prints with the dialog skipped.
 */
#include "tests/shell/PrintFixture.h"
#include "tests/support/ReferenceImage.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTimer>
#include <functional>

namespace tomelet::testing {
namespace {

// The folder of reference pictures that matchesReference compares printed pages against.
constexpr std::string_view References = "tests/shell/reference/printing";

// The next modal dialog goes to `answer` as soon as it shows, which must close it.
void onNextDialog(std::function<void(QDialog&)> answer) {
    // Polls every 50 ms until a modal dialog is active; each miss schedules a new try with the
    // moved callback, so the answer runs once, on the first dialog that shows.
    QTimer::singleShot(50, [answer = std::move(answer)]() mutable {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return onNextDialog(std::move(answer));
        answer(*dialog);
    });
}

// The next modal dialog is answered as soon as it shows; when accepted with `copies`, that
// many copies are chosen in it first.
void answerNextDialog(bool accept, int copies = 0) {
    onNextDialog([=](QDialog& dialog) {
        if (copies > 0) {
            // The copies box is found by its object name. Without it the dialog is rejected so
            // that the run can end, and the test is marked failed.
            auto* count = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
            if (!count) {
                ADD_FAILURE() << "the print dialog has no copies field";
                dialog.reject();
                return;
            }
            count->setValue(copies);
        }
        accept ? dialog.accept() : dialog.reject();
    });
}

// What the print dialog offers: its printer box and the file it prints to.
struct OfferedPrint {
    std::string printer;
    std::string file;
};

// The next print dialog is read, then accepted, printing to `file` when that is not empty.
void acceptNextPrintDialog(OfferedPrint& offered, const std::string& file = {}) {
    // `offered` is captured by reference, so it must outlive the run that opens the dialog; the
    // tests pass a local that lives until the test ends.
    onNextDialog([&offered, file](QDialog& dialog) {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!printers || !fileName) {
            ADD_FAILURE() << "the print dialog has no printer box or file field";
            dialog.reject();
            return;
        }
        // The file name is recorded only while its field is visible; a hidden field records an
        // empty name.
        offered = {printers->currentText().toStdString(),
                   fileName->isVisible() ? fileName->text().toStdString() : std::string()};
        // An empty `file` leaves the proposed name in place, so the print goes where the dialog
        // proposed.
        if (!file.empty()) fileName->setText(QString::fromStdString(file));
        dialog.accept();
    });
}

// The notice the window shows about prints; empty when it shows none.
std::string windowNotice(const QWidget& window) {
    const auto* notice = window.findChild<QLabel*>(QStringLiteral("printedFileNotice"));
    // The label is found by its object name; a missing label and a hidden one both give an empty
    // string.
    return notice && !notice->isHidden() ? notice->text().toStdString() : std::string();
}

// Three pages in red, green and blue; the first holds a yellow box with a black frame, the
// second an article. The print dialog is off unless a test turns it on.
class PrintCommandsTest : public PrintFixture {
protected:
    // A true bypassDialog adds BYPASSPRINTDLG=Yes; PrintDialogTest passes false to get the dialog.
    explicit PrintCommandsTest(bool bypassDialog = true) {
        // The box spans 100 to 300 across and 50 to 150 down on the 400 by 300 screen, and the
        // article spans 200 to 380 across and 200 to 280 down; the pixel checks below rely on
        // these numbers.
        createScriptedWindow(std::string("TITLE=Printing\n"
                                         "SCREENWIDTH=400\n"
                                         "SCREENHEIGHT=300\n"
                                         "SHOWERRORS=No\n") +
                             (bypassDialog ? "BYPASSPRINTDLG=Yes\n" : "") +
                             "NEWPAGE=One\nPAGECOLOR=255\n"
                             "OBJECTTYPE=5\nNAME=Box\nX=100\nY=50\nW=200\nH=100\n"
                             "FILLCOLOR=65535\nLINEWIDTH=4\nLINECOLOR=0\n"
                             "NEWPAGE=Two\nPAGECOLOR=65280\n"
                             "OBJECTTYPE=2\nNAME=Note\nX=200\nY=200\nW=180\nH=80\n"
                             "FILLCOLOR=16777215\nFILLPATTERN=0\nFONT=Arial\nFONTSIZE=28\n"
                             "TEXTCOLOR=0\nSCROLLBAR=No\nFILENAME=" +
                             writeNote() +
                             "\n"
                             "NEWPAGE=Three\nPAGECOLOR=16711680\n");
        showAndStart();
    }

    // What the article on page Two shows.
    std::string writeNote() {
        writeFile(folder_ / "note.rtf", "WWWWWW");
        // Six Ws give the article enough dark ink for the pixel count in
        // AnotherPagePrintsWithItsArticles.
        return (folder_ / "note.rtf").string();
    }

    // A text file of `lines` numbered lines.
    std::string writeLines(const std::string& name, int lines) {
        std::string text;
        for (int line = 1; line <= lines; ++line)
            text += "Line number " + std::to_string(line) + "\r\n";
        writeFile(folder_ / name, text);
        // 100 or 150 of these lines fill more than one printed page, which the text-file checks
        // need.
        return (folder_ / name).string();
    }

    static QRgb centre(const QImage& image) {
        return image.pixel(image.width() / 2, image.height() / 2);
    }

    // PDF pictures are compressed with loss: colours come back within a few steps.
    static ::testing::AssertionResult near(QRgb got, QRgb want) {
        // Each channel may differ by up to 8. For example, 0xf8 against 0xff passes with a
        // difference of 7, while 0xf0 fails with 15.
        if (std::abs(qRed(got) - qRed(want)) <= 8 && std::abs(qGreen(got) - qGreen(want)) <= 8 &&
            std::abs(qBlue(got) - qBlue(want)) <= 8)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << QColor(got).name().toStdString() << " is not near "
                                             << QColor(want).name().toStdString();
    }
};

TEST_F(PrintCommandsTest, PagesPrintOneJobEachInBothRenderings) {
    // The two renderings; the lowercase "final" must be accepted as well.
    for (const char* mode : {"Screen", "final"}) {
        SCOPED_TRACE(mode);
        // documents_ is cleared for each mode, so printed() holds only this mode's three files.
        fs::remove_all(documents_);
        run(std::string("PrintPage \"All\" \"") + mode + "\"");
        EXPECT_EQ(variable("LastError"), "");
        const std::vector<fs::path> files = printed();
        ASSERT_EQ(files.size(), 3u);
        const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
        for (std::size_t page = 0; page < 3; ++page) {
            EXPECT_EQ(pageCount(files[page]), 1);
            const QImage picture = pdfPicture(files[page], 1, 10);
            // The box covers the middle of page One.
            const QPoint beside(picture.width() / 2 - picture.width() * 150 / 400,
                                picture.height() / 2);
            // The point lies 150 of the 400 screen units left of the centre, at x 50, outside the
            // box that spans 100 to 300; so page One shows its own red there and not the yellow
            // box.
            EXPECT_TRUE(near(picture.pixel(beside), colours[page])) << page;
        }
        // Each page job is named after its page title.
        EXPECT_EQ(files[0].filename(), "One.pdf");
        // The screen stays on the page it showed.
        EXPECT_EQ(page(), 1);
    }
}

TEST_F(PrintCommandsTest, PrintedPagesLookLikeTheScreen) {
    // Two jobs: the current page with an empty mode and page One in Final, each compared with its
    // own reference picture.
    run("PrintPage \"Current\" \"\"\nPrintPage \"One\" \"Final\"");
    const std::vector<fs::path> files = printed();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(matchesReference(pdfPicture(files[0], 1, 20), References, "page-image"));
    EXPECT_TRUE(matchesReference(pdfPicture(files[1], 1, 20), References, "page-final"));
}

// A page that is not shown gets its articles' live controls for the print, and the screen
// keeps its page.
TEST_F(PrintCommandsTest, AnotherPagePrintsWithItsArticles) {
    for (const char* mode : {"", "Final"}) {
        SCOPED_TRACE(mode);
        fs::remove_all(documents_);
        run(std::string("PrintPage \"Two\" \"") + mode + "\"");
        ASSERT_EQ(printed().size(), 1u);
        const QImage picture = pdfPicture(printed()[0], 1, 40);
        // Screen units become dots by the picture's width over 400. top takes the 300-unit-high
        // page as centred vertically, with its top edge 150 units above the picture's middle.
        const double scale = picture.width() / 400.0;
        const int top = picture.height() / 2 - int(150 * scale);
        // The scan stays 3 dots inside each side of the article's frame, so the frame line is not
        // counted; at a scale of 1 that is rows 203 to 276 and columns 203 to 376. Any grey value
        // under 80 counts as text.
        int dark = 0;
        // Inside the article's frame: its text.
        for (int y = top + int(200 * scale) + 3; y < top + int(280 * scale) - 3; ++y)
            for (int x = int(200 * scale) + 3; x < int(380 * scale) - 3; ++x)
                if (qGray(picture.pixel(x, y)) < 80) ++dark;
        EXPECT_GT(dark, 50);
        // page() still being 1 shows that the screen stayed on page One.
        EXPECT_EQ(page(), 1);
    }
}

TEST_F(PrintCommandsTest, PagesByTitleStopAtATitleThatNamesNoPage) {
    // Titles match regardless of case, so "three" prints Three; "Nowhere" ends the list, so Two is
    // never printed.
    run("PrintPage \"three|Nowhere|Two\" \"\"");
    const std::vector<fs::path> files = printed();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "Three.pdf");
    EXPECT_TRUE(near(centre(pdfPicture(files[0], 1, 10)), qRgb(0, 0, 255)));
}

TEST_F(PrintCommandsTest, PrintsGoToNumberedFilesAndSayWhereOnStandardError) {
    ::testing::internal::CaptureStderr();
    run("PrintPage \"Two|Two\" \"\"");
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::vector<fs::path> files = printed();
    ASSERT_EQ(files.size(), 2u);
    // A second job with the same name gets " (2)" before the extension instead of replacing the
    // first file.
    EXPECT_EQ(files[1].filename(), "Two (2).pdf");
    EXPECT_NE(said.find("Printed \"Two\" to the PDF file " + files[0].string() + "\n"),
              std::string::npos)
        << said;
    // Only the first message is checked in full; for the second, finding its file path is enough.
    EXPECT_NE(said.find(files[1].string()), std::string::npos) << said;
}

TEST_F(PrintCommandsTest, OrientationHoldsForTheFollowingJobs) {
    // "Other" is not landscape, so it brings back portrait for the next job. Equal landscape width
    // and portrait height show the same paper turned.
    run("SetPrinterOrientation \"landscape\"\nPrintPage \"Two\" \"\"\n"
        "SetPrinterOrientation \"Other\"\nPrintPage \"Three\" \"\"");
    const std::vector<fs::path> files = printed();
    ASSERT_EQ(files.size(), 2u);
    const auto [landscapeWidth, landscapeHeight] = pageSize(files[0]);
    const auto [portraitWidth, portraitHeight] = pageSize(files[1]);
    EXPECT_GT(landscapeWidth, landscapeHeight);
    EXPECT_LT(portraitWidth, portraitHeight);
    EXPECT_DOUBLE_EQ(landscapeWidth, portraitHeight);
}

TEST_F(PrintCommandsTest, PicturesPrintAtTheirPercentOrSizeInInches) {
    QImage halves(1000, 800, QImage::Format_RGB32);
    halves.fill(Qt::blue);
    QPainter(&halves).fillRect(0, 0, 500, 800, Qt::red);
    const std::string picture = writePicture("halves.png", halves);
    run("PrintImageFile \"" + picture + "\" \"50 %\"\nPrintImageFileWH \"" + picture +
        "\" \"2\" \"0\"");
    EXPECT_EQ(variable("LastError"), "");
    const std::vector<fs::path> files = printed();
    ASSERT_EQ(files.size(), 2u);
    // A picture job is named after the picture's file name with .pdf added.
    EXPECT_EQ(files[0].filename(), "halves.png.pdf");
    EXPECT_TRUE(matchesReference(pdfPicture(files[0], 1, 20), References, "picture-half"));
    // Two inches wide at 100 dots an inch, the height from the picture's shape.
    const QImage wide = pdfPicture(files[1], 1, 100);
    // Finds the bounding box of the non-white pixels. It starts empty, with left and top beyond
    // the far edges and right and bottom at -1.
    int left = wide.width(), right = -1, top = wide.height(), bottom = -1;
    for (int y = 0; y < wide.height(); ++y)
        for (int x = 0; x < wide.width(); ++x)
            if (wide.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // 2 inches at 100 dots give a width of 200. A height of 0 follows the picture's 1000 by 800
    // shape: 2 * 800 / 1000 = 1.6 inches, or 160 dots. The middle of the box must sit at the
    // middle of the page.
    EXPECT_NEAR(right - left + 1, 200, 2);
    EXPECT_NEAR(bottom - top + 1, 160, 2);
    EXPECT_NEAR((left + right) / 2, wide.width() / 2, 2);
}

TEST_F(PrintCommandsTest, TextFilesPrintTheirPagesWithHeaderAndFooterFields) {
    const std::string file = writeLines("report.txt", 150);
    // In the header and footer, &p becomes the page number, &n the page count and &f the file
    // name, as the checks below expect; with three pages, for example, a header reads "Page 1 of
    // 3".
    run("PrintTextFile \"Page &p of &n\" \"&f printed\" \"" + file + "\"");
    EXPECT_EQ(variable("LastError"), "");
    const std::vector<fs::path> files = printed();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "report.txt.pdf");
    const int pages = pageCount(files[0]);
    ASSERT_GE(pages, 2);
    const std::string text = pdfText(files[0]);
    for (int page = 1; page <= pages; ++page)
        EXPECT_NE(text.find("Page " + std::to_string(page) + " of " + std::to_string(pages)),
                  std::string::npos)
            << text;
    EXPECT_NE(text.find("report.txt printed"), std::string::npos);
    EXPECT_NE(text.find("Line number 1\n"), std::string::npos);
    EXPECT_NE(text.find("Line number 150"), std::string::npos);
    // The first line comes before the last in the extracted text, so the pages are in order.
    EXPECT_LT(text.find("Line number 1\n"), text.find("Line number 150"));
}

TEST_F(PrintCommandsTest, DataFilesLieInThePublicationFolderAndShowVariables) {
    // A window without a package file has no publication folder: its data files lie in the
    // current folder.
    const fs::path before = fs::current_path();
    // The current folder is switched to folder_ only for the run and set back right after it,
    // before any check could end the test with the folder still changed.
    fs::current_path(folder_.path());
    writeFile(folder_ / "scores.dat", "Name: [Player]\r\nScore: [Score]\r\n");
    run("SetVar \"[Player]\" \"Ada\"\nSetVar \"[Score]\" \"42\"\n"
        "PrintDataFile \"\" \"\" \"scores.dat\"");
    fs::current_path(before);
    EXPECT_EQ(variable("LastError"), "");
    const std::vector<fs::path> files = printed();
    ASSERT_EQ(files.size(), 1u);
    const std::string text = pdfText(files[0]);
    // Bracketed variables in the data file are replaced by their values, so [Player] prints as
    // Ada.
    EXPECT_NE(text.find("Name: Ada"), std::string::npos) << text;
    EXPECT_NE(text.find("Score: 42"), std::string::npos) << text;
}

TEST_F(PrintCommandsTest, BadInputSaysWhyAndPrintsNothing) {
    const std::string huge = (folder_ / "huge.txt").string();
    // 10u << 20 is 10485760 bytes, the figure the error quotes, which is above the 4194304 limit.
    writeFile(huge, std::string(10u << 20, 'x'));
    // The file begins with the PNG signature, followed by plain text instead of picture data.
    writeFile(folder_ / "broken.png", "\x89PNG\r\n\x1a\nthis is no picture");
    const std::string broken = (folder_ / "broken.png").string();
    const std::string missing = (folder_ / "missing.txt").string();
    struct Case {
        std::string script;
        std::string error;
    };
    const Case cases[] = {
        {"PrintTextFile \"\" \"\" \"" + missing + "\"",
         "The text file " + missing + " cannot be printed: it was not found."},
        {"PrintTextFile \"\" \"\" \"" + huge + "\"",
         "The text file " + huge +
             " cannot be printed: it holds 10485760 bytes, more than the 4194304 a printed text "
             "file may hold."},
        {"PrintImageFile \"" + broken + "\" \"100\"",
         "The picture " + broken + " cannot be printed: "},
        {"PrintImageFileWH \"" + missing + "\" \"1\" \"1\"",
         "The picture " + missing + " cannot be printed: the file was not found."},
    };
    for (const Case& each : cases) {
        // [LastError] is set to "before" first, so a command that reports nothing leaves a value
        // that fails the check.
        run("SetVar \"[LastError]\" \"before\"\n" + each.script);
        // Only the expected prefix is compared, because the reason given for the broken picture
        // after its colon is left open.
        EXPECT_EQ(variable("LastError").substr(0, each.error.size()), each.error) << each.script;
    }
    EXPECT_TRUE(printed().empty());
}

TEST_F(PrintCommandsTest, PrintsWithoutAPrinterSayWhereInTheWindow) {
    // Before any print the window shows no notice; after two prints the notice lists both, one per
    // line, in order.
    EXPECT_EQ(windowNotice(*window_), "");
    run("PrintPage \"Two|Three\" \"\"");
    const std::vector<fs::path> files = printed();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(windowNotice(*window_), "Printed \"Two\" to the PDF file " + files[0].string() +
                                          "\nPrinted \"Three\" to the PDF file " +
                                          files[1].string());
}

// Without a setting of the desktop's, the documents folder is ~/Documents, made when needed;
// the home folder itself stays clean.
TEST_F(PrintCommandsTest, TheDocumentsFolderIsTheOneQtNames) {
    // Deleting user-dirs.dirs from the test's config folder removes the desktop's setting, and
    // HOME points to a new empty folder, so Documents has to be made inside it.
    fs::remove(folder_ / "config" / "user-dirs.dirs");
    const fs::path home = folder_ / "home";
    fs::create_directories(home);
    const ScopedEnvironment homeFolder("HOME", home.string());
    run("PrintPage \"Two\" \"\"");
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_TRUE(fs::exists(home / "Documents" / "Two.pdf"));
    EXPECT_FALSE(fs::exists(home / "Two.pdf"));
    EXPECT_NE(windowNotice(*window_).find((home / "Documents" / "Two.pdf").string()),
              std::string::npos)
        << windowNotice(*window_);
}

TEST_F(PrintCommandsTest, APrintThatCannotBeWrittenIsNoSuccess) {
    fs::remove_all(documents_);
    // A plain file at documents_ makes the folder impossible to create, so the print fails and
    // [LastError] says why; the path in the message ends with a slash.
    writeFile(documents_, "a file where the folder should be");
    run("SetVar \"[LastError]\" \"before\"\nPrintPage \"Two\" \"\"");
    EXPECT_EQ(variable("LastError"), "No printer is set up, and the folder " + documents_.string() +
                                         "/ for PDF files cannot be made.");
}

class PrintDialogTest : public PrintCommandsTest {
protected:
    PrintDialogTest() : PrintCommandsTest(false) {}
};

TEST_F(PrintDialogTest, PrintSetupAlwaysAsksCancelledDialogsPrintNothingAndCopiesCount) {
    // Every run is preceded by its answer, which closes the dialog the command opens. PrintSetup
    // stores True or False according to the answer, and a cancelled page print produces no file.
    answerNextDialog(false);
    run("PrintSetup \"[Chosen]\"");
    EXPECT_EQ(variable("Chosen"), "False");
    answerNextDialog(false);
    run("PrintPage \"Two\" \"\"");
    EXPECT_TRUE(printed().empty());
    answerNextDialog(true);
    run("PrintSetup \"[Chosen]\"");
    EXPECT_EQ(variable("Chosen"), "True");
    // The copies chosen before a page print are its pages.
    answerNextDialog(true, 2);
    run("PrintPage \"Two\" \"\"");
    ASSERT_EQ(printed().size(), 1u);
    // Two copies of a one-page job give a file with 2 pages.
    EXPECT_EQ(pageCount(printed()[0]), 2);
}

TEST_F(PrintDialogTest, WithoutAPrinterTheDialogOffersAPdfFileInTheDocumentsFolder) {
    OfferedPrint offered;
    acceptNextPrintDialog(offered);
    run("PrintPage \"Two\" \"\"");
    EXPECT_NE(offered.printer.find("PDF"), std::string::npos) << offered.printer;
    // The dialog proposes documents_/Two.pdf before anything is printed, and the print goes there.
    EXPECT_EQ(offered.file, (documents_ / "Two.pdf").string());
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0], documents_ / "Two.pdf");
    EXPECT_NE(windowNotice(*window_).find(offered.file), std::string::npos);

    // A file that is there is never offered again; the next free name is.
    acceptNextPrintDialog(offered);
    run("PrintImageFile \"" + writePicture("logo.png", QImage(8, 8, QImage::Format_RGB32)) +
        "\" \"100\"");
    EXPECT_EQ(offered.file, (documents_ / "logo.png.pdf").string());
    acceptNextPrintDialog(offered);
    run("PrintPage \"Two\" \"\"");
    // Two.pdf is already there from the first print, so the dialog proposes Two (2).pdf.
    EXPECT_EQ(offered.file, (documents_ / "Two (2).pdf").string());
    EXPECT_TRUE(fs::exists(documents_ / "Two (2).pdf"));

    // A file the user names takes the print.
    const fs::path picked = folder_ / "picked.pdf";
    acceptNextPrintDialog(offered, picked.string());
    run("PrintPage \"Three\" \"\"");
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_TRUE(fs::exists(picked));
    // A file named in the dialog receives the print alone; the proposed Three.pdf is never made.
    EXPECT_FALSE(fs::exists(documents_ / "Three.pdf"));
}

TEST_F(PrintDialogTest, TextFilesAskWithTheirOwnDialog) {
    const std::string file = writeLines("asked.txt", 100);
    answerNextDialog(false);
    run("PrintTextFile \"Page &p\" \"\" \"" + file + "\"");
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_TRUE(printed().empty());
    answerNextDialog(true, 2);
    run("PrintTextFile \"Page &p\" \"\" \"" + file + "\"");
    ASSERT_EQ(printed().size(), 1u);
    const int pages = pageCount(printed()[0]);
    // Two copies make the page count even. Each copy numbers its pages from 1, so the highest
    // number is half the total: with 4 pages, "Page 2" appears and "Page 3" does not.
    EXPECT_EQ(pages % 2, 0);
    const std::string text = pdfText(printed()[0]);
    EXPECT_NE(text.find("Page " + std::to_string(pages / 2)), std::string::npos) << text;
    EXPECT_EQ(text.find("Page " + std::to_string(pages / 2 + 1)), std::string::npos) << text;
}

// With the dialog off, text files print the copies of the last confirmed dialog, each copy a
// complete run of the pages.
class BypassedPrintDialogTest : public PrintCommandsTest {
protected:
    // Confirms a PrintSetup dialog with `copies` copies chosen, which later prints with the dialog
    // skipped then use.
    void pickCopies(int copies) {
        answerNextDialog(true, copies);
        run("PrintSetup \"[Chosen]\"");
        ASSERT_EQ(variable("Chosen"), "True");
    }
};

TEST_F(BypassedPrintDialogTest, TextFilesPrintTheCopiesOfTheLastConfirmedDialog) {
    const std::string file = writeLines("two-pages.txt", 100);
    // This first print, before any dialog has been confirmed, gives the page count of a single
    // copy.
    run("PrintTextFile \"Page &p\" \"\" \"" + file + "\"");
    ASSERT_EQ(printed().size(), 1u);
    const int pages = pageCount(printed()[0]);
    ASSERT_GE(pages, 2);

    pickCopies(3);
    run("PrintTextFile \"Page &p\" \"\" \"" + file + "\"");
    EXPECT_EQ(variable("LastError"), "");
    ASSERT_EQ(printed().size(), 2u);
    const fs::path picked = printed()[1];
    // Once three copies are confirmed, the next print holds three complete runs, 3 * pages in all.
    EXPECT_EQ(pageCount(picked), 3 * pages);
    const std::string text = pdfText(picked);
    // Collated: page 1 comes back after the last page of the first copy.
    const std::size_t secondRun = text.find("Page 1", text.find("Page " + std::to_string(pages)));
    EXPECT_NE(secondRun, std::string::npos) << text;
}

} // namespace
} // namespace tomelet::testing
