/*
 * Checks relativePageTarget against a table of moves from a current page, with pages running from
 * 1 to lastPage; an empty optional means there is nowhere to go. Next stops at the last page, and
 * Previous never reaches page 0. First and Last give nothing when already there, and so does any
 * move when there are no pages. Next from page 0 lands on page 1.
 */
#include "pages/RelativePage.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

TEST(RelativePageTest, TargetsAndTheCasesThatGoNowhere) {
    struct Case {
        RelativePage which;
        int current;
        int lastPage;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {RelativePage::Next, 1, 3, 2},
        {RelativePage::Next, 3, 3, std::nullopt}, // on the last page
        {RelativePage::Previous, 2, 3, 1},
        {RelativePage::Previous, 1, 3, std::nullopt}, // never the master page
        {RelativePage::First, 3, 3, 1},
        {RelativePage::First, 1, 3, std::nullopt}, // already there
        {RelativePage::Last, 1, 3, 3},
        {RelativePage::Last, 3, 3, std::nullopt},
        {RelativePage::Last, 0, 0, std::nullopt}, // no pages at all
        {RelativePage::Next, 0, 2, 1},            // from the master page
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(::testing::Message() << int(testCase.which) << " from " << testCase.current);
        EXPECT_EQ(relativePageTarget(testCase.which, testCase.current, testCase.lastPage),
                  testCase.expected);
    }
}

} // namespace
} // namespace tomelet
