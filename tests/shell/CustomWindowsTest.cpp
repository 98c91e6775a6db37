// Floating windows of a playing publication: custom windows that take an object off its
// page, image and text windows, closing by name and by kind, modal windows, the order at
// shut-down and across a chain.

#include "objects/core/FindObject.h"
#include "objects/core/ObjectTree.h"
#include "objects/core/TTomeletObj.h"
#include "objects/inputs/TTomeletEditField.h"
#include "objects/text/TTomeletText.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "tests/support/ScriptedWindowFixture.h"
#include "tests/windows/ModalDialogDriver.h"
#include "windows/FloatingWindowList.h"
#include "windows/TFloatingArticle.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace tomelet::testing {
namespace {

// Page One holds the container Palette (with a button that closes its own window, a label
// that shows [Count], a button with the hot key F2 and a field for three digits) between two
// rectangles; page Two holds another object named Palette. The subroutines note the palette's
// opening and closing in [Order].
const std::string publication =
    "TITLE=Windows\nSCREENWIDTH=400\nSCREENHEIGHT=300\nSHOWERRORS=No\n"
    "SUBROUTINEACTION=:Palette_OnOpen\xB6SetVar \"[Order]\" \"![Order]open,\"\xB6Return\xB6"
    ":Palette_OnClose\xB6SetVar \"[Order]\" \"![Order]close,\"\xB6Return\xB6"
    ":Box_OnClose\xB6SetVar \"[Order]\" \"![Order]box,\"\xB6Return\n"
    "NEWPAGE=One\nPGEXITACTION=SetVar \"[Order]\" \"![Order]exit,\"\n"
    "OBJECTTYPE=5\nNAME=Below\nX=0\nY=0\nW=10\nH=10\n"
    "OBJECTTYPE=21\nNAME=Palette\nX=20\nY=30\nW=120\nH=80\n"
    "CONTAINERBEGIN\n"
    "OBJECTTYPE=3\nNAME=Shut\nX=5\nY=5\nW=60\nH=20\nTEXT=Close\n"
    "OBJACTION=CloseCustomWindow \"Palette\"\xB6SetVar \"[After]\" \"ran\"\n"
    "OBJECTTYPE=8\nNAME=Counter\nX=5\nY=40\nW=100\nH=20\nTEXT=Count [Count]\n"
    "OBJECTTYPE=3\nNAME=Mark\nX=70\nY=5\nW=40\nH=20\nTEXT=Mark\nKEY=113\n"
    "OBJACTION=SetVar \"[Marked]\" \"![Marked]x\"\n"
    "OBJECTTYPE=9\nNAME=Code\nX=5\nY=62\nW=60\nH=16\nEDITMASK=000;1;_\nVARNAME=Code\n"
    "CONTAINEREND\n"
    "OBJECTTYPE=5\nNAME=Above\nX=0\nY=200\nW=10\nH=10\n"
    "OBJECTTYPE=5\nNAME=Box\nX=200\nY=0\nW=50\nH=40\n"
    "NEWPAGE=Two\n"
    "OBJECTTYPE=5\nNAME=Palette\nX=0\nY=0\nW=30\nH=30\n";

// Each test starts with the publication above shown and started. Floating windows are reached
// through the scripting layer's window list, and page objects through the window's page list.
class CustomWindowsTest : public ScriptedWindowFixture {
protected:
    CustomWindowsTest() {
        createScriptedWindow(publication);
        showAndStart();
    }

