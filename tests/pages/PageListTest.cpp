/*
 * Checks the page list that PageDisplay works over: index 0 is the master page, added pages follow
 * it, and names are looked up without regard to case. It also covers the range checks that throw
 * std::out_of_range, and the order of the OnPageChange and OnPageChanged callbacks around a
 * switch. Further cases show that the displayed page stays displayed when another is inserted
 * before it, and how applyMasterPage moves the shared master layer onto a page or back to page 0.
 */
#include "tests/support/PageFixture.h"

#include <stdexcept>

namespace tomelet {
namespace {

using testing::colourAt;

class PageListTest : public testing::PageFixture {};

TEST_F(PageListTest, PagesByIndexAndByNameWithoutCase) {
    addPage("Intro");
    addPage("Order");
    // Two added pages plus the master page give three, while pageNames lists only the added ones.
    EXPECT_EQ(pages_->count(), 3);
    EXPECT_TRUE(pages_->page(0)->background().IsMasterPage());
    EXPECT_FALSE(pages_->page(1)->background().IsMasterPage());
    EXPECT_EQ(pages_->indexOfName("ORDER"), 2);
    EXPECT_EQ(pages_->indexOfName("intro"), 1);
    EXPECT_EQ(pages_->indexOfName("Missing"), -1);
    // Indexes outside 0..count-1 give null instead of throwing, unlike insertPage and setPageIndex
    // below.
    EXPECT_EQ(pages_->page(3), nullptr);
    EXPECT_EQ(pages_->page(-1), nullptr);
    EXPECT_EQ(pages_->pageNames(), (std::vector<std::string>{"Intro", "Order"}));
}

TEST_F(PageListTest, InvalidIndexesRaiseTheContainersError) {
    addPage("Intro");
    // With the master page and Intro the count is 2, so 3 lies past the end and -1 before the
    // start. Both throw with the same message.
    for (const int index : {3, -1}) {
        try {
            pages_->insertPage("Late", index);
            ADD_FAILURE() << "inserted at " << index;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "Invalid page index.");
        }
    }
    EXPECT_THROW(pages_->setPageIndex(2), std::out_of_range);
    // The failed setPageIndex leaves the list with no page shown, at index -1.
    EXPECT_EQ(pages_->PageIndex(), -1);
}

TEST_F(PageListTest, SwitchShowsTheTargetAndHidesTheOldPageOnce) {
    addPage("One");
    addPage("Two");
    std::vector<std::string> calls;
    // OnPageChange runs before the index changes and so reads the old one, which is -1 on the
    // first switch. OnPageChanged runs afterwards and reads the new one.
    pages_->OnPageChange = [&](int target) {
        calls.push_back("change " + std::to_string(target) + " from " +
                        std::to_string(pages_->PageIndex()));
    };
    pages_->OnPageChanged = [&] {
        calls.push_back("changed " + std::to_string(pages_->PageIndex()));
    };
    pages_->show();
    pages_->setPageIndex(1);
    pages_->setPageIndex(2);
    pages_->setPageIndex(2); // the current index again: nothing
    EXPECT_EQ(calls, (std::vector<std::string>{"change 1 from -1", "changed 1", "change 2 from 1",
                                               "changed 2"}));
    EXPECT_TRUE(pages_->page(2)->isVisible());
    EXPECT_FALSE(pages_->page(1)->isVisible());
    EXPECT_FALSE(pages_->page(0)->isVisible());
}

TEST_F(PageListTest, InsertingBeforeTheDisplayedPageKeepsItDisplayed) {
    addPage("One");
    pages_->setPageIndex(1);
    // Inserting at the displayed index pushes One from index 1 to 2, and the displayed index
    // follows it.
    pages_->insertPage("Zero", 1);
    EXPECT_EQ(pages_->PageIndex(), 2);
    EXPECT_EQ(pages_->page(pages_->PageIndex())->name(), "One");
}

TEST_F(PageListTest, MasterLayerCarriesThePagesLookAndGoesHomeWhenHidden) {
    BackgroundLook red;
    red.colour = 0x0000FF;
    BackgroundLook gradient;
    gradient.style = BackgroundStyle::Gradient;
    TTomeletBackground& first = addPage("First");
    TTomeletBackground& second = addPage("Second");
    first.setLook(red);
    second.setLook(gradient);
    setSize(30, 20);
    // The master layer is one widget. applyMasterPage reparents it onto the page, sets its
    // geometry to that page's rect and gives it the page's look. setSize comes first so that the
    // rect being compared is the final one.
    TTomeletBackground& master = pages_->masterBackground();

    pages_->applyMasterPage(1);
    EXPECT_EQ(master.parentWidget(), &first);
    EXPECT_EQ(master.look(), red);
    EXPECT_EQ(master.geometry(), first.rect());
    // Rendering page 1 at the middle of the 30×20 size shows the colour that was copied into the
    // master layer.
    EXPECT_EQ(colourAt(render(1), 15, 10), 0x0000FF);

    pages_->applyMasterPage(2);
    EXPECT_EQ(master.parentWidget(), &second);
    EXPECT_EQ(master.look(), gradient);

    // A page that hides the master page: the layer goes back to page 0, plain white.
    second.setShowMasterPage(false);
    // With the master page hidden, the layer returns to page 0 with a default look, and First, its
    // earlier parent, no longer holds it as a child.
    pages_->applyMasterPage(2);
    EXPECT_EQ(master.parentWidget(), pages_->page(0));
    EXPECT_EQ(master.look(), BackgroundLook{});
    EXPECT_TRUE(first.children().empty());
    // The page's own background shows through.
    second.setLook(red);
    EXPECT_EQ(colourAt(render(2), 15, 10), 0x0000FF);

    // Applying page 0 itself also leaves the layer on page 0.
    pages_->applyMasterPage(0);
    EXPECT_EQ(master.parentWidget(), pages_->page(0));
}

} // namespace
} // namespace tomelet
