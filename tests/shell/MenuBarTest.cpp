/*
 * Drives a scripted player window through a small menu publication and checks how its menu bar,
 * items, shortcuts, pictures and commands behave. Each test builds the window from MenuPublication
 * through the fixture, usually shows and starts it, then acts either through Qt (triggering
 * actions, sending keys, grabbing pixels, asking the style for sizes) or through script lines
 * given to run. It then reads back Qt state or script variables. The helpers look items up by
 * MENUNAME in the menu model and reach the QAction built for each, so both sides of one item can
 * be compared.
 */
#include "shell/MenuLook.h"
#include "shell/PublicationMenus.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QStyleOptionMenuItem>
#include <QTest>

namespace tomelet::testing {
namespace {

// Two top menus: File holds Next, a separator line and Quit; Options holds the Sound toggle bound
// to the Sound variable and Where, whose caption embeds [Chapter]. Three pages let Next move from
// page 1 to page 2.
const char* const MenuPublication =
    "TITLE=Menus\nSCREENWIDTH=320\nSCREENHEIGHT=200\n"
    "MENUBEGIN\n"
    "MENUNAME=File\nMENUTEXT=&File\nMENUBEGIN\n"
    "MENUNAME=Next\nMENUTEXT=Next page\nMENUKEY=16462\nMENUACTION=GotoNextPage\n"
    "MENUNAME=Line\nMENUTEXT=-\n"
    "MENUNAME=Quit\nMENUACTION=Exit \"\" \"\"\n"
    "MENUEND\n"
    "MENUNAME=Options\nMENUBEGIN\n"
    "MENUNAME=Sound\nMENUSTATE=11\nMENUVAR=Sound\nMENUACTION=SetVar \"[Clicked]\" \"[Self]\"\n"
    "MENUNAME=Where\nMENUTEXT=Chapter [Chapter]\n"
    "MENUEND\n"
    "MENUEND\n"
    "NEWPAGE=One\nNEWPAGE=Two\nNEWPAGE=Three\n";

class MenuBarTest : public ScriptedWindowFixture {
protected:
    // Looks the item up by its MENUNAME in the model and returns the QAction made for it;
    // EXPECT_NE reports a missing name together with that name.
    QAction& action(std::string_view name) {
        PublicationMenus& menus = *window_->menus();
        TTomeletMenuItem* item = menus.model().findItem(name);
        EXPECT_NE(item, nullptr) << name;
        return *menus.action(*item);
    }
    // A click on the item: the script runs once the menu's event is over.
    void choose(std::string_view name) {
        action(name).trigger();
        // One pass of the event loop lets the posted script run, so checks made right after choose
        // see its direct effects.
        QCoreApplication::processEvents();
    }
};

TEST_F(MenuBarTest, TheMenuBarSitsAboveThePagesAndShowsTheItems) {
    createScriptedWindow(MenuPublication);
    showAndStart();
    QMenuBar* bar = window_->menus()->menuBar();
    ASSERT_NE(bar, nullptr);
    // Two top entries, File and Options; File's three children put the separator made from
    // MENUTEXT=- at index 1.
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), "&File");
    QMenu* file = bar->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->actions().size(), 3);
    EXPECT_TRUE(file->actions()[1]->isSeparator());
    // The Next item's MENUKEY must come out as the Ctrl+N shortcut.
    EXPECT_EQ(file->actions()[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));

    // The page area keeps its size below the bar.
    const auto* scroller = window_->findChild<QScrollArea*>();
    // QRect::bottom is top plus height minus 1, so the +1 means the scroller starts on the first
    // row below the bar, with neither overlap nor gap.
    EXPECT_EQ(scroller->geometry().top(), bar->geometry().bottom() + 1);
    // The window grows by the bar's height so the 320x200 page area stays whole; with a 20-pixel
    // bar the window would be 220 high.
    EXPECT_EQ(window_->height(), 200 + bar->height());
    EXPECT_EQ(window_->pageArea().size(), QSize(320, 200));
    // The client area is what lies below the bar, read and written.
    run("SetVar \"[Read]\" \"[ClientHeight]\"\nSetVar \"[ClientHeight]\" \"150\"");
    // ClientHeight reads the 200 page rows rather than the window height, and writing 150 makes
    // the window 150 plus the bar.
    EXPECT_EQ(variable("Read"), "200");
    EXPECT_EQ(window_->height(), 150 + bar->height());
    // The client area's corner on the screen lies below the bar too.
    run("SetVar \"[Left]\" \"[PubLeft]\"\nSetVar \"[Top]\" \"[PubTop]\"");
    // PubLeft and PubTop must equal the global position of the window's point just under the bar.
    const QPoint client = window_->mapToGlobal(QPoint(0, bar->height()));
    EXPECT_EQ(variable("Left"), std::to_string(client.x()));
    EXPECT_EQ(variable("Top"), std::to_string(client.y()));
}