    FloatingWindowList& windows() { return scripting_->windowList(); }
    TTLPageList& pages() { return window_->pageList(); }
    // Pages count from 1 here: page(1) is page One.
    TTomeletBackground& pageBackground(int index) { return pages().page(index)->background(); }
    // Returns the first object of that name only when it was found on the given page, otherwise
    // nullptr.
    TTomeletObj* onPage(int index, std::string_view name) {
        return FindObject(pages(), {}, name).pageIndex == index
                   ? FindObject(pages(), {}, name).object
                   : nullptr;
    }
    // Lists the names of the objects placed directly on the widget, in their order, so tests can
    // see where an object was put back.
    std::vector<std::string> namesOn(const QWidget& holder) {
        std::vector<std::string> names;
        for (TTomeletObj* object : directObjects(holder))
            names.push_back(object->name());
        return names;
    }
};

TEST_F(CustomWindowsTest, AnObjectLivesInItsWindowAndReturnsToItsPlaceOnItsPage) {
    TTomeletObj* palette = FindObject(pages(), {}, "Palette").object;
    const QRect bounds = palette->geometry();
    // The arguments are the title, x and y, the object's name (matched without case) and the
    // options.
    run("CustomWindow \"Tools\" \"10\" \"20\" \"palette\" \"ToolWindow\"");
    ASSERT_EQ(windows().windows().size(), 1u);
    TFloatingWindowForm& form = *windows().find("PALETTE");
    EXPECT_EQ(form.windowTitle(), " Tools") << "a tool window's caption starts with a blank";
    EXPECT_EQ(form.size(), bounds.size());
    // The position counts from the page's top-left corner on screen, not from the screen's corner.
    EXPECT_EQ(form.pos(), pageScreenOrigin(pages()) + QPoint(10, 20));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.isAncestorOf(palette));
    // Inside the window the object sits at 0,0 at its own size, and page One's list no longer
    // holds it.
    EXPECT_EQ(palette->geometry(), QRect(QPoint(0, 0), bounds.size()));
    EXPECT_EQ(namesOn(pageBackground(1)), (std::vector<std::string>{"Below", "Above", "Box"}));
    // The WinHandle variable holds the form's native window id while the window is open; it is
    // emptied on close.
    EXPECT_EQ(variable("Palette.WinHandle"), std::to_string(form.winId()));
    EXPECT_EQ(variable("Order"), "open,");

    // The window's object wins over the page objects of that name, whatever page shows.
    run("GotoPage \"Two\"");
    // A page index of -1 marks an object found in a custom window rather than on a page.
    const ObjectReference found = FindObject(pages(), windows().customBackgrounds(), "Palette");
    EXPECT_EQ(found.object, palette);
    EXPECT_EQ(found.pageIndex, -1);
    run("CustomWindow \"Again\" \"0\" \"0\" \"Palette\" \"\"");
    EXPECT_EQ(windows().windows().size(), 1u) << "a second call only brings it forward";

    run("SetVar \"[Count]\" \"7\"");
    auto* counter = dynamic_cast<TTomeletText*>(
        FindObject(pages(), windows().customBackgrounds(), "Counter").object);
    ASSERT_NE(counter, nullptr);
    // The label inside the window still follows variable changes.
    EXPECT_TRUE(counter->WPLabel()->plainText().contains("Count 7"))
        << counter->WPLabel()->plainText().toStdString();

    run("GotoPage \"One\"\nCloseCustomWindow \"PALETTE\"");
    EXPECT_TRUE(windows().windows().empty());
    EXPECT_EQ(palette->parentWidget(), &pageBackground(1));
    EXPECT_EQ(palette->geometry(), bounds);
    EXPECT_TRUE(palette->isVisible()) << "back on the page that shows";
    // The palette goes back to its old place between Below and Above, not to the top of the
    // stacking order.
    EXPECT_EQ(namesOn(pageBackground(1)),
              (std::vector<std::string>{"Below", "Palette", "Above", "Box"}));
    EXPECT_EQ(variable("Palette.WinHandle"), "");
    // "exit," comes from leaving page One for Two at the GotoPage above; "close," comes from
    // Palette_OnClose when the window shuts.
    EXPECT_EQ(variable("Order"), "open,exit,close,");
}

