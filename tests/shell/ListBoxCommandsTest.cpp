/*
 * Tests the list box, combo box and edit field commands by running scripts on one page. After each
 * script it checks the items, the result variable, [LastError] and the selection variables. Items
 * are read back through GetObjectInfo Caption as one "|"-joined string. The table test resets
 * List, [R] and [LastError] before every case, so each case starts from the same a|b|c list.
 */
#include "objects/inputs/ListBoxCommands.h"

#include "messages/Messages.h"
#include "objects/inputs/ListEntries.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <fstream>

namespace tomelet::testing {
namespace {

// Two list boxes (one single-select with a change action, one multi-select), a combo box whose
// variable has VARTYPE=1, an edit field, and a rectangle that is not a list.
constexpr std::string_view Publication = "TITLE=Lists\nSCREENWIDTH=400\nSCREENHEIGHT=300\n"
                                         "SHOWERRORS=No\nNEWPAGE=One\n"
                                         "OBJECTTYPE=10\nNAME=List\nX=10\nY=10\nW=100\nH=100\n"
                                         "VARNAME=Sel\n"
                                         "OBJACTION=SetVar \"[Changes]\" \"[Changes]x\"\n"
                                         "OBJECTTYPE=10\nNAME=Multi\nX=120\nY=10\nW=100\nH=100\n"
                                         "VARNAME=Many\nMULTISELECT=Yes\n"
                                         "OBJECTTYPE=11\nNAME=Combo\nX=230\nY=10\nW=100\nH=20\n"
                                         "VARNAME=One\nVARTYPE=1\n"
                                         "OBJECTTYPE=9\nNAME=Edit\nX=10\nY=150\nW=100\nH=24\n"
                                         "VARNAME=Typed\n"
                                         "OBJECTTYPE=5\nNAME=Box\nX=230\nY=150\nW=20\nH=20\n";

class ListBoxCommandsTest : public ScriptedWindowFixture {
protected:
    // Displays page 1 in the constructor, so every test can find the objects by name before its
    // first script runs.
    ListBoxCommandsTest() {
        createScriptedWindow(Publication);
        window_->pageDisplay().DisplayPage(1);
    }