TEST_F(MenuBarTest, ChosenItemsRunTheirScriptsAndFollowTheirVariables) {
    createScriptedWindow(MenuPublication);
    showAndStart();
    choose("Next");
    // The page change comes from the posted script, so the test waits for it instead of checking
    // at once.
    EXPECT_TRUE(processUntil([this] { return page() == 2; }));

    QAction& sound = action("Sound");
    EXPECT_TRUE(sound.isCheckable());
    EXPECT_FALSE(sound.isChecked());
    // The first choice checks Sound and writes Checked into its variable, and [Clicked] receives
    // the item's [Self], here its name.
    choose("Sound");
    EXPECT_TRUE(sound.isChecked());
    EXPECT_EQ(variable("Sound"), "Checked");
    EXPECT_EQ(variable("Clicked"), "Sound");
    // A second choice unchecks it and empties the variable.
    choose("Sound");
    EXPECT_FALSE(sound.isChecked());
    EXPECT_EQ(variable("Sound"), "");

    // The link runs both ways: setting the variable from a script updates the check mark, and
    // Where's caption is expanded again when Chapter changes.
    run("SetVar \"[Sound]\" \"On\"");
    EXPECT_TRUE(sound.isChecked());
    run("SetVar \"[Chapter]\" \"7\"");
    EXPECT_EQ(action("Where").text(), "Chapter 7");
}

TEST_F(MenuBarTest, SeparatorsAreALineWithoutText) {
    createScriptedWindow(MenuPublication);
    QMenu* file = window_->menus()->menuBar()->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    // Sizing the unshown menu to its contents lays out its items, so the grab and actionGeometry
    // describe the drawn separator.
    file->adjustSize();
    const QImage shown = file->grab().toImage();
    const QRect separator = file->actionGeometry(file->actions()[1]);
    ASSERT_FALSE(separator.isEmpty());
    // The line is a light shade; the caption's "-" would be drawn in the text's dark colour.
    const int text = file->palette().color(QPalette::Text).lightness();
    for (int y = separator.top(); y <= separator.bottom(); ++y)
        for (int x = separator.left(); x <= separator.right(); ++x)
            ASSERT_GT(std::abs(shown.pixelColor(x, y).lightness() - text), 64)
                << "text-coloured pixel at " << x << "," << y;
}