TEST_F(CustomWindowsTest, KeysInTheWindowReachItsObjectsBeforeTheFocusedControl) {
    run("CustomWindow \"Tools\" \"10\" \"20\" \"Palette\" \"\"");
    TFloatingWindowForm& form = *windows().find("Palette");
    auto* code = dynamic_cast<TTomeletEditField*>(
        FindObject(pages(), windows().customBackgrounds(), "Code").object);
    ASSERT_NE(code, nullptr);
    // The field has the focus, yet F2 still has to reach the window's button whose hot key it is.
    code->control().setFocus();
    QTest::keyClick(&code->control(), Qt::Key_F2);
    ASSERT_TRUE(processUntil([this] { return variable("Marked") == "x"; }))
        << "F2 clicks the window's button that has it as its hot key";
    QTest::keyClick(&form, Qt::Key_F3);
    QTest::keyClick(&form, Qt::Key_F1);
    // A predicate that never holds just pumps events for 300 ms, so a late reaction to F3 or F1
    // would show.
    processUntil([] { return false; }, 300);
    EXPECT_EQ(variable("Marked"), "x") << "keys no object has are left alone";

    // Escape abandons the field's failing input; it closes neither the window nor, with
    // ALLOWESC, the publication.
    QTest::keyClicks(&code->control(), "4");
    // The mask 000 needs three digits, so a single digit leaves the input invalid.
    ASSERT_FALSE(code->inputValid());
    QTest::keyClick(&code->control(), Qt::Key_Escape);
    EXPECT_EQ(code->text().find('4'), std::string::npos) << code->text();
    EXPECT_FALSE(form.closed());
    // closed_ records the publication window closing; Escape here must not set it.
    EXPECT_FALSE(closed_);
}

TEST_F(CustomWindowsTest, EscapeInAFailingFieldOnThePageAbandonsTheInputInsteadOfClosing) {
    // Opening and closing the window puts the palette and its field back on page One.
    run("CustomWindow \"Tools\" \"10\" \"20\" \"Palette\" \"\"\n"
        "CloseCustomWindow \"Palette\"");
    auto* code = dynamic_cast<TTomeletEditField*>(FindObject(pages(), {}, "Code").object);
    ASSERT_NE(code, nullptr);
    window_->activateWindow();
    code->control().setFocus();
    // The field must really hold the focus before keys are sent, so the test waits for it after
    // activating the window.
    ASSERT_TRUE(processUntil([&] { return QApplication::focusWidget() == &code->control(); }));
    QTest::keyClicks(&code->control(), "4");
    QTest::keyClick(&code->control(), Qt::Key_Escape);
    EXPECT_FALSE(closed_);
    EXPECT_EQ(code->text().find('4'), std::string::npos) << code->text();
    // The input is now valid after the failing digit was dropped, so this Escape has nothing to
    // abandon.
    QTest::keyClick(&code->control(), Qt::Key_Escape);
    EXPECT_TRUE(processUntil([this] { return closed_; })) << "with nothing to abandon it closes";
}

TEST_F(CustomWindowsTest, StayOnTopWindowsFollowAnAlwaysOnTopPublicationWindowIntoTheTaskBar) {
    // Window order 1 is the always-on-top setting this test needs; order 0 further down turns it
    // off.
    window_->setWindowOrder(1);
    run("CustomWindow \"Tools\" \"10\" \"20\" \"Palette\" \"\"");
    TFloatingWindowForm& form = *windows().find("Palette");
    ASSERT_TRUE(form.stayOnTop());
    window_->showMinimized();
    EXPECT_TRUE(processUntil([&] { return !form.isVisible(); }));
    window_->showNormal();
    EXPECT_TRUE(processUntil([&] { return form.isVisible(); }));

    window_->setWindowOrder(0);
    window_->showMinimized();
    // Pumps for 200 ms so that any hiding which followed the minimise would have happened.
    processUntil([] { return false; }, 200);
    EXPECT_TRUE(form.isVisible()) << "only an always-on-top publication takes them along";
}