    // Reads the whole list as "a|b|c", the same "|"-joined form that SetObjectCaption accepts.
    std::string items(std::string_view list) {
        run("GetObjectInfo \"" + std::string(list) + "\" \"Caption\" \"[Items]\"");
        return variable("Items");
    }
};

struct CommandCase {
    const char* script;
    const char* items;  // of List afterwards
    const char* result; // [R] afterwards; nullptr: not written
    // Empty means the case must leave [LastError] cleared, that is, it must succeed.
    std::string lastError = "";
};

TEST_F(ListBoxCommandsTest, EachCommandWithGoodAndBadItemNumbers) {
    // The error expected when no object has the given name, built from message 251.
    const std::string notFound = "\"Nobody\"||" + GetMessageText(251);
    // Positions are 1-based and evaluated, so "2" and "1+1" both insert before b, and "4" (one
    // past the end) appends. Other bad positions ("-1", "two", "1.5") also append. [#13][#10]
    // separates items like "|". In "x||y|" the empty middle item is kept but the trailing one is
    // dropped. Deleting, changing or moving with an item number out of range leaves a|b|c
    // unchanged. ListBoxFindItem matches "B" to b and gives 0 when nothing matches.
    const CommandCase cases[] = {
        {"ListBoxAddItem \"List\" \"ALL\" \"x|y[#13][#10]z\"", "a|b|c|x|y|z", nullptr},
        {"ListBoxAddItem \"List\" \"all\" \"x||y|\"", "a|b|c|x||y", nullptr},
        {"ListBoxAddItem \"List\" \"2\" \"n\"", "a|n|b|c", nullptr},
        {"ListBoxAddItem \"List\" \"1+1\" \"n\"", "a|n|b|c", nullptr},
        {"ListBoxAddItem \"List\" \"4\" \"n|m\"", "a|b|c|n|m", nullptr},
        {"ListBoxAddItem \"List\" \"-1\" \"n\"", "a|b|c|n", nullptr},
        {"ListBoxAddItem \"List\" \"two\" \"n\"", "a|b|c|n", nullptr},
        {"ListBoxAddItem \"List\" \"1.5\" \"n\"", "a|b|c|n", nullptr},
        {"ListBoxDeleteItem \"List\" \"2\"", "a|c", nullptr},
        {"ListBoxDeleteItem \"List\" \"0\"", "a|b|c", nullptr},
        {"ListBoxDeleteItem \"List\" \"4\"", "a|b|c", nullptr},
        {"ListBoxDeleteItem \"List\" \"All\"", "", nullptr},
        {"ListBoxDeleteItem \"List\" \"selected\"", "a|b|c", nullptr},
        {"ListBoxChangeItem \"List\" \"3\" \"C2\"", "a|b|C2", nullptr},
        {"ListBoxChangeItem \"List\" \"4\" \"C2\"", "a|b|c", nullptr},
        {"ListBoxChangeItem \"List\" \"x\" \"C2\"", "a|b|c", nullptr},
        {"ListBoxMoveItem \"List\" \"1\" \"3\"", "b|c|a", nullptr},
        {"ListBoxMoveItem \"List\" \"3\" \"1\"", "c|a|b", nullptr},
        {"ListBoxMoveItem \"List\" \"1\" \"4\"", "a|b|c", nullptr},
        {"ListBoxMoveItem \"List\" \"0\" \"2\"", "a|b|c", nullptr},
        {"ListBoxMoveItem \"List\" \"2\" \"2\"", "a|b|c", nullptr},
        {"ListBoxSize \"List\" \"[R]\"", "a|b|c", "3"},
        {"ListBoxFindItem \"List\" \"B\" \"[R]\"", "a|b|c", "2"},
        {"ListBoxFindItem \"List\" \"q\" \"[R]\"", "a|b|c", "0"},
        {"ListBoxGetItem \"List\" \"2\" \"[R]\"", "a|b|c", "b"},
        {"ListBoxGetItem \"List\" \"0\" \"[R]\"", "a|b|c", ""},
        {"ListBoxGetItem \"List\" \"-2\" \"[R]\"", "a|b|c", ""},
        {"ListBoxGetItem \"List\" \"x\" \"[R]\"", "a|b|c", ""},
        {"ListBoxGetItem \"List\" \"aLL\" \"[R]\"", "a|b|c", "a|b|c|"},
        {"ListBoxDeleteItem \"List\" \"ALL\"\nListBoxGetItem \"List\" \"ALL\" \"[R]\"", "", ""},
        {"SetObjectCaption \"List\" \"c|a|B\"\nListBoxSort \"List\"\n"
         "ListBoxAddItem \"List\" \"\" \"0\"",
         "a|B|c|0", nullptr},
        {"SetObjectCaption \"List\" \"c|a\"\nListBoxSort \"List\" \"Yes\"\n"
         "ListBoxAddItem \"List\" \"\" \"b\"\nListBoxSort \"List\" \"No\"\n"
         "ListBoxAddItem \"List\" \"\" \"0\"",
         "a|b|c|0", nullptr},
        {"ListBoxSort \"List\" \"maybe\"\nListBoxAddItem \"List\" \"\" \"0\"", "a|b|c|0", nullptr},
        {"ListBoxAddItem \"Box\" \"1\" \"x\"\nListBoxSize \"Box\" \"[R]\"", "a|b|c", nullptr},
        {"ListBoxAddItem \"Nobody\" \"1\" \"x\"", "a|b|c", nullptr, notFound},
        {"ListBoxSize \"Nobody\" \"[R]\"", "a|b|c", nullptr, notFound},
    };
    // SCOPED_TRACE tags any failure with the script of the case that caused it.
    for (const CommandCase& test : cases) {
        SCOPED_TRACE(test.script);
        // Turns sorting off before loading a|b|c, so a sort left on by an earlier case cannot
        // reorder the list. It also sets [R] to "unset", which shows whether a case wrote a
        // result.
        run("ListBoxSort \"List\" \"No\"\nSetObjectCaption \"List\" \"a|b|c\"\n"
            "SetVar \"[R]\" \"unset\"\nSetVar \"[LastError]\" \"\"");
        run(test.script);
        EXPECT_EQ(variable("LastError"), test.lastError);
        // A null result means the command must not write [R], as for the rectangle "Box", which is
        // not a list and reports no error.
        EXPECT_EQ(variable("R"), test.result ? test.result : "unset");
        EXPECT_EQ(items("List"), test.items);
    }
}

TEST_F(ListBoxCommandsTest, ComboBoxesAddWholeItemsAndDeleteNoSelection) {
    // "selected" on a combo box deletes nothing, and "1" puts "first" ahead of a.
    run("SetObjectCaption \"Combo\" \"a|b\"\nListBoxAddItem \"Combo\" \"ALL\" \"x|y\"\n"
        "ListBoxDeleteItem \"Combo\" \"selected\"\nListBoxAddItem \"Combo\" \"1\" \"first\"");
    EXPECT_EQ(items("Combo"), "first|a|b|x|y") << "one item of \"x|y\"";
    run("ListBoxSort \"Combo\" \"No\"");
    EXPECT_EQ(items("Combo"), "a|b|first|x|y") << "a combo box always sorts once";
    run("ListBoxDeleteItem \"Combo\" \"all\"");
    EXPECT_EQ(items("Combo"), "");
}

TEST_F(ListBoxCommandsTest, EditsKeepTheVariableOnTheSelectionWithoutChangeActions) {
    // Deleting item 1 shifts c to position 2, yet [Sel] keeps the text "c".
    run("SetObjectCaption \"List\" \"a|b|c\"\nSetVar \"[Sel]\" \"c\"\n"
        "ListBoxDeleteItem \"List\" \"1\"");
    EXPECT_EQ(variable("Sel"), "c");
    run("ListBoxChangeItem \"List\" \"2\" \"see\"");
    EXPECT_EQ(variable("Sel"), "see") << "the selected item was renamed";
    // Deleting the selected item clears the variable. The flush below confirms that none of these
    // edits ran the list's change action.
    run("ListBoxDeleteItem \"List\" \"2\"");
    EXPECT_EQ(variable("Sel"), "");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(variable("Changes"), "");

    // [Many] selects the first x and z, so deleting the selection leaves y|x, including the second
    // x, and clears [Many].
    run("SetObjectCaption \"Multi\" \"x|y|x|z\"\nSetVar \"[Many]\" \"x|z\"\n"
        "ListBoxDeleteItem \"Multi\" \"SELECTED\"");
    EXPECT_EQ(items("Multi"), "y|x");
    EXPECT_EQ(variable("Many"), "");

    // With VARTYPE=1 the combo's variable holds the item number, so moving item 2 to 3 changes
    // [One] from 2 to 3.
    run("SetObjectCaption \"Combo\" \"a|b|c\"\nSetVar \"[One]\" \"2\"\n"
        "ListBoxMoveItem \"Combo\" \"2\" \"3\"");
    EXPECT_EQ(variable("One"), "3");
}

TEST_F(ListBoxCommandsTest, EditFieldsAnswerTheGenericCommands) {
    run("SetObjectCaption \"Edit\" \"hello\"\n"
        "GetObjectInfo \"Edit\" \"Caption\" \"[Caption]\"\n"
        "GetObjectInfo \"Edit\" \"CursorPosition\" \"[At]\"\n"
        "GetObjectInfo \"Edit\" \"SelectedText\" \"[Selected]\"\n"
        "GetObjectInfo \"List\" \"SelectedText\" \"[None]\"");
    EXPECT_EQ(variable("Typed"), "hello");
    EXPECT_EQ(variable("Caption"), "hello");
    // The cursor is at 6, just past the fifth character of "hello", so positions count from 1.
    EXPECT_EQ(variable("At"), "6");
    EXPECT_EQ(variable("Selected"), "");
    // A list box with nothing selected gives an empty SelectedText.
    EXPECT_EQ(variable("None"), "");
}

TEST_F(ListBoxCommandsTest, AHugeItemFileFillsTheListUpToItsLimit) {
    const std::string file = (folder_ / "items.txt").string();
    {
        std::ofstream out(file, std::ios::binary);
        const std::string line = "item 12345\r\n";
        // Writes 200,000 lines more than the list can hold, each "item 12345" ending in CRLF.
        for (std::size_t count = 0; count < ListEntries::MaximumItems + 200'000; ++count)
            out << line;
    }
    variables_.SetVariable("Path", file);
    run("FileToVar \"[Path]\" \"[Big]\"");
    ASSERT_EQ(variable("LastError"), "");
    // Adding every line must stop at the limit and report the list-full message instead of failing
    // silently.
    run("ListBoxAddItem \"List\" \"ALL\" \"[Big]\"");
    EXPECT_EQ(variable("LastError"), listFullMessage());
    // The list must hold exactly MaximumItems items, and item 1,000,000 must exist and read back
    // as "item 12345".
    run("ListBoxSize \"List\" \"[R]\"\nListBoxGetItem \"List\" \"1000000\" \"[Last]\"");
    EXPECT_EQ(variable("R"), std::to_string(ListEntries::MaximumItems));
    EXPECT_EQ(variable("Last"), "item 12345");
    // A full list refuses even a single insert at position 1 and sets the same error.
    run("ListBoxAddItem \"List\" \"1\" \"one more\"");
    EXPECT_EQ(variable("LastError"), listFullMessage());
}

} // namespace
} // namespace tomelet::testing
