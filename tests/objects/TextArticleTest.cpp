/*
 * Tests text objects and articles on a page through TextFixture: how RTF, plain text and caret
 * markup are drawn, how link clicks run scripts or jump to bookmarks, and how bracketed variables
 * in text and file names refresh through ObjVarChanged. Rendering checks compare cropped page
 * images with references in one folder. Behaviour checks read plainText, scroll bar values and the
 * scripts recorded in environment_.runs. LinkedArticleTest builds several boxes over one story
 * file; its chain helper links them and then processes posted events, so each box's share is
 * settled before a test reads it.
 */
#include "objects/text/MergeFields.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TextFixture.h"

#include <QApplication>
#include <QScrollBar>

namespace tomelet::testing {
namespace {

// Folder of the reference images that the rendering checks compare against.
constexpr std::string_view References = "tests/objects/reference";

// A link to a script, a link to a bookmark far below, and the bookmark.
constexpr std::string_view LinkMarkup = "Go ^LBeep=Beep|PlaySound \"a|b\"^l or ^LDown=:Far^l\r\n"
                                        "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                                        "^MFar^mFar away\r\n"
                                        "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

// Adds no members; it gives the article tests a suite name of their own.
class TextArticleTest : public TextFixture {};

// The object placed below shows through around the text. The second object is plain text set
// through Text, Font, FontSize and TextColour keys, and its braces must show literally rather than
// being read as RTF.
TEST_F(TextArticleTest, TextObjectsShowRtfAndPlainTextOverThePage) {
    placeBelow(QRect(0, 0, 60, 120));
    text("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}Plain \\b bold \\cf1 red\\par "
         "\\qc centred}");
    ObjectDefinition plain = textDefinition(ObjectType::Text, "Plain", QRect(10, 80, 200, 30));
    addKey(plain, PublicationKey::Text, "Just text, {not} RTF");
    addKey(plain, PublicationKey::Font, "Times New Roman");
    addKey(plain, PublicationKey::FontSize, "12");
    addKey(plain, PublicationKey::TextColour, std::to_string(0x800000));
    shown<TTomeletText>(plain);
    EXPECT_TRUE(matchesReference(render().copy(0, 0, 220, 120), References, "text-rtf-and-plain"));
}

TEST_F(TextArticleTest, MarkupArticlesShowLinksDoubleUnderlinedAndBookmarksHidden) {
    // Caret codes here pair an upper-case opener with its lower-case closer. In the expected plain
    // text the bookmark name "Mark" is gone, leaving the two spaces that surrounded it.
    TTomeletArticle& shown =
        article("^BTitle^b ^F14big^f text\r\n^P9Red^p ^LLink=Beep^l ^MMark^m end\r\n", "a.txt",
                QRect(10, 10, 200, 60));
    // "^f" becomes "\fs20" without a delimiter, so RTF takes the blank after it as one; the
    // authoring tool's articles look the same.
    EXPECT_EQ(shown.Article()->plainText().toStdString(), "Title bigtext Red Link  end ");
    // The crop is the 200 x 60 article at (10, 10) plus a 10-pixel margin to the right and below.
    EXPECT_TRUE(matchesReference(render().copy(0, 0, 220, 80), References, "article-markup"));
}

// LINKCOLOR colours link text and both underlines, over the colour the text gives them, and
// only on screen: the text saved back keeps its own.
TEST_F(TextArticleTest, LinksShowInThePublicationsLinkColour) {
    // The link is double-underlined text followed by its hidden target, the link form used
    // throughout these tests. Its text is coloured red by the colour table.
    environment_.linkColourSetting = 0x00C000; // green
    TTomeletText& label = text("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 "
                               "{\\uldb WWWWWWWW}{\\v Beep}}");
    const QImage drawn = render();
    // Counts strongly green and strongly red pixels across the whole render. Over 20 green pixels
    // and no red ones means the link colour replaced the text's own red everywhere it drew.
    int green = 0, red = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            if (pixel.green() > 120 && pixel.red() < 80) ++green;
            if (pixel.red() > 120 && pixel.green() < 80) ++red;
        }
    EXPECT_GT(green, 20);
    EXPECT_EQ(red, 0);
    // The red colour-table entry must survive in the saved RTF.
    EXPECT_NE(label.WPLabel()->saveRtf().find("\\red255\\green0\\blue0"), std::string::npos);
}

// Clicking the link text runs one script, named after the article, with the HyperlinkClicked
// source. The click also puts the link's text, not its target, into HyperlinkClickedText.
TEST_F(TextArticleTest, ClickedLinksRunTheirScriptOrJumpToTheirBookmark) {
    TTomeletArticle& shown = article(LinkMarkup, "links.txt");
    TSpecialWPRichText& control = *shown.Article();

    clickAt(control, pointOf(control, "Beep"));
    ASSERT_EQ(environment_.runs.size(), 1u);
    EXPECT_EQ(environment_.runs[0].script, "Beep\r\nPlaySound \"a|b\"");
    EXPECT_EQ(environment_.runs[0].source, ObjectSource::HyperlinkClicked);
    EXPECT_EQ(environment_.runs[0].name, "Art");
    EXPECT_EQ(environment_.variables().LookupVariable("HyperlinkClickedText"), "Beep");

    // The article starts at the top, so a later nonzero scroll value can only come from the
    // bookmark jump.
    EXPECT_EQ(control.verticalScrollBar()->value(), 0);
    clickAt(control, pointOf(control, "Down"));
    EXPECT_EQ(environment_.runs.size(), 1u) << "a bookmark link runs no script";
    EXPECT_EQ(environment_.variables().LookupVariable("HyperlinkClickedText"), "Down");
    EXPECT_GT(control.verticalScrollBar()->value(), 0);
    EXPECT_EQ(control.cursorRect().top(), 0) << "the bookmark's line is at the top";
}

// In a text object a target starting with ':' is not a bookmark jump; it is handed over unchanged
// as the script.
TEST_F(TextArticleTest, TextObjectsRunEveryTargetAsAScript) {
    TTomeletText& label = text("{\\rtf1 See {\\uldb there}{\\v :Mark}.}");
    clickAt(*label.WPLabel(), pointOf(*label.WPLabel(), "there"));
    ASSERT_EQ(environment_.runs.size(), 1u);
    EXPECT_EQ(environment_.runs[0].script, ":Mark");
    EXPECT_EQ(environment_.runs[0].source, ObjectSource::HyperlinkClicked);
}

// A click on the plain word outside the link runs the object's Action key with the Click source,
// not a hyperlink run.
TEST_F(TextArticleTest, ClicksBesideLinksAreTheTextObjectsOwn) {
    ObjectDefinition made = textDefinition(ObjectType::Text, "Label", QRect(10, 10, 200, 40));
    addKey(made, PublicationKey::Text, "{\\rtf1 Plain {\\uldb link}{\\v Beep}}");
    addKey(made, PublicationKey::Action, "GotoPage \"Two\"");
    TTomeletText& label = shown<TTomeletText>(made);
    clickAt(*label.WPLabel(), pointOf(*label.WPLabel(), "Plain"));
    ASSERT_EQ(environment_.runs.size(), 1u);
    EXPECT_EQ(environment_.runs[0].script, "GotoPage \"Two\"");
    EXPECT_EQ(environment_.runs[0].source, ObjectSource::Click);
}

// Variable names match without regard to case: "[score]" in the article and "[SCORE]" in the
// notices both reach "[Score]". Nested references resolve from the inside: Index 2 makes
// [Item[Index]] read [Item2], giving "pear". The test calls ObjVarChanged itself after each
// SetVariable, and that call is what refreshes the shown text here.
TEST_F(TextArticleTest, VariablesInTheTextFollowTheirVariables) {
    VariableStore& variables = environment_.variables();
    variables.SetVariable("[Score]", "5");
    variables.SetVariable("[Index]", "2");
    variables.SetVariable("[Item2]", "pear");
    TTomeletText& label = text("Score: [Score], item [Item[Index]].");
    TTomeletArticle& shown = article("{\\rtf1 Total [score]; {\\v [Score]} hidden}");
    EXPECT_EQ(label.WPLabel()->plainText().toStdString(), "Score: 5, item pear.");
    EXPECT_EQ(shown.Article()->plainText().toStdString(), "Total 5;  hidden");

    variables.SetVariable("[Score]", "12");
    label.ObjVarChanged("[SCORE]", "12");
    shown.ObjVarChanged("[SCORE]", "12");
    variables.SetVariable("[Index]", "3");
    label.ObjVarChanged("[INDEX]", "3");
    // With Index at 3, [Item3] has no value, so the reference shows as nothing. The article is not
    // told of INDEX because its text does not use it.
    EXPECT_EQ(label.WPLabel()->plainText().toStdString(), "Score: 12, item .");
    EXPECT_EQ(shown.Article()->plainText().toStdString(), "Total 12;  hidden");
    // The caption keeps the references, not the values.
    EXPECT_EQ(label.Txt(), "Score: [Score], item [Item[Index]].");
}

// Two adjacent references to one variable must stay two fields: "55" becomes "1212" rather than
// one merged field.
TEST_F(TextArticleTest, TheSameVariableTwiceSideBySideStaysTwoFieldsAlsoInSavedText) {
    VariableStore& variables = environment_.variables();
    variables.SetVariable("[Score]", "5");
    TTomeletText& label = text("[Score][Score]");
    EXPECT_EQ(label.WPLabel()->plainText().toStdString(), "55");
    variables.SetVariable("[Score]", "12");
    label.ObjVarChanged("[SCORE]", "12");
    EXPECT_EQ(label.WPLabel()->plainText().toStdString(), "1212");

    // Reloading the saved RTF into a fresh control and refreshing every field with "7" gives "77".
    // That shows both fields survived saving, and refreshMergeFields returns true for that
    // refresh.
    TSpecialWPRichText reread(nullptr);
    reread.loadContent(label.WPLabel()->saveRtf());
    EXPECT_EQ(reread.plainText().toStdString(), "1212");
    EXPECT_TRUE(refreshMergeFields(
        *reread.document(), [](const QString&) { return QStringLiteral("7"); }, QString()));
    EXPECT_EQ(reread.plainText().toStdString(), "77");
}

// The file name holds a variable reference, so a change to [Which] makes the article load the
// other file.
TEST_F(TextArticleTest, AVariableInTheFileNameReloadsTheArticleFromTheTop) {
    file("one.rtf", "{\\rtf1 First}");
    file("two.rtf", "{\\rtf1 Second}");
    environment_.variables().SetVariable("[Which]", "one");
    ObjectDefinition made = textDefinition(ObjectType::Article, "Art", QRect(0, 0, 100, 50));
    addKey(made, PublicationKey::FileName, folder_.folder() + "[Which].rtf");
    TTomeletArticle& which = shown<TTomeletArticle>(made);
    EXPECT_EQ(which.Article()->plainText().toStdString(), "First");
    environment_.variables().SetVariable("[Which]", "two");
    which.ObjVarChanged("[WHICH]", "two");
    EXPECT_EQ(which.Article()->plainText().toStdString(), "Second");
}

// An absent file shows nothing, and an RTF cut short shows what was read before the cut.
TEST_F(TextArticleTest, MissingAndDamagedFilesLeaveTheArticleEmptyOrPartial) {
    ObjectDefinition missing = textDefinition(ObjectType::Article, "Gone", QRect(0, 0, 100, 50));
    addKey(missing, PublicationKey::FileName, (folder_ / "absent.rtf").string());
    EXPECT_TRUE(shown<TTomeletArticle>(missing).Article()->plainText().isEmpty());
    EXPECT_EQ(article("{\\rtf1 Cut sh", "cut.rtf").Article()->plainText().toStdString(), "Cut sh");
    // The explicit length of 24 keeps the embedded NUL and the byte after it in the string. With a
    // huge \bin count, the damaged RTF shows nothing.
    EXPECT_EQ(article(std::string("{\\rtf1 {{{{\\bin999999 \0\xff", 24), "bad.rtf")
                  .Article()
                  ->plainText()
                  .size(),
              0);
    // Broken caret markup carries no expectation; this article only has to load.
    article("^L^L^M^m^F-99999999999^P^Lx=", "odd.txt");
    ObjectDefinition folder = textDefinition(ObjectType::Article, "Dir", QRect(0, 0, 100, 50));
    addKey(folder, PublicationKey::FileName, folder_.folder());
    // A folder given as the file name leaves the article empty.
    EXPECT_TRUE(shown<TTomeletArticle>(folder).Article()->plainText().isEmpty());
}

// Bookmark lookup ignores case, so "far" finds "Far". Leaving the page drops the control, so
// Article() returns null. Entering again rebuilds it at the saved scroll value. An unknown
// bookmark returns false and does not move the view.
TEST_F(TextArticleTest, ArticlesKeepTheirPlaceWhileTheirPageIsAway) {
    TTomeletArticle& shown = article(LinkMarkup, "links.txt");
    ASSERT_TRUE(shown.jumpToBookmark("far"));
    const int place = shown.Article()->verticalScrollBar()->value();
    ASSERT_GT(place, 0);
    shown.ObjPageLeave();
    EXPECT_EQ(shown.Article(), nullptr);
    shown.ObjPageEnter();
    EXPECT_EQ(shown.Article()->verticalScrollBar()->value(), place);
    EXPECT_FALSE(shown.jumpToBookmark("Nowhere"));
}

// The key is sent straight to the control with the caret at the start. The view must still scroll
// by exactly one singleStep.
TEST_F(TextArticleTest, DownScrollsByALineWhereverTheCaretIs) {
    TTomeletArticle& shown = article(LinkMarkup, "links.txt");
    TSpecialWPRichText& control = *shown.Article();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &down);
    EXPECT_EQ(control.verticalScrollBar()->value(), control.verticalScrollBar()->singleStep());
}