TEST_F(CustomWindowsTest, MovingAndSizingTheWindowsOwnObjectMovesAndSizesTheWindow) {
    // MoveObject and SizeObject on the window's own object move and resize the form. Shut moves
    // inside the window.
    run("CustomWindow \"Tools\" \"10\" \"20\" \"Palette\" \"\"\n"
        "MoveObject \"Palette\" \"30\" \"40\"\nSizeObject \"palette\" \"150\" \"90\"\n"
        "MoveObject \"Shut\" \"7\" \"8\"\n"
        "GetObjectInfo \"Palette\" \"Left\" \"[Left]\"\n"
        "GetObjectInfo \"Palette\" \"Top\" \"[Top]\"\n"
        "GetObjectInfo \"Shut\" \"Left\" \"[ShutLeft]\"");
    TFloatingWindowForm& form = *windows().find("Palette");
    TTomeletObj& palette = *FindObject(pages(), windows().customBackgrounds(), "Palette").object;
    // The frame's outer corner, not the client area, lands at 30,40 of the publication window.
    EXPECT_EQ(form.frameGeometry().topLeft(), window_->mapToGlobal(QPoint(30, 40)));
    EXPECT_EQ(form.size(), QSize(150, 90));
    EXPECT_EQ(palette.geometry(), QRect(0, 0, 150, 90)) << "the object still fills the window";
    EXPECT_EQ(variable("Left"), "30");
    EXPECT_EQ(variable("Top"), "40");
    EXPECT_EQ(variable("ShutLeft"), "7") << "objects inside it move within it";
}

TEST_F(CustomWindowsTest, FramesFollowTheOptions) {
    struct Case {
        const char* options;
        Qt::WindowFlags present;
        Qt::WindowFlags absent;
    } cases[] = {
        {"", Qt::Dialog | Qt::WindowCloseButtonHint, Qt::FramelessWindowHint},
        {"NoBorder ToolWindow", Qt::FramelessWindowHint, Qt::WindowTitleHint},
        {"toolwindow sizeable", Qt::Tool, Qt::FramelessWindowHint},
        {"Sizeable NoCloseBtn", Qt::WindowTitleHint,
         Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint},
    };
    for (const Case& row : cases) {
        // -1,-1 is passed as the position in every row.
        run(std::string("CustomWindow \"T\" \"-1\" \"-1\" \"Box\" \"") + row.options + "\"");
        TFloatingWindowForm* form = windows().find("Box");
        ASSERT_NE(form, nullptr) << row.options;
        EXPECT_EQ(form->windowFlags() & row.present, row.present) << row.options;
        EXPECT_EQ(form->windowFlags() & row.absent, Qt::WindowFlags()) << row.options;
        const bool sizeable = std::string_view(row.options).find("Sizeable") != std::string::npos;
        // Only Sizeable lets the minimum and maximum sizes differ; otherwise the size is fixed.
        EXPECT_EQ(form->minimumSize() == form->maximumSize(), !sizeable) << row.options;
        // Each row closes the window so that the next options string builds a new form.
        run("CloseCustomWindow \"Box\"");
    }
    // FIXEDPOS: a child of the publication window at its page position, whatever else.
    run("CustomWindow \"T\" \"15\" \"25\" \"Box\" \"FIXEDPOS Exclusive NoBorder\"");
    TFloatingWindowForm* fixed = windows().find("Box");
    ASSERT_NE(fixed, nullptr);
    // FIXEDPOS makes the form a child widget rather than a top-level window, and Exclusive has no
    // effect with it.
    EXPECT_FALSE(fixed->isWindow());
    EXPECT_EQ(fixed->mapToGlobal(QPoint(0, 0)), pageScreenOrigin(pages()) + QPoint(15, 25));
    EXPECT_FALSE(fixed->exclusive());
}