TEST_F(MenuBarTest, HotKeysChooseTheirItems) {
    createScriptedWindow(MenuPublication);
    showAndStart();
    // The shortcut reaches the window only once it is active, so the test waits for activation
    // before sending Ctrl+N.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(processUntil([this] { return page() == 2; }));
    // A disabled item's hot key does nothing.
    run("DisableMenuItem \"Next\"");
    EXPECT_FALSE(action("Next").isEnabled());
    // After DisableMenuItem the same key press is sent and events run once; the page must stay at
    // 2.
    QTest::keyClick(window_.get(), Qt::Key_N, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(page(), 2);
}

TEST_F(MenuBarTest, CommandsShowInTheMenus) {
    createScriptedWindow(MenuPublication);
    // Item names match without regard to case, so "options" finds Options, and hiding the
    // separator Line leaves it visible.
    run("HideMenuItem \"Where\"\nDisableMenuItem \"options\"\nHideMenuItem \"Line\"");
    EXPECT_FALSE(action("Where").isVisible());
    EXPECT_FALSE(action("Options").isEnabled());
    EXPECT_TRUE(action("Line").isVisible());
    run("ShowMenuItem \"Where\"\nEnableMenuItem \"Options\"\nShowMenuItem \"Missing\"");
    EXPECT_TRUE(action("Where").isVisible());
    EXPECT_TRUE(action("Options").isEnabled());
    // The unknown name leaves its report in LastError, built from the quoted name, two bars and
    // the message.
    EXPECT_EQ(variable("LastError"), "\"Missing\"||This menu item does not exist.");
}

TEST_F(MenuBarTest, AnItemThatClosesTheWindowEndsCleanly) {
    createScriptedWindow(MenuPublication);
    showAndStart();
    choose("Quit");
    // Quit runs Exit from a posted script; the test waits until the fixture's closed_ flag shows
    // the window has closed.
    EXPECT_TRUE(processUntil([this] { return closed_; }));
}

TEST_F(MenuBarTest, TheInputLockStopsTheMenusButKeepsTheirStates) {
    createScriptedWindow(MenuPublication);
    run("DisableMenuItem \"Where\"");
    window_->SetInputEnabled(false);
    // The input lock disables the bar as a whole without touching single items: after unlocking,
    // Where stays disabled by its script and Sound stays enabled.
    EXPECT_FALSE(window_->menus()->menuBar()->isEnabled());
    window_->SetInputEnabled(true);
    EXPECT_TRUE(window_->menus()->menuBar()->isEnabled());
    EXPECT_FALSE(action("Where").isEnabled());
    EXPECT_TRUE(action("Sound").isEnabled());
}

TEST_F(MenuBarTest, PicturesAreScaledIntoTheColumnAndItemsTakeTheClassicSizes) {
    // A red picture four times as wide as it is high, written to a file the publication can name.
    QImage wide(128, 32, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const std::string picture = writePicture("wide.png", wide);
    createScriptedWindow("MENUBEGIN\nMENUNAME=Top\nMENUIMAGE=" + picture +
                         "\nMENUBEGIN\nMENUNAME=Wide\nMENUIMAGE=" + picture +
                         "\nMENUNAME=Plain\nMENUNAME=Gap\nMENUTEXT=-\nMENUNAME=Broken\n"
                         "MENUIMAGE=missing.png\nMENUEND\nMENUEND\n");
    // The menu bar shows no pictures; the menu's column takes the scaled one.
    EXPECT_TRUE(action("Top").icon().isNull());
    // A picture file that does not exist gives its item no icon.
    EXPECT_TRUE(action("Broken").icon().isNull());
    const QIcon icon = action("Wide").icon();
    ASSERT_FALSE(icon.isNull());
    // The 128x32 picture arrives halved to 64x16, keeping its 4:1 shape, and the menu's picture
    // column takes that same size.
    EXPECT_EQ(icon.availableSizes().value(0), QSize(64, 16));
    QMenu* menu = action("Top").menu();
    EXPECT_EQ(MenuLook::pictureColumn(menu), QSize(64, 16));

    // Builds the style option a menu item would use, so the style's size for a plain item can be
    // asked for directly.
    QStyleOptionMenuItem option;
    option.initFrom(menu);
    option.font = menu->font();
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.text = "Plain";
    const QFontMetrics metrics(option.font);
    const QSize size = menu->style()->sizeFromContents(QStyle::CT_MenuItem, &option, {}, menu);
    // Width is the 64-pixel column plus 8, the caption's advance, plus 12: if Plain advanced 30
    // pixels the item would be 114 wide. Height is the picture's 16 plus 8, unless the font's
    // height plus 4 is larger than 24.
    EXPECT_EQ(size.width(), 64 + 8 + metrics.horizontalAdvance("Plain") + 12);
    EXPECT_EQ(size.height(), std::max(16 + 8, metrics.height() + 4));
    option.menuItemType = QStyleOptionMenuItem::Separator;
    // A separator item measures 7 pixels high.
    EXPECT_EQ(menu->style()->sizeFromContents(QStyle::CT_MenuItem, &option, {}, menu).height(), 7);
}

} // namespace
} // namespace tomelet::testing
