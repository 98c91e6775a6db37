#include "objects/buttons/TTomeletButton.h"
#include "objects/core/FindObject.h"
#include "objects/core/RectangleFlash.h"
#include "objects/inputs/ItemListObject.h"
#include "objects/inputs/TTomeletEditField.h"
#include "objects/text/TBaseArticle.h"
#include "objects/text/TTomeletText.h"
#include "tests/support/ScriptedWindowFixture.h"
#include "tests/windows/ModalDialogDriver.h"
#include "windows/DialogFont.h"
#include "windows/FindForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

namespace tomelet::testing {
namespace {

// A banner on the master page; on page One a label, a hidden label and an article whose
// hidden text also holds the word, an edit field, a password field, a list box and a push
// button; on page Two a label, a long article with the word at its end, a combo box, a check
// box, a radio button and a multi-line edit field; page Three without the master page.
class FindCommandsTest : public ScriptedWindowFixture {
protected:
    AnsweredDialogs dialogs_;

    FindCommandsTest() {
        writeFile(folder_ / "story.rtf",
                  "{\\rtf1 An apple a day{\\v apple}, and APPLE again {\\uldb pineapple}}");
        std::string lines;
        for (int line = 0; line < 60; ++line)
            lines += "Line\r\n";
        writeFile(folder_ / "chapter.txt", lines + "Green apple\r\n");
        createScriptedWindow(
            "TITLE=Find\nSCREENWIDTH=400\nSCREENHEIGHT=300\nSHOWERRORS=No\n"
            "L_OK=OK\nL_CLOSE=Done\nL_FINDTITLE=Search\nL_FINDPROMPT=Look &for\n"
            "L_FINDFIRST=&First\nL_FINDNEXT=&Next\nL_FINDERROR=Nothing more.\n"
            "MASTERPAGE\n"
            "OBJECTTYPE=8\nNAME=Banner\nX=0\nY=260\nW=200\nH=30\nTEXT=Apple banner\n"
            "NEWPAGE=One\n"
            "OBJECTTYPE=8\nNAME=Label\nX=0\nY=0\nW=200\nH=30\nTEXT=Big apple\n"
            "OBJECTTYPE=8\nNAME=Hidden\nX=210\nY=0\nW=100\nH=30\nTEXT=apple\nVISIBLE=No\n"
            "OBJECTTYPE=2\nNAME=Story\nX=0\nY=40\nW=300\nH=100\nFILENAME=" +
            (folder_ / "story.rtf").string() +
            "\nOBJECTTYPE=9\nNAME=Note\nX=0\nY=150\nW=200\nH=24\n"
            "TEXT=Plum, plum and PLUM jam\n"
            "OBJECTTYPE=9\nNAME=Secret\nX=210\nY=150\nW=100\nH=24\nTEXT=plum\nEDITPASSWORD=Yes\n"
            "OBJECTTYPE=10\nNAME=Fruits\nX=310\nY=0\nW=80\nH=60\nVARNAME=Fruit\n"
            "TEXT=Cherry\xB6Plum tart\xB6\x44\x61mson\xB6Sugar plum\n"
            "OBJACTION=SetVar \"[Picks]\" \"[Picks]x\"\n"
            "OBJECTTYPE=3\nNAME=Buy\nX=310\nY=70\nW=80\nH=24\nTEXT=Buy ^plums\n"
            "NEWPAGE=Two\n"
            "OBJECTTYPE=8\nNAME=Other\nX=0\nY=0\nW=200\nH=30\nTEXT=Pear\n"
            "OBJECTTYPE=2\nNAME=Chapter\nX=0\nY=40\nW=200\nH=100\nFILENAME=" +
            (folder_ / "chapter.txt").string() +
            "\nOBJECTTYPE=11\nNAME=Choice\nX=210\nY=0\nW=80\nH=20\nVARNAME=Choice\n"
            "VARTYPE=1\nTEXT=Pear\xB6Plum\n"
            "OBJECTTYPE=12\nNAME=Ripe\nX=210\nY=30\nW=80\nH=20\nTEXT=Ripe pl^um\n"
            "OBJECTTYPE=13\nNAME=Sour\nX=210\nY=60\nW=80\nH=20\nTEXT=Sour\n"
            "OBJECTTYPE=9\nNAME=Notes\nX=210\nY=90\nW=150\nH=60\nEDITMULTILINE=Yes\n"
            "TEXT=First line\xB6second plum\n"
            "NEWPAGE=Three\nSHOWMASTERPAGE=No\n"
            "OBJECTTYPE=8\nNAME=Third\nX=0\nY=0\nW=200\nH=30\nTEXT=Crab APPLE\n");
        showAndStart();
    }

    static constexpr const char* Names[] = {"Banner", "Label",  "Hidden", "Story", "Note",
                                            "Secret", "Fruits", "Buy",    "Other", "Chapter",
                                            "Choice", "Ripe",   "Sour",   "Notes", "Third"};

