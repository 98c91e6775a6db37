#include "platform/qt/PostedWork.h"

#include "platform/qt/QtMessagePump.h"
#include "tests/support/QtTestApplication.h"

#include <gtest/gtest.h>
#include <string>

namespace tomelet {
namespace {

// A suspended script's pumping (looking for Escape, dropping input) leaves posted work in the
// queue; the next full pump performs it, in the order it was posted.
TEST(PostedWorkTest, WaitsThroughTheSuspendedPumpingAndRunsInOrderAtTheNextFullPump) {
    testing::qtApplication();
    QtMessagePump pump;
    PostedWorkQueue queue;
    std::string done;
    queue.post([&] { done += "first "; });
    queue.post([&] { done += "second"; });

    EXPECT_FALSE(pump.escapeKeyWaiting());
    pump.discardPendingInput();
    EXPECT_FALSE(pump.escapeKeyWaiting());
    EXPECT_EQ(done, "");

    pump.processPendingMessages();
    EXPECT_EQ(done, "first second");
}

TEST(PostedWorkTest, WorkOfAQueueThatIsGoneNeverRuns) {
    testing::qtApplication();
    QtMessagePump pump;
    bool ran = false;
    {
        PostedWorkQueue queue;
        queue.post([&] { ran = true; });
        EXPECT_FALSE(pump.escapeKeyWaiting());
    }
    pump.processPendingMessages();
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace tomelet
