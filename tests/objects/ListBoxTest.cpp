/*
 * Exercises list and combo boxes built from publication definitions. Their items come from the
 * Text key and their selection follows the variable named by VariableName. Clicks and keys write
 * that variable back and run the configured actions. The fixture shows the pages and broadcasts
 * variable changes so that the objects react to the tests' SetVariable calls. runs() first handles
 * posted events, then takes and clears the recorded script runs, so each call reports only what
 * happened since the last one.
 */
#include "objects/inputs/TSpecialListBox.h"
#include "objects/inputs/TTomeletComboBox.h"
#include "objects/inputs/TTomeletListBox.h"
#include "tests/support/ObjectFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace tomelet::testing {
namespace {

class ListBoxTest : public ObjectFixture {
protected:
    ListBoxTest() {
        broadcastVariableChanges();
        pages_->show();
    }

    template <typename List = TTomeletListBox>
    List& list(std::vector<std::pair<PublicationKey, std::string>> keys,
               ObjectType type = ObjectType::ListBox) {
        // Each list writes [Picked] and runs Changed, so the tests add only the keys that differ.
        ObjectDefinition made = definition(type, "List", {10, 10, 150, 200});
        addKey(made, PublicationKey::VariableName, "[Picked]");
        addKey(made, PublicationKey::Action, "Changed");
        for (auto& [key, value] : keys)
            addKey(made, key, value);
        return create<List>(made);
    }

    std::string picked() { return environment_.variables().LookupVariable("Picked"); }
    void setPicked(std::string_view value) {
        environment_.variables().SetVariable("Picked", value);
    }

    // The middle of row `row` in the list's viewport.
    static QPoint row(TTomeletListBox& box, int row) {
        // Row times row height, plus half a row, lands in the middle of that row; x 20 lies inside
        // the item text.
        return {20, row * box.ListBox().rowHeight() + box.ListBox().rowHeight() / 2};
    }

    std::vector<std::pair<std::string, int>> runs() {
        processPosted();
        std::vector<std::pair<std::string, int>> result;
        for (const ObjectScriptRun& run : environment_.runs)
            result.emplace_back(run.script, run.source);
        // Clearing makes the next call report only new runs.
        environment_.runs.clear();
        return result;
    }

    static std::vector<bool> selection(const ItemListObject& list) {
        std::vector<bool> selected;
        for (std::size_t index = 0; index < list.entries().count(); ++index)
            selected.push_back(list.entries().selected(index));
        return selected;
    }