    TTomeletObj& object(std::string_view name) {
        return *FindObject(window_->pageList(), {}, name).object;
    }

    TSpecialWPRichText* control(std::string_view name) {
        TTomeletObj& found = object(name);
        if (auto* text = dynamic_cast<TTomeletText*>(&found)) return text->WPLabel();
        if (auto* article = dynamic_cast<TBaseArticle*>(&found)) return article->Article();
        return nullptr;
    }

    // Nothing selected, picked or flashing, so that a step shows only what it found.
    void forgetMatches() {
        for (const char* name : Names) {
            TTomeletObj& each = object(name);
            if (TSpecialWPRichText* shown = control(name))
                shown->setTextCursor(QTextCursor(shown->document()));
            if (auto* field = dynamic_cast<TTomeletEditField*>(&each)) {
                if (auto* line = qobject_cast<QLineEdit*>(&field->control())) line->deselect();
                if (auto* lines = qobject_cast<QPlainTextEdit*>(&field->control()))
                    lines->setTextCursor(QTextCursor(lines->document()));
            }
            // Cleared in the variable too, which a new page would show again.
            if (auto* list = dynamic_cast<ItemListObject*>(&each)) {
                if (!list->varName().empty()) variables_.SetVariable(list->varName(), "");
                list->readSelection("");
            }
            delete RectangleFlash::of(each);
        }
    }

    // What an object shows of a match: its selected text, its picked item or "flash".
    std::optional<std::string> matchIn(std::string_view name) {
        TTomeletObj& found = object(name);
        if (TSpecialWPRichText* shown = control(name); shown && shown->textCursor().hasSelection())
            return shown->textCursor().selectedText().toStdString();
        if (auto* field = dynamic_cast<TTomeletEditField*>(&found);
            field && !field->selectedText().empty())
            return field->selectedText();
        if (auto* list = dynamic_cast<ItemListObject*>(&found))
            if (const auto picked = list->entries().firstSelected())
                return list->entries().text(*picked);
        if (RectangleFlash::of(found)) return "flash";
        return std::nullopt;
    }

    // Runs `script` and tells what its search came to: "Object:selected text@page", or the
    // title and text of the message that nothing more was found, which is answered.
    std::string search(std::string_view script) {
        return search([this, script] { run(script); });
    }

    std::string search(const std::function<void()>& act) {
        forgetMatches();
        std::string message;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&message] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            message = "message " + modal->windowTitle().toStdString() + ": " + messageOf(*modal);
            clickButton(*modal, "OK");
        });
        watch.start(5);
        act();
        watch.stop();
        return message.empty() ? selection() : message;
    }

    std::string selection() {
        std::string found;
        for (const char* name : Names)
            if (const std::optional<std::string> match = matchIn(name))
                found += std::string(name) + ":" + *match + "@" + std::to_string(page());
        return found.empty() ? "nothing" : found;
    }

    static std::string messageOf(QWidget& dialog) {
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (!label->text().isEmpty()) return label->text().toStdString();
        return {};
    }

    // Clicks a button of the find window and tells what the search came to, as `search`.
    std::string press(QPushButton* button) {
        return search([button] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    static FindForm* findForm() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<FindForm*>(window)) return form;
        return nullptr;
    }
};

// A search command and what it came to, as `search` tells it.
struct Step {
    const char* script;
    std::string expected;
};

const std::string notFound = "message Search: Nothing more.";

