#include "platform/BetweenLinesPace.h"

#include <gtest/gtest.h>
#include <thread>

namespace tomelet {
namespace {

using namespace std::chrono_literals;

// Asks at most this many times: the clock is read every few lines only.
bool dueWithinLines(BetweenLinesPace& pace, int lines) {
    for (int line = 0; line < lines; ++line)
        if (pace.due()) return true;
    return false;
}

// A script's first line looks; after that no line looks before the interval has passed,
// unless something is held back, which the very next line sees.
TEST(BetweenLinesPaceTest, HeldBackWorkIsSeenAtTheNextLineAndNothingElseBeforeItsTime) {
    BetweenLinesPace pace(1h);
    EXPECT_TRUE(pace.due());
    pace.looked();
    EXPECT_FALSE(dueWithinLines(pace, 100));

    pace.holdBack();
    EXPECT_TRUE(pace.due());
    EXPECT_TRUE(pace.due()) << "until the pump looks";
    pace.looked();
    EXPECT_FALSE(dueWithinLines(pace, 100));
}

// Once the interval has passed, a few cheap lines at most run before the pump looks; slow
// lines look at the first line past it.
TEST(BetweenLinesPaceTest, TheIntervalPassedIsSeenWithinAFewLinesAndAtOnceWhenLinesAreSlow) {
    BetweenLinesPace pace(200us);
    pace.looked();
    std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(dueWithinLines(pace, 8));

    // Each line takes half the interval or more: the second looks at the latest.
    pace.looked();
    int lines = 0;
    do {
        std::this_thread::sleep_for(100us);
        ++lines;
    } while (!pace.due() && lines < 100);
    EXPECT_LE(lines, 2);
}

} // namespace
} // namespace tomelet