    using Runs = std::vector<std::pair<std::string, int>>;
};

TEST_F(ListBoxTest, ItemsComeFromTheTextAndFollowItsVariables) {
    environment_.variables().SetVariable("Fruit", "pear");
    TTomeletListBox& box = list({{PublicationKey::Text, "apple\r\n[Fruit]\r\nplum"}});
    // The script caption joins the items with bars, with [Fruit] already expanded.
    EXPECT_EQ(*box.scriptCaption(), "apple|pear|plum");
    // Matching ignores case, so PLUM selects plum.
    setPicked("PLUM");
    EXPECT_EQ(selection(box), (std::vector<bool>{false, false, true}));
    environment_.variables().SetVariable("Fruit", "fig");
    EXPECT_EQ(*box.scriptCaption(), "apple|fig|plum");
    EXPECT_EQ(selection(box), (std::vector<bool>{false, false, true}))
        << "the variable still names plum";
    EXPECT_TRUE(runs().empty()) << "no change action for what the scripts did";
}

TEST_F(ListBoxTest, SortedListsKeepTheirItemsInOrder) {
    TTomeletListBox& box =
        list({{PublicationKey::Text, "b\r\nC\r\na"}, {PublicationKey::Sorted, "Yes"}});
    // Sorting ignores case, so C comes after b.
    EXPECT_EQ(*box.scriptCaption(), "a|b|C");
}

TEST_F(ListBoxTest, IndexVariablesSelectByNumber) {
    TTomeletListBox& box =
        list({{PublicationKey::Text, "a\r\nb\r\nc"}, {PublicationKey::VariableType, "1"}});
    // Index variables count from one, so 2 selects b.
    setPicked("2");
    EXPECT_EQ(selection(box), (std::vector<bool>{false, true, false}));
    // Zero, a number past the end, text and a negative number each clear the selection. The first
    // setPicked makes sure there is a selection to clear.
    for (const char* cleared : {"0", "4", "x", "-1"}) {
        setPicked("2");
        setPicked(cleared);
        EXPECT_EQ(selection(box), (std::vector<bool>{false, false, false})) << cleared;
    }
}

TEST_F(ListBoxTest, ClicksSelectWriteTheVariableAndRunTheChangeActionWhenItChanged) {
    TTomeletListBox& box = list({{PublicationKey::Text, "a\r\nb\r\nc"},
                                 {PublicationKey::DoubleClickAction, "Double"},
                                 {PublicationKey::RightClickAction, "Right"}});
    QWidget& rows = *box.ListBox().viewport();
    QTest::mouseClick(&rows, Qt::LeftButton, {}, row(box, 1));
    EXPECT_EQ(picked(), "b");
    EXPECT_EQ(runs(), (Runs{{"Changed", 18}}));
    QTest::mouseClick(&rows, Qt::LeftButton, {}, row(box, 1));
    EXPECT_TRUE(runs().empty()) << "the variable did not change";
    QTest::mouseDClick(&rows, Qt::LeftButton, {}, row(box, 2));
    EXPECT_EQ(picked(), "c");
    QTest::mouseClick(&rows, Qt::RightButton, {}, row(box, 0));
    // The double click changes the selection to c, so Changed runs before Double. The right click
    // on row 0 runs Right but leaves the variable at c.
    EXPECT_EQ(runs(), (Runs{{"Changed", 18}, {"Double", 25}, {"Right", 2}}));
    QTest::mouseClick(&rows, Qt::LeftButton, {}, QPoint(20, 190));
    EXPECT_EQ(picked(), "c") << "below the last item";

    // Keys move the selection and write the variable as clicks do.
    QTest::keyClick(&box.ListBox(), Qt::Key_Up);
    EXPECT_EQ(picked(), "b");
    QTest::keyClick(&box.ListBox(), Qt::Key_End);
    EXPECT_EQ(picked(), "c");
}

TEST_F(ListBoxTest, MultiSelectionWritesLinesAndReadsBarsOrLines) {
    TTomeletListBox& box =
        list({{PublicationKey::Text, "x\r\ny\r\nx\r\nz"}, {PublicationKey::MultiSelect, "Yes"}});
    // A value selects each item it matches, so x|x selects both x items. Bars or CR LF separate
    // the values, and Y selects y because case is ignored.
    setPicked("x|x");
    EXPECT_EQ(selection(box), (std::vector<bool>{true, false, true, false}));
    setPicked("z\r\nY");
    EXPECT_EQ(selection(box), (std::vector<bool>{false, true, false, true}));

    QWidget& rows = *box.ListBox().viewport();
    QTest::mouseClick(&rows, Qt::LeftButton, {}, row(box, 0));
    QTest::mouseClick(&rows, Qt::LeftButton, Qt::ControlModifier, row(box, 2));
    // The variable gets the selected items joined by a lone CR.
    EXPECT_EQ(picked(), "x\rx");
    QTest::mouseClick(&rows, Qt::LeftButton, Qt::ShiftModifier, row(box, 3));
    EXPECT_EQ(picked(), "x\rz") << "the range from the last click without Shift";
    // Three clicks each changed the variable, so three change actions ran.
    EXPECT_EQ(runs().size(), 3u);
}

TEST_F(ListBoxTest, TheFocusedItemShowsItsFocusRectangleOnlyWithTheMarqueeOn) {
    TTomeletListBox& box = list({{PublicationKey::Text, "a\r\nb\r\nc"}});
    QTest::mouseClick(box.ListBox().viewport(), Qt::LeftButton, {}, row(box, 1));
    const auto view = [&] { return box.ListBox().viewport()->grab().toImage(); };
    // The window is made active and the list is focused first, so the two grabs can differ only by
    // the marquee setting.
    pages_->activateWindow();
    QApplication::setActiveWindow(pages_.get());
    box.ListBox().setFocus();
    ASSERT_TRUE(box.ListBox().hasFocus());
    environment_.marquee = false;
    const QImage plain = view();
    environment_.marquee = true;
    EXPECT_NE(view(), plain);
}

TEST_F(ListBoxTest, ComboBoxesPickByKeyboardAndFitTheirHeight) {
    auto& combo = list<TTomeletComboBox>(
        {{PublicationKey::Text, "one\r\ntwo\r\nthree"}, {PublicationKey::VariableType, "1"}},
        ObjectType::ComboBox);
    // The combo box is two pixels taller than the toolkit's suggested height, not the 200 given in
    // the definition.
    EXPECT_EQ(combo.height(), combo.ComboBox().sizeHint().height() + 2);
    setPicked("3");
    // Setting the variable selects the third item without running the change action.
    EXPECT_EQ(combo.ComboBox().currentIndex(), 2);
    EXPECT_TRUE(runs().empty());
    // Up from the third item picks the second, which is written as its one-based number 2.
    QTest::keyClick(&combo.ComboBox(), Qt::Key_Up);
    EXPECT_EQ(picked(), "2");
    EXPECT_EQ(runs(), (Runs{{"Changed", 18}}));
    combo.setScriptCaption(std::string(300, 'w') + "|b");
    // An item of 300 characters is cut to 255.
    EXPECT_EQ(combo.entries().text(0).size(), 255u) << "combo box items are cut";
    EXPECT_EQ(combo.ComboBox().count(), 2);
}

} // namespace
} // namespace tomelet::testing