TEST_F(FindCommandsTest, SearchesGoThroughTheScopeInOrderAndBeginAgainAfterTheMessage) {
    const std::string missing = "\"Nowhere\"||This page does not exist.";
    const Step steps[] = {
        {"FindNext", "nothing"},
        // The current page: master objects first, hidden objects and hidden text left out.
        {"FindFirst \"APPLE\" \"\"", "Banner:Apple@1"},
        {"FindNext", "Label:apple@1"},
        {"FindNext", "Story:apple@1"},
        {"FindNext", "Story:APPLE@1"},
        {"FindNext", "Story:apple@1"},
        {"FindNext", notFound},
        {"FindNext", "Banner:Apple@1"},
        {"FindFirst \"kiwi\" \"current\"", notFound},
        // Every page: a match elsewhere brings its page; page Three does not show the master.
        {"FindFirst \"apple\" \"all\"", "Banner:Apple@1"},
        {"FindNext", "Label:apple@1"},
        {"FindNext", "Story:apple@1"},
        {"FindNext", "Story:APPLE@1"},
        {"FindNext", "Story:apple@1"},
        {"FindNext", "Banner:Apple@2"},
        {"FindNext", "Chapter:apple@2"},
        {"FindNext", "Third:APPLE@3"},
        {"FindNext", notFound},
        // Titles in their order, the missing one ending the search.
        {"FindFirst \"apple\" \"three|TWO|Nowhere|One\"", "Third:APPLE@3"},
        {"FindNext", "Banner:Apple@2"},
        {"FindNext", "Chapter:apple@2"},
        {"FindNext", "nothing"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(search(step.script), step.expected) << step.script;
        if (step.expected.starts_with("Chapter")) {
            EXPECT_GT(control("Chapter")->verticalScrollBar()->value(), 0) << "match not in view";
        }
    }
    EXPECT_EQ(variable("LastError"), missing);
}

// Edit fields, list items and button captions in the page order: the next search goes on
// in the same field and the same list, a password is never found, the accelerator's mark is
// no part of a caption, and after the message the search begins again on the first page.
TEST_F(FindCommandsTest, SearchesEditFieldsListItemsAndCaptions) {
    const Step steps[] = {
        {"FindFirst \"PLUM\" \"all\"", "Note:Plum@1"},
        {"FindNext", "Note:plum@1"},
        {"FindNext", "Note:PLUM@1"},
        {"FindNext", "Fruits:Plum tart@1"},
        {"FindNext", "Fruits:Sugar plum@1"},
        {"FindNext", "Buy:flash@1"},
        {"FindNext", "Choice:Plum@2"},
        {"FindNext", "Ripe:flash@2"},
        {"FindNext", "Notes:plum@2"},
        {"FindNext", notFound},
        {"FindNext", "Note:Plum@1"},
        {"FindFirst \"damson\" \"One\"", "Fruits:Damson@1"},
        {"FindNext", notFound},
        {"FindFirst \"buy plums\" \"current\"", "Buy:flash@1"},
        {"FindFirst \"sour\" \"Two\"", "Sour:flash@2"},
        {"FindFirst \"pl^um\" \"all\"", notFound},
        {"FindFirst \"jam\" \"Three|One\"", "Note:jam@1"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(search(step.script), step.expected) << step.script;
        const std::string name = step.expected.substr(0, step.expected.find(':'));
        if (name == "Note" || name == "Notes") {
            auto& field = dynamic_cast<TTomeletEditField&>(object(name));
            EXPECT_EQ(window_->focusWidget(), &field.control()) << step.script;
        }
        if (step.expected.ends_with("flash@" + std::to_string(page()))) {
            const RectangleFlash* flash = RectangleFlash::of(object(name));
            ASSERT_NE(flash, nullptr) << step.script;
            QTRY_COMPARE(flash->inversionsDone(), RectangleFlash::Inversions);
        }
        // Picks are the reader's own: the variable follows the list's rules.
        if (name == "Fruits") {
            EXPECT_EQ(variable("Fruit"), step.expected.substr(7, step.expected.find('@') - 7));
        }
        if (name == "Choice") {
            EXPECT_EQ(variable("Choice"), "2");
        }
    }
    // Each pick changed the variable, cleared before every step, so the change action ran
    // for each.
    QTRY_COMPARE(variable("Picks"), "xxx");
}

// The window as the reader uses it: its texts and font are the publication's, the buttons
// wait for a search text and for a match, and a search over the current page ends with the
// message and begins again.
TEST_F(FindCommandsTest, FindWindowSearchesWhatTheReaderTypes) {
    run("Find \"\"");
    FindForm* form = findForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->windowTitle(), "Search");
    EXPECT_EQ(form->font(), dialogFont(window_->settings()));
    EXPECT_NE(form->findChild<QLabel*>()->text().indexOf("Look &for"), -1);
    EXPECT_EQ(form->findFirstButton()->text(), "&First");
    EXPECT_EQ(form->findNextButton()->text(), "&Next");
    EXPECT_EQ(form->closeButton()->text(), "Done");
    EXPECT_FALSE(form->findFirstButton()->isEnabled());
    EXPECT_FALSE(form->findNextButton()->isEnabled());

    QTest::keyClicks(form->edit(), "PIE");
    EXPECT_TRUE(form->findFirstButton()->isEnabled());
    EXPECT_EQ(press(form->findFirstButton()), "message Search: Nothing more.");
    EXPECT_FALSE(form->findNextButton()->isEnabled());

    form->edit()->clear();
    EXPECT_FALSE(form->findFirstButton()->isEnabled());
    QTest::keyClicks(form->edit(), "big APPLE");
    EXPECT_EQ(press(form->findFirstButton()), "Label:Big apple@1");
    EXPECT_TRUE(form->findNextButton()->isEnabled());
    EXPECT_EQ(press(form->findNextButton()), "message Search: Nothing more.");
    EXPECT_FALSE(form->findNextButton()->isEnabled());
    EXPECT_EQ(press(form->findFirstButton()), "Label:Big apple@1");

    // The window is made once; FindFirst puts its text there and the last text stays.
    EXPECT_EQ(search("FindFirst \"day\" \"current\""), "Story:day@1");
    EXPECT_EQ(findForm(), form);
    EXPECT_EQ(form->edit()->text(), "day");
    EXPECT_TRUE(form->findNextButton()->isEnabled());
    QTest::mouseClick(form->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    run("Find \"ALL\"");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->edit()->text(), "day");
}

} // namespace
} // namespace tomelet::testing