// Focus needs an active window, hence activateWindow and setActiveWindow before setFocus. The
// viewport is grabbed anew after each marquee change, so the setting is read when the view is
// painted.
TEST_F(TextArticleTest, AFocusedArticleWithABorderShowsTheMarqueeOnlyWithTheMarqueeOn) {
    ObjectDefinition made = textDefinition(ObjectType::Article, "Art", QRect(10, 10, 200, 100));
    made.lineWidth = 4;
    addKey(made, PublicationKey::FileName, file("a.txt", "Plain words"));
    TTomeletArticle& shown = this->shown<TTomeletArticle>(made);
    TSpecialWPRichText& control = *shown.Article();
    const auto view = [&] { return control.viewport()->grab().toImage(); };
    const QImage unfocused = view();
    pages_->activateWindow();
    QApplication::setActiveWindow(pages_.get());
    control.setFocus();
    ASSERT_TRUE(control.hasFocus());
    environment_.marquee = false;
    EXPECT_EQ(view(), unfocused);
    environment_.marquee = true;
    EXPECT_NE(view(), unfocused);
}

// Find ignores case and returns a character position: "Alpha " is 6 long, so the first "beta" is
// at 6, and that match is selected. Searching from the next position finds the later "beta", and a
// missing word gives -1. Select-all text leaves out the hidden target "Beep".
TEST_F(TextArticleTest, FindSelectsTheMatchAndCopyingLeavesHiddenTextOut) {
    TTomeletArticle& shown = article("{\\rtf1 Alpha {\\uldb beta}{\\v Beep} gamma beta}");
    const int first = shown.find("BETA", 0);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(shown.selectedText(), "beta");
    EXPECT_GT(shown.find("beta", first + 1), first);
    EXPECT_EQ(shown.find("delta", 0), -1);
    shown.Article()->selectAll();
    EXPECT_EQ(shown.selectedText(), "Alpha beta gamma beta");
}