TEST_F(CustomWindowsTest, KeptWindowsOutliveTheCloseCommandsButNotThePublication) {
    // "@" keeps Palette open through CloseCustomWindow by name, CloseCustomWindow with an empty
    // name and CloseWindow with an empty name; only the plain Box window closes.
    run("CustomWindow \"Kept\" \"0\" \"0\" \"Palette\" \"@\"\n"
        "CustomWindow \"Plain\" \"0\" \"0\" \"Box\" \"\"\n"
        "CloseCustomWindow \"Palette\"\nCloseCustomWindow \"\"\nCloseWindow \"\"");
    // The plain window's closing completes later, so the test waits for it.
    ASSERT_TRUE(processUntil([&] { return windows().find("Box") == nullptr; }));
    ASSERT_NE(windows().find("Palette"), nullptr);

    // QPointer becomes null once the object is deleted, which shows whether shut-down freed it.
    QPointer<TTomeletObj> palette =
        FindObject(pages(), windows().customBackgrounds(), "Palette").object;
    variables_.SetVariable("Order", "");
    window_->requestClose(ShutdownSource::Tomelet);
    EXPECT_TRUE(closed_);
    EXPECT_TRUE(windows().windows().empty());
    // Objects freed with deleteLater are only deleted when DeferredDelete events are delivered,
    // which this forces now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(palette.isNull()) << "the publication's end frees the window's object";
}

TEST_F(CustomWindowsTest, WindowsCloseBeforeThePageIsLeftAtShutDown) {
    std::string order;
    const int subscription =
        variables_.subscribe([&](std::string_view name, std::optional<std::string_view> value) {
            // The variables are cleared at the very end.
            if (name == "[ORDER]" && value && !value->empty()) order = *value;
        });
    run("CustomWindow \"T\" \"0\" \"0\" \"Palette\" \"@\"");
    window_->requestClose(ShutdownSource::Tomelet);
    variables_.unsubscribe(subscription);
    // The kept window closes ("close,") before page One's exit script runs ("exit,").
    EXPECT_EQ(order, "open,close,exit,");
}

TEST_F(CustomWindowsTest, AButtonClosesItsOwnWindowFromItsScript) {
    run("CustomWindow \"T\" \"0\" \"0\" \"Palette\" \"\"");
    TTomeletObj* shut = FindObject(pages(), windows().customBackgrounds(), "Shut").object;
    ASSERT_NE(shut, nullptr);
    // Shut's script closes its own window and then still goes on to set [After]; closing the
    // window does not end the script that asked for it.
    QTest::mouseClick(shut, Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return variable("After") == "ran"; }));
    EXPECT_TRUE(windows().windows().empty());
    // Page index 1 shows that Shut went back to page One with its container.
    EXPECT_EQ(FindObject(pages(), {}, "Shut").pageIndex, 1);
}

