/*
 * Tests script commands on a text label and on article objects: setting captions and file names,
 * reading object information, and ArticleJumpTo. The fixture writes an RTF file and a plain-text
 * file into the temporary folder, builds a two-page publication that loads them, and starts it.
 * Each test then runs script text and checks LastError, a result variable, the current page, or
 * the article's rich-text control.
 */
#include "messages/Messages.h"
#include "objects/core/FindObject.h"
#include "objects/text/TTomeletArticle.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QScrollBar>

namespace tomelet::testing {
namespace {

// A text object and an article on page One, an article with a bookmark far down on page Two.
class TextCommandsTest : public ScriptedWindowFixture {
protected:
    TextCommandsTest() {
        // The far file puts forty lines before and after its marked line, so in a 100-pixel-high
        // article the bookmark lies well below the first screen, and jumping to it must scroll.
        std::string lines;
        for (int line = 0; line < 40; ++line)
            lines += "Line\r\n";
        writeFile(folder_ / "near.rtf", "{\\rtf1 Near {\\uldb text}{\\v Beep}}");
        writeFile(folder_ / "far.txt", lines + "^MMark^mHere\r\n" + lines);
        createScriptedWindow("TITLE=Text\nSCREENWIDTH=400\nSCREENHEIGHT=300\nSHOWERRORS=No\n"
                             "NEWPAGE=One\n"
                             "OBJECTTYPE=8\nNAME=Label\nX=0\nY=0\nW=200\nH=40\nTEXT=Hello\n"
                             "OBJECTTYPE=2\nNAME=Near\nX=0\nY=50\nW=200\nH=100\nFILENAME=" +
                             (folder_ / "near.rtf").string() +
                             "\n"
                             "NEWPAGE=Two\n"
                             "OBJECTTYPE=2\nNAME=Far\nX=0\nY=0\nW=200\nH=100\nFILENAME=" +
                             (folder_ / "far.txt").string() + "\n");
        showAndStart();
    }

    // The reference dynamic_cast throws std::bad_cast if the named object is not an article.
    TTomeletArticle& article(std::string_view name) {
        return dynamic_cast<TTomeletArticle&>(*FindObject(window_->pageList(), {}, name).object);
    }
};

struct ScriptCase {
    const char* script;
    const char* variable;
    std::string expected;
};

TEST_F(TextCommandsTest, CommandsOnTextObjectsAndArticles) {
    const std::string nearFile = (folder_ / "near.rtf").string();
    // Captions apply only to text objects and file names only to articles; each refusal leaves a
    // message in LastError. A text object's file name reads back as empty, and with nothing
    // selected the selected text is empty. ArticleJumpTo reports an unknown object name but not a
    // non-article or an unknown bookmark.
    const ScriptCase cases[] = {
        {"SetObjectCaption \"Label\" \"Hi there\"\nGetObjectInfo \"Label\" \"Caption\" \"[I]\"",
         "I", "Hi there"},
        {"SetObjectCaption \"Label\" \"Hi\"", "LastError", ""},
        {"SetObjectCaption \"Near\" \"Hi\"", "LastError", GetMessageText(341)},
        {"SetObjectFileName \"Label\" \"a.rtf\"", "LastError", GetMessageText(342)},
        {"GetObjectInfo \"Near\" \"filename\" \"[I]\"", "I", nearFile},
        {"GetObjectInfo \"Label\" \"FileName\" \"[I]\"", "I", ""},
        {"GetObjectInfo \"Near\" \"SelectedText\" \"[I]\"", "I", ""},
        {"ArticleJumpTo \"Nobody\" \"Mark\"", "LastError", "\"Nobody\"||" + GetMessageText(251)},
        {"ArticleJumpTo \"Label\" \"Mark\"", "LastError", ""},
        {"ArticleJumpTo \"Near\" \"Nowhere\"", "LastError", ""},
        {"RefreshObject \"Near\"", "LastError", ""},
    };
    // The cases share one window, so each row sees any changes the earlier rows made.
    for (const ScriptCase& row : cases) {
        run(row.script);
        EXPECT_EQ(variable(row.variable), row.expected) << row.script;
    }
    // None of the commands changed the page.
    EXPECT_EQ(page(), 1);
}

TEST_F(TextCommandsTest, SelectedTextAndANewFileOfAnArticle) {
    // The selection reads back as "Near text": the double-underlined run is included and the
    // hidden RTF run is not.
    article("Near").Article()->selectAll();
    run("GetObjectInfo \"Near\" \"SelectedText\" \"[I]\"");
    EXPECT_EQ(variable("I"), "Near text");
    run("SetObjectFileName \"Near\" \"" + (folder_ / "far.txt").string() + "\"");
    EXPECT_EQ(variable("LastError"), "");
    // The text starts with "Line Line", so the article's old contents were replaced by the far
    // file.
    EXPECT_TRUE(article("Near").Article()->plainText().startsWith("Line Line"));
}

TEST_F(TextCommandsTest, ArticleJumpToGoesToTheArticlesPageAndShowsTheBookmark) {
    // The bookmark name matches regardless of case, and the jump first goes to page Two.
    run("ArticleJumpTo \"Far\" \"mark\"");
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_EQ(page(), 2);
    TSpecialWPRichText& control = *article("Far").Article();
    // The control has scrolled down, and the cursor sits at the top of the view, so the bookmark
    // was scrolled to the top.
    EXPECT_GT(control.verticalScrollBar()->value(), 0);
    EXPECT_EQ(control.cursorRect().top(), 0);
}

} // namespace
} // namespace tomelet::testing