// Position 7 falls inside the word "text" that was italic. After the font change it is bold and no
// longer italic, and the saved text carries \b but keeps the [X] reference.
TEST_F(TextArticleTest, SettingTheFontOfATextObjectWritesItIntoTheText) {
    TTomeletText& label = text("{\\rtf1 Some {\\i text} [X]}");
    ObjectFont font = label.objectFont();
    font.styleBits = FontStyleBit::Bold;
    label.setObjectFont(font);
    QTextCursor cursor(label.WPLabel()->document());
    cursor.setPosition(7);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(cursor.charFormat().fontItalic()) << "a new style replaces the old";
    EXPECT_NE(label.Txt().find("\\b"), std::string::npos);
    EXPECT_NE(label.Txt().find("[X]"), std::string::npos);
}

// A text of ten numbered paragraphs through boxes of `height` pixels.
class LinkedArticleTest : public TextFixture {
protected:
    // Every box is 150 wide, set in Arial 10, and reads the same story file.
    TTomeletLinkedArticle& box(const std::string& name, int top, int height) {
        ObjectDefinition made =
            textDefinition(ObjectType::LinkedArticle, name, QRect(10, top, 150, height));
        addKey(made, PublicationKey::FileName, file_);
        addKey(made, PublicationKey::Font, "Arial");
        addKey(made, PublicationKey::FontSize, "10");
        return shown<TTomeletLinkedArticle>(made);
    }