TEST_F(CustomWindowsTest, AnExclusiveWindowHoldsItsScriptWhileOthersRun) {
    AnsweredDialogs answered;
    // Another script, started from a timer while the window is open, closes it.
    QTimer::singleShot(100, [this] {
        EXPECT_EQ(windows().exclusiveCount(), 1);
        EXPECT_EQ(QApplication::activeModalWidget(), windows().find("Box"));
        EXPECT_FALSE(windows().find("Box")->windowFlags() & Qt::WindowStaysOnTopHint);
        scripting_->interpreter().RunScript("SetVar \"[Order]\" \"![Order]timer,\"\n"
                                            "CloseCustomWindow \"Box\"",
                                            0, 0, "Timer");
    });
    run("CustomWindow \"T\" \"-1\" \"-1\" \"Box\" \"Exclusive\"\n"
        "SetVar \"[Order]\" \"![Order]after,\"");
    // The timer script writes first, then Box_OnClose adds "box," as the window shuts, and only
    // then does the held script resume with "after,".
    EXPECT_EQ(variable("Order"), "timer,box,after,");
    EXPECT_EQ(windows().exclusiveCount(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(CustomWindowsTest, BadNamesGiveClearErrorsAndOpenNothing) {
    // Each failing command's [LastError] is copied straight after it, before the next command can
    // change it. The two close commands with unknown names are not checked.
    run("CustomWindow \"T\" \"0\" \"0\" \"Nope\" \"\"\nSetVar \"[Error]\" \"[LastError]\"\n"
        "CloseWindow \"Nothing\"\nCloseCustomWindow \"Nothing\"\n"
        "ImageWindow \"T\" \"0\" \"0\" \"missing.png\"\nSetVar \"[Image]\" \"[LastError]\"\n"
        "TextWindow \"T\" \"0\" \"0\" \"0\" \"0\" \"missing.txt\" \"\"\n"
        "SetVar \"[Text]\" \"[LastError]\"");
    EXPECT_EQ(variable("Error"), "\"Nope\"||This object does not exist.");
    EXPECT_EQ(variable("Image"), "\"missing.png\"||This file does not exist!");
    EXPECT_EQ(variable("Text"), "\"missing.txt\"||This file does not exist!");
    EXPECT_TRUE(windows().windows().empty());
}

TEST_F(CustomWindowsTest, ImageAndTextWindowsOpenOnceAndCloseByName) {
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const std::string file = writePicture("red.png", picture);
    writeFile(folder_ / "note.txt", "A line of text\r\nand a second, longer line of text\r\n");
    const std::string text = (folder_ / "note.txt").string();
    // Opening the same image twice gives one window, keyed by the file path. The second call's 0,0
    // does not move it from 5,6.
    run("ImageWindow \"Red\" \"5\" \"6\" \"" + file + "\"\nImageWindow \"Red\" \"0\" \"0\" \"" +
        file + "\"\nTextWindow \"Note\" \"-1\" \"-1\" \"0\" \"0\" \"" + text + "\" \"\"");
    ASSERT_EQ(windows().windows().size(), 2u);
    TFloatingWindowForm& image = *windows().find(file);
    EXPECT_EQ(image.size(), QSize(60, 40));
    // The image window is as large as the picture and cannot grow beyond it.
    EXPECT_EQ(image.maximumSize(), QSize(60, 40));
    EXPECT_EQ(image.pos(), pageScreenOrigin(pages()) + QPoint(5, 6));

    TFloatingWindowForm& note = *windows().find(text);
    auto* article = dynamic_cast<TFloatingArticle*>(note.content());
    ASSERT_NE(article, nullptr);
    EXPECT_TRUE(article->isReadOnly());
    EXPECT_EQ(article->lineWrapMode(), QTextEdit::NoWrap);
    const QFontMetrics metrics(article->font());
    // Without wrapping, the window is wider than the text's longest line.
    EXPECT_GT(note.width(), metrics.horizontalAdvance("and a second, longer line of text"));
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // -1 for x centres the window across the primary screen's work area.
    EXPECT_EQ(note.x(), work.x() + (work.width() - note.width()) / 2) << "centred";

    run("CloseWindow \"" + text + "\"");
    EXPECT_EQ(windows().windows().size(), 1u);
    run("CloseWindow \"Find\"");
    // The name "Find" is kept for the find window, so it does not close the other windows.
    EXPECT_EQ(windows().windows().size(), 1u) << "\"Find\" closes the find window alone";
    run("CloseCustomWindow \"\"");
    // Pumps events so that a deferred close would have happened before the count is read.
    processUntil([] { return false; }, 50);
    EXPECT_EQ(windows().windows().size(), 1u) << "image windows are not custom windows";
    // An empty name in CloseWindow closes windows of every kind, the image window included.
    run("CloseWindow \"\"");
    ASSERT_TRUE(processUntil([this] { return windows().windows().empty(); }));
}

TEST_F(CustomWindowsTest, ATextWindowShowsVariablesAndFollowsTheirChanges) {
    writeFile(folder_ / "score.txt", "Score: [Score] points");
    const std::string text = (folder_ / "score.txt").string();
    run("SetVar \"[Score]\" \"5\"\nTextWindow \"Score\" \"0\" \"0\" \"0\" \"0\" \"" + text +
        "\" \"\"");
    auto* article = dynamic_cast<TFloatingArticle*>(windows().find(text)->content());
    ASSERT_NE(article, nullptr);
    // [Score] is replaced by its value when the window opens, and again on each change to it.
    EXPECT_EQ(article->toPlainText().toStdString(), "Score: 5 points");
    run("SetVar \"[Score]\" \"12\"");
    EXPECT_EQ(article->toPlainText().toStdString(), "Score: 12 points");
}

TEST_F(CustomWindowsTest, WrappedTextWindowsTakeTheGivenWidth) {
    std::string words;
    // 80 words of five characters make 400 characters on one line, far wider than 150 pixels, so
    // wrapping decides the layout.
    for (int count = 0; count < 80; ++count)
        words += "word ";
    writeFile(folder_ / "long.txt", words);
    run("TextWindow \"Long\" \"0\" \"0\" \"150\" \"100\" \"" + (folder_ / "long.txt").string() +
        "\" \"wordwrap\"");
    TFloatingWindowForm* form = windows().find((folder_ / "long.txt").string());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->size(), QSize(150, 100));
    EXPECT_EQ(static_cast<QTextEdit*>(form->content())->lineWrapMode(), QTextEdit::WidgetWidth);
}

TEST_F(CustomWindowsTest, WindowsStayOpenAcrossAChainAndFreeTheirObjectAfterwards) {
    run("CustomWindow \"T\" \"0\" \"0\" \"Palette\" \"\"");
    QPointer<TTomeletObj> palette =
        FindObject(pages(), windows().customBackgrounds(), "Palette").object;
    // beginChaining must succeed before the window closes for chaining. started_ is reset so that
    // the wait below sees the next publication start.
    ASSERT_TRUE(window_->beginChaining(false));
    window_->closeForChaining(false);
    started_ = false;
    window_->createFromPublication(publicationModel("TITLE=Next\nNEWPAGE=Only\n"), {});
    window_->present();
    ASSERT_TRUE(processUntil([this] { return started_; }));
    ASSERT_NE(windows().find("Palette"), nullptr);
    // The same object pointer shows that the window kept its object across the chain.
    EXPECT_EQ(FindObject(pages(), windows().customBackgrounds(), "Palette").object, palette);
    run("CloseCustomWindow \"Palette\"");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(palette.isNull()) << "its page went with the publication before";
}

// While N_OnClose runs, the window is still open and holds its object: the names of the
// object and of what it holds lead into the window, not to the page Two object of the same name.
class CustomWindowClosingTest : public ScriptedWindowFixture {};

TEST_F(CustomWindowClosingTest, OnCloseStillFindsTheWindowAndItsObjects) {
    createScriptedWindow(
        "TITLE=Closing\nSCREENWIDTH=400\nSCREENHEIGHT=300\nSHOWERRORS=No\n"
        "SUBROUTINEACTION=:Panel_OnClose\xB6GetObjectInfo \"Panel\" \"Width\" \"[Width]\"\xB6"
        "GetObjectInfo \"Inner\" \"AbsLeft\" \"[InnerLeft]\"\xB6Return\n"
        "NEWPAGE=One\nOBJECTTYPE=21\nNAME=Panel\nX=20\nY=30\nW=120\nH=80\nCONTAINERBEGIN\n"
        "OBJECTTYPE=5\nNAME=Inner\nX=7\nY=5\nW=20\nH=20\nCONTAINEREND\n"
        "NEWPAGE=Two\nOBJECTTYPE=5\nNAME=Panel\nX=0\nY=0\nW=30\nH=30\n");
    showAndStart();
    // Panel_OnClose runs while the window still holds Panel, so it reads the window object's width
    // of 120 and not the 30 of page Two's Panel.
    run("CustomWindow \"Panel\" \"0\" \"0\" \"Panel\" \"\"\nCloseCustomWindow \"Panel\"");
    ASSERT_TRUE(processUntil([this] { return scripting_->windowList().windows().empty(); }));
    EXPECT_EQ(variable("Width"), "120");
    EXPECT_EQ(variable("InnerLeft"), "7") << "placed in the window, not yet back on its page";
}

// The find commands search the files that TextWindow lines name after a page's objects, and
// open the window of the file that holds the match.
class TextWindowSearchTest : public ScriptedWindowFixture {};

TEST_F(TextWindowSearchTest, AMatchInATextWindowFileOpensItsWindowAndSelectsIt) {
    writeFile(folder_ / "fruit.txt", "Apples\r\nA ripe pear\r\nAnother pear\r\n");
    const std::string file = (folder_ / "fruit.txt").string();
    createScriptedWindow("TITLE=Find\nSCREENWIDTH=300\nSCREENHEIGHT=200\nSHOWERRORS=No\n"
                         "L_FINDERROR=Nothing more.\nNEWPAGE=One\n"
                         "OBJECTTYPE=8\nNAME=Label\nX=0\nY=0\nW=100\nH=20\nTEXT=A pear label\n"
                         "OBJECTTYPE=3\nNAME=Open\nX=0\nY=40\nW=60\nH=20\nTEXT=Open\n"
                         "OBJACTION=TextWindow \"Fruit\" \"0\" \"0\" \"0\" \"0\" \"" +
                         file + "\" \"\"\n");
    showAndStart();
    FloatingWindowList& windows = scripting_->windowList();
    // "PEAR" matches "pear" without case, and the label on the page holds the first match.
    run("FindFirst \"PEAR\" \"\"");
    EXPECT_TRUE(windows.windows().empty()) << "the page's own objects come first";
    // The next match lies in the file the Open button's TextWindow line names, so its window opens
    // with the match selected.
    run("FindNext");
    TFloatingWindowForm* form = windows.find(file);
    ASSERT_NE(form, nullptr);
    auto* text = static_cast<QTextEdit*>(form->content());
    EXPECT_EQ(text->textCursor().selectedText(), "pear");
    const int first = text->textCursor().selectionStart();
    // "Another pear" is found in the window that is already open, and no second window opens.
    run("FindNext");
    EXPECT_EQ(windows.windows().size(), 1u);
    EXPECT_GT(text->textCursor().selectionStart(), first) << "the next match in the same file";
}

// Any script of an object may name the text file: a field's lose-focus script, a list's double
// click, a picture's right click.
TEST_F(TextWindowSearchTest, TextWindowLinesOfEveryObjectScriptAreSearched) {
    writeFile(folder_ / "fruit.txt", "A ripe pear\r\n");
    const std::string file = (folder_ / "fruit.txt").string();
    const std::string line = "TextWindow \"Fruit\" \"0\" \"0\" \"0\" \"0\" \"" + file + "\" \"\"";
    struct Case {
        const char* object;
    } cases[] = {
        {"OBJECTTYPE=9\nNAME=Field\nX=0\nY=0\nW=100\nH=20\nOBJLOSEFOCUSACTION="},
        {"OBJECTTYPE=10\nNAME=List\nX=0\nY=0\nW=100\nH=60\nDBLCLICK="},
        {"OBJECTTYPE=4\nNAME=Photo\nX=0\nY=0\nW=100\nH=60\nOBJRACTION="},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.object);
        createScriptedWindow("TITLE=Find\nSCREENWIDTH=300\nSCREENHEIGHT=200\nSHOWERRORS=No\n"
                             "L_FINDERROR=Nothing more.\nNEWPAGE=One\n" +
                             std::string(each.object) + line + "\n");
        showAndStart();
        run("FindFirst \"PEAR\" \"\"");
        TFloatingWindowForm* form = scripting_->windowList().find(file);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(static_cast<QTextEdit*>(form->content())->textCursor().selectedText(), "pear");
        // Both objects are released, scripting_ before window_, so each case builds its
        // publication from nothing.
        scripting_.reset();
        window_.reset();
    }
}

} // namespace
} // namespace tomelet::testing
