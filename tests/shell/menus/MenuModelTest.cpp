/*
 * Checks how MenuModel turns publication menu blocks into items and how those items change
 * afterwards. Each test loads text through the MenuTest fixture. It then drives the model either
 * directly, through click, variableChanged and prepare, or through interpreter scripts whose menu
 * commands reach the model the fixture installed. Results are read back from item fields, the
 * shared variable store, and the started and changed logs the fixture fills. Several tables run
 * their cases in order against one loaded model, so a case may rely on the state an earlier case
 * left.
 */
#include "tests/shell/menus/MenuFixture.h"

namespace tomelet::testing {
namespace {

class MenuModelTest : public MenuTest {};

TEST_F(MenuModelTest, BlocksBecomeItemsWithSubmenusStatesAndShortcuts) {
    load({"TITLE=Menus",      "MENUBEGIN",         "MENUNAME=File",   "MENUBEGIN",
          "MENUNAME=Open",    "MENUTEXT=&Open...", "MENUKEY=16463",   "MENUNAME=Sep",
          "MENUTEXT=-",       "MENUNAME=Quit",     "MENUSTATE=1",     "MENUEND",
          "MENUNAME=Options", "MENUBEGIN",         "MENUNAME=Sound",  "MENUSTATE=15",
          "MENUNAME=Loud",    "MENUSTATE=7",       "MENUNAME=Hidden", "MENUSTATE=2",
          "MENUEND",          "MENUEND",           "TRAYMENUBEGIN",   "MENUNAME=Restore",
          "MENUEND"});

    ASSERT_EQ(menus->mainItems().size(), 2u);
    ASSERT_EQ(menus->trayItems().size(), 1u);
    // Nine items: File, Open, Sep, Quit, Options, Sound, Loud and Hidden from the main block, plus
    // Restore from the tray block, numbered in reading order.
    ASSERT_EQ(menus->itemCount(), 9u);
    for (std::size_t index = 0; index < menus->itemCount(); ++index)
        EXPECT_EQ(menus->item(index).index(), index);

    const TTomeletMenuItem& file = *menus->mainItems()[0];
    ASSERT_EQ(file.children().size(), 3u);
    EXPECT_EQ(file.children()[0]->caption(), "&Open...");
    EXPECT_EQ(file.children()[0]->shortcut, 16463); // Ctrl+O
    EXPECT_EQ(file.children()[0]->parent(), &file);
    EXPECT_TRUE(file.children()[1]->isSeparator());

    // Each row gives the flags that item's MENUSTATE, or its absence, is expected to read as; Open
    // and Restore have no MENUSTATE and come out visible and enabled.
    const struct {
        const char* name;
        bool visible, enabled, checkable, checked;
    } states[] = {
        {"Open", true, true, false, false},    {"Quit", true, false, false, false},
        {"Sound", true, true, true, true},     {"Loud", true, true, false, false},
        {"Hidden", false, true, false, false}, {"Restore", true, true, false, false},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        const TTomeletMenuItem& found = item(state.name);
        EXPECT_EQ(found.visible, state.visible);
        EXPECT_EQ(found.enabled, state.enabled);
        EXPECT_EQ(found.checkable, state.checkable);
        EXPECT_EQ(found.checked, state.checked);
    }
    EXPECT_EQ(item("Restore").kind(), MenuKind::Tray);
    EXPECT_EQ(item("Restore").actionSource(), MenuActionSource::TrayMenu);
    EXPECT_EQ(item("Open").actionSource(), MenuActionSource::MainMenu);
}

TEST_F(MenuModelTest, OddInputReadsAsFarAsItMakesSense) {
    load({"MENUBEGIN",
          "MENUTEXT=before any item",
          "MENUBEGIN",
          "MENUNAME=Orphan",
          "MENUEND",
          "MENUNAME=Twice",
          "MENUTEXT=first",
          "MENUKEY=70000",
          "MENUNAME=Negative",
          "MENUKEY=-1",
          "MENUNAME=Words",
          "MENUKEY=Ctrl+S",
          "MENUSTATE=lots",
          "MENUNAME=twice",
          "MENUTEXT=second",
          "MENUNAME=Ghost",
          "MENUTEXT=[NeverSet] and [Nor[This]]!",
          "MENUEND",
          "TRAYMENUBEGIN",
          "MENUNAME=TWICE",
          "MENUTEXT=third",
          "MENUEND"});

    // A submenu without an item to hang on is read and dropped.
    EXPECT_EQ(menus->findItem("Orphan"), nullptr);
    // Names compare without case; the main menu's first item of the name wins.
    EXPECT_EQ(item("tWiCe").caption(), "first");
    // 70000 does not fit in 16 bits and keeps only its low part, 70000 & 0xFFFF = 4464; the -1
    // below likewise reads as 65535.
    EXPECT_EQ(item("Twice").shortcut, 70000 & 0xFFFF);
    EXPECT_EQ(item("Negative").shortcut, 0xFFFF);
    // A key that is not a number reads as 0, and a state that is not a number leaves the item
    // visible and enabled.
    EXPECT_EQ(item("Words").shortcut, 0);
    EXPECT_TRUE(item("Words").visible && item("Words").enabled);
    // Variables that do not exist read as empty; the caption follows them once they do.
    EXPECT_EQ(item("Ghost").caption(), " and !");
    run("SetVar \"[NeverSet]\" \"Now\"");
    EXPECT_EQ(item("Ghost").caption(), "Now and !");
    // A name with brackets inside is looked for in the captions as it stands.
    variables.SetVariable("[This]", "X");
    variables.SetVariable("[NorX]", "deep");
    menus->variableChanged("[NOR[THIS]", std::nullopt);
    // The expected word is resolved from the inside out: [This] reads X, which makes the outer
    // reference [NorX], whose value is deep.
    EXPECT_EQ(item("Ghost").caption(), "Now and deep!");
}

TEST_F(MenuModelTest, CommandsChangeNamedItemsAndReportUnknownNames) {
    load({"MENUBEGIN", "MENUNAME=File", "MENUBEGIN", "MENUNAME=Save", "MENUNAME=Line", "MENUTEXT=-",
          "MENUEND", "MENUEND", "TRAYMENUBEGIN", "MENUNAME=Show", "MENUEND"});
    // The LastError text for a name no item has: the name in quotes, two bars, then the message.
    const std::string unknown = "\"Nothing\"||This menu item does not exist.";
    const struct {
        const char* script;
        const char* itemName;
        bool visible, enabled;
        std::string lastError;
    } cases[] = {
        {"DisableMenuItem \"save\"", "Save", true, false, ""},
        {"EnableMenuItem \"SAVE\"", "Save", true, true, ""},
        {"HideMenuItem \"Save\"", "Save", false, true, ""},
        {"ShowMenuItem \"Save\"", "Save", true, true, ""},
        {"HideMenuItem \"Show\"", "Show", false, true, ""},
        // A separator stays as it is, and that is no error.
        {"HideMenuItem \"Line\"", "Line", true, true, ""},
        {"DisableMenuItem \"Line\"", "Line", true, true, ""},
        {"HideMenuItem \"Nothing\"\r\nSetVar \"[After]\" \"ran\"", "Show", false, true, unknown},
        {"SetVar \"[Which]\" \"File\"\r\nDisableMenuItem \"[Which]\"", "File", true, false, ""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.script);
        // LastError is made stale before each case, so an empty expectation proves the command
        // cleared it.
        run("SetVar \"[LastError]\" \"stale\"");
        run(testCase.script);
        EXPECT_EQ(value("LastError"), testCase.lastError);
        // In the case for Nothing, the item checked is Show, which is still hidden by the case
        // before it; the last case shows a bracketed variable in an item name resolving to File.
        EXPECT_EQ(item(testCase.itemName).visible, testCase.visible);
        EXPECT_EQ(item(testCase.itemName).enabled, testCase.enabled);
    }
    // The script goes on after an unknown name.
    EXPECT_EQ(value("After"), "ran");
}

TEST_F(MenuModelTest, CommandsWithoutAPublicationReportTheName) {
    // No load has run, so the command finds no model and still reports the name as it does for any
    // unknown item.
    run("EnableMenuItem \"Any\"");
    EXPECT_EQ(value("LastError"), "\"Any\"||This menu item does not exist.");
}

TEST_F(MenuModelTest, CheckItemsMirrorTheirVariable) {
    load({"MENUBEGIN", "MENUNAME=Music", "MENUSTATE=11", "MENUVAR=Music", "MENUNAME=Speech",
          "MENUSTATE=15", "MENUVAR=[Speech]", "MENUEND"});
    // A checked item tells its variable at once; an unchecked one leaves it alone.
    EXPECT_EQ(value("Speech"), "Checked");
    // Music's state 11 loads unchecked and Speech's state 15 loads checked; MENUVAR names the
    // variable either with or without brackets.
    EXPECT_EQ(value("Music"), "");

    TTomeletMenuItem& music = item("Music");
    // Each click flips checked and writes either Checked or an empty value to the item's variable.
    menus->click(music);
    EXPECT_TRUE(music.checked);
    EXPECT_EQ(value("Music"), "Checked");
    menus->click(music);
    EXPECT_FALSE(music.checked);
    EXPECT_EQ(value("Music"), "");

    const struct {
        const char* value;
        bool checked;
    } cases[] = {{"on", true},   {"no", false},    {"1+x", true},     {"Off+1", false},
                 {"TRUE", true}, {"maybe", false}, {"Checked", true}, {"", false}};
    // The SetVar uses lowercase [music], so variable names match without regard to case; a word
    // outside the ones read as true, such as maybe, leaves the item unchecked.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.value);
        run(std::string("SetVar \"[music]\" \"") + testCase.value + "\"");
        EXPECT_EQ(music.checked, testCase.checked);
    }
    // A change whose value is not told reads the variable.
    variables.SetVariable("[Music]", "yes");
    menus->variableChanged("[MUSIC]", std::nullopt);
    EXPECT_TRUE(music.checked);
}

TEST_F(MenuModelTest, CaptionsFollowTheirVariablesAndOnlyThose) {
    variables.SetVariable("[PageNum]", "1");
    load({"MENUBEGIN", "MENUNAME=Where", "MENUTEXT=Page [PageNum] of [Pages]", "MENUNAME=Plain",
          "MENUTEXT=Page [ Not a reference", "MENUEND"});
    EXPECT_EQ(item("Where").caption(), "Page 1 of ");
    EXPECT_EQ(item("Where").rawCaption(), "Page [PageNum] of [Pages]");
    // Without a closing bracket the text holds no reference, so this caption has no variables to
    // follow.
    EXPECT_FALSE(item("Plain").captionHasVariables());

    // Loading may already have reported changes; only the changes made by the scripts below count.
    changed.clear();
    run("SetVar \"[PageNum]\" \"2\"\r\nSetVar \"[Pages]\" \"9\"\r\nSetVar \"[Other]\" \"x\"");
    EXPECT_EQ(item("Where").caption(), "Page 2 of 9");
    // Two caption changes for three SetVars: one each for [PageNum] and [Pages], and none for
    // [Other], which the caption does not use.
    const std::vector<Changed> expected = {{"Where", MenuItemChange::Caption},
                                           {"Where", MenuItemChange::Caption}};
    EXPECT_EQ(changed, expected);
    // The same value again changes nothing that shows.
    run("SetVar \"[PageNum]\" \"2\"");
    EXPECT_EQ(changed.size(), 2u);
}

TEST_F(MenuModelTest, ClicksRunTheItemScriptWithItsNameAndSource) {
    load({"MENUBEGIN", "MENUNAME=Hello",
          "MENUACTION=SetVar \"[Said]\" \"[Self]\"\xB6"
          "SetVar \"[Twice]\" \"yes\"",
          "MENUNAME=Quiet", "MENUEND", "TRAYMENUBEGIN", "MENUNAME=TrayHello",
          "MENUACTION=SetVar \"[Tray]\" \"on\"", "MENUEND"});
    // Quiet has no action, so its click starts nothing and only two starts are logged.
    menus->click(item("Hello"));
    menus->click(item("Quiet"));
    menus->click(item("TrayHello"));
    const std::vector<Started> expected = {{"Hello", MenuActionSource::MainMenu},
                                           {"TrayHello", MenuActionSource::TrayMenu}};
    EXPECT_EQ(started, expected);
    // [Twice] reading yes shows that the second command, after the byte in the action, ran too.
    EXPECT_EQ(value("Twice"), "yes");
    EXPECT_EQ(value("Tray"), "on");
}

TEST_F(MenuModelTest, AScriptMayEndTheMenusThatStartedIt) {
    load({"MENUBEGIN", "MENUNAME=Close", "MENUSTATE=11", "MENUVAR=Closing",
          "MENUACTION=SetVar \"[Closed]\" \"yes\"", "MENUEND"});
    // Replaces the fixture's runner for this test only, after load has run.
    menus->setScriptRunner([this](std::string_view script, std::string_view, std::uint8_t) {
        // As a chained or closed publication does: the menus go while the script runs.
        menus.reset();
        interpreter.RunScript(script, 0, MenuActionSource::MainMenu, "Close");
    });
    menus->click(item("Close"));
    EXPECT_EQ(menus, nullptr);
    EXPECT_EQ(value("Closed"), "yes");
    // Checked here means the click toggled the item and wrote its variable before the runner
    // destroyed the model.
    EXPECT_EQ(value("Closing"), "Checked");
    // Nobody listens to the variables any more.
    run("SetVar \"[Closing]\" \"no\"");
}

TEST_F(MenuModelTest, ChainedPublicationsClearTheVariablesOfUncheckedItems) {
    variables.SetVariable("[Kept]", "Checked");
    const PublicationReadResult read = readMenus(
        publicationText({"MENUBEGIN", "MENUNAME=A", "MENUSTATE=11", "MENUVAR=Kept", "MENUEND"}));
    MenuModel first(read.model, variables);
    first.prepare(false);
    EXPECT_EQ(value("Kept"), "Checked");
    MenuModel chained(read.model, variables);
    // A has state 11 and so is unchecked: the first start leaves [Kept] alone, while the chained
    // start clears it.
    chained.prepare(true);
    EXPECT_EQ(value("Kept"), "");
}

TEST_F(MenuModelTest, NestingBeyondTheLimitFailsTheLoadClearly) {
    // For depth d the text opens d menus and names d items, Level1 to Level(d-1) and Deepest, then
    // closes all d of them.
    const auto nested = [](std::size_t depth) {
        std::string text = "MENUBEGIN\r\n";
        for (std::size_t level = 1; level < depth; ++level)
            text += "MENUNAME=Level" + std::to_string(level) + "\r\nMENUBEGIN\r\n";
        text += "MENUNAME=Deepest\r\n";
        for (std::size_t level = 0; level < depth; ++level)
            text += "MENUEND\r\n";
        return text;
    };
    const PublicationReadResult deepest = readMenus(nested(MaximumPublicationNesting));
    ASSERT_TRUE(deepest.success) << deepest.errorMessage;
    MenuModel menusOfDeepest(deepest.model, variables);
    ASSERT_NE(menusOfDeepest.findItem("Deepest"), nullptr);
    // At exactly the limit every level loads, with one item per level.
    EXPECT_EQ(menusOfDeepest.itemCount(), MaximumPublicationNesting);

    const PublicationReadResult tooDeep = readMenus(nested(MaximumPublicationNesting + 1));
    EXPECT_FALSE(tooDeep.success);
    EXPECT_EQ(tooDeep.errorMessage,
              "The publication text nests groups, containers or menus more than 256 levels "
              "deep.");
}

TEST_F(MenuModelTest, TrayBlocksOfOtherPublicationsAreDropped) {
    const PublicationReadResult read =
        readMenus(publicationText({"TRAYMENUBEGIN", "MENUNAME=Tray", "MENUBEGIN", "MENUNAME=Inner",
                                   "MENUEND", "MENUEND", "MENUBEGIN", "MENUNAME=Main", "MENUEND"}),
                  false);
    ASSERT_TRUE(read.success);
    // Read without trayPublication, the whole tray block, its Inner submenu included, is gone and
    // only Main is left.
    const MenuModel dropped(read.model, variables);
    EXPECT_EQ(dropped.trayItems().size(), 0u);
    EXPECT_EQ(dropped.itemCount(), 1u);
    EXPECT_NE(dropped.findItem("Main"), nullptr);
}

} // namespace
} // namespace tomelet::testing