    // Links the boxes in the order given, then processes posted events so the text has flowed
    // before the caller looks.
    std::vector<TTomeletObj*> chain(std::initializer_list<TTomeletLinkedArticle*> boxes) {
        std::vector<TTomeletObj*> objects(boxes.begin(), boxes.end());
        chainLinkedArticles(objects);
        processPosted();
        return objects;
    }

    static std::string shownText(TTomeletLinkedArticle& box) {
        return box.Article()->plainText().toStdString();
    }

    std::string file_ = file("story.txt", "Line 1\r\n\r\nLine 2\r\n\r\nLine 3\r\n\r\nLine 4\r\n"
                                          "\r\nLine 5\r\n\r\nLine 6\r\n\r\n^MEnd^mLine 7\r\n");
};

TEST_F(LinkedArticleTest, TextFlowsFromBoxToBoxAndTheRestIsNotShown) {
    TTomeletLinkedArticle& first = box("One", 0, 50);
    TTomeletLinkedArticle& second = box("Two", 100, 50);
    chain({&first, &second});
    EXPECT_EQ(second.LinkPrev(), &first);
    const std::string one = shownText(first);
    const std::string two = shownText(second);
    EXPECT_NE(one.find("Line 1"), std::string::npos);
    EXPECT_EQ(one.find("Line 4"), std::string::npos);
    EXPECT_EQ(two.find("Line 1"), std::string::npos);
    // If the first box showed nothing, the search for "?" fails and both shares are printed.
    EXPECT_NE(two.find(one.empty() ? "?" : "Line 4"), std::string::npos) << one << "|" << two;
    EXPECT_EQ(two.find("Line 7"), std::string::npos) << "left over after the last box";
    EXPECT_TRUE(matchesReference(render().copy(0, 0, 170, 160), References, "linked-two-boxes"));

    // A smaller first box pushes text on into the second.
    first.placeAt(QRect(10, 0, 150, 20));
    // After placeAt, posted events are processed so the text flows again with the smaller first
    // box.
    processPosted();
    EXPECT_EQ(shownText(first).find("Line 2"), std::string::npos);
    EXPECT_NE(shownText(second).find("Line 2"), std::string::npos);
}

TEST_F(LinkedArticleTest, BoxesAwayFromTheirPageKeepTheirShareAndFindBookmarks) {
    TTomeletLinkedArticle& first = box("One", 0, 50);
    TTomeletLinkedArticle& second = box("Two", 100, 500);
    second.ObjPageLeave();
    chain({&first, &second});
    EXPECT_NE(second.Txt().find("Line 7"), std::string::npos);
    EXPECT_EQ(first.boxWithBookmark("end"), &second);
    EXPECT_EQ(first.boxWithBookmark("none"), nullptr);
    second.ObjPageEnter();
    EXPECT_NE(shownText(second).find("Line 7"), std::string::npos);
}

} // namespace
} // namespace tomelet::testing
