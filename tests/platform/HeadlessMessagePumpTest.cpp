/*
 * Runs a headless message pump on the test thread to check its queue rules. Messages run in
 * posting order, and those posted while handling run after what was already queued. Delayed
 * messages wait until they are due, and input and escape-key messages can be dropped or run apart
 * from the rest. Waiting handles messages until a deadline, a stop condition or termination, and
 * messages posted from other threads run on the waiting thread.
 */
#include "platform/HeadlessMessagePump.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace tomelet {
namespace {

using namespace std::chrono_literals;

TEST(HeadlessMessagePumpTest, HandlesMessagesInPostingOrderIncludingThosePostedMeanwhile) {
    HeadlessMessagePump pump;
    std::string log;
    pump.post([&] {
        log += 'a';
        pump.post([&] { log += 'c'; });
    });
    pump.post([&] { log += 'b'; });
    // handleOneMessage runs only a; the c it posts goes behind b.
    EXPECT_TRUE(pump.handleOneMessage());
    EXPECT_EQ(log, "a");
    pump.processPendingMessages();
    EXPECT_EQ(log, "abc");
    // Returns false once the queue is empty.
    EXPECT_FALSE(pump.handleOneMessage());
}

// Between two script lines: everything pending, with what it posts, and nothing not yet due.
TEST(HeadlessMessagePumpTest, PumpingBetweenLinesHandlesWhatIsPendingAndLeavesWhatIsNotDue) {
    HeadlessMessagePump pump;
    std::string log;
    EXPECT_FALSE(pump.mayHaveMessages());
    // With nothing queued the pump reports that it handled nothing.
    EXPECT_FALSE(pump.pumpBetweenLines());
    pump.postAfter(1h, [&] { log += "late"; });
    pump.post([&] {
        log += 'a';
        pump.post([&] { log += 'b'; });
    });
    EXPECT_TRUE(pump.mayHaveMessages());
    EXPECT_TRUE(pump.pumpBetweenLines());
    EXPECT_EQ(log, "ab");
    // Only the message posted for an hour later remains.
    EXPECT_EQ(pump.queuedCount(), 1u);
    // The message not yet due is still queued: the script asks the pump, which handles none.
    EXPECT_TRUE(pump.mayHaveMessages());
    pump.pumpBetweenLines();
    // The second pump handles nothing because the remaining message is still not due.
    EXPECT_EQ(log, "ab");
}

// A script skips the pump only while it has nothing queued; a message posted from another
// thread is seen by the next look.
TEST(HeadlessMessagePumpTest, OneLookTellsWhetherAnythingIsQueued) {
    HeadlessMessagePump pump;
    EXPECT_FALSE(pump.mayHaveMessages());
    std::thread([&pump] { pump.post([] {}); }).join();
    EXPECT_TRUE(pump.mayHaveMessages());
    pump.processPendingMessages();
    EXPECT_FALSE(pump.mayHaveMessages());
}

TEST(HeadlessMessagePumpTest, AMessageIsPendingOnlyOnceItIsDue) {
    HeadlessMessagePump pump;
    std::string log;
    // The 40 ms delay keeps the message out of processPendingMessages until it is due.
    pump.postAfter(40ms, [&] { log += "late"; });
    pump.processPendingMessages();
    EXPECT_EQ(log, "");
    EXPECT_EQ(pump.queuedCount(), 1u);
    // Waiting runs due messages, so the message fires inside the wait and the predicate ends it.
    pump.waitUntil(MessagePump::Clock::now() + 2s, [&] { return !log.empty(); });
    EXPECT_EQ(log, "late");
}

TEST(HeadlessMessagePumpTest, DiscardingInputKeepsOtherWorkAndWhatIsNotDueYet) {
    HeadlessMessagePump pump;
    std::string log;
    pump.post([&] { log += "click "; }, PostedMessageKind::Input);
    pump.post([&] { log += "escape "; }, PostedMessageKind::EscapeKey);
    pump.post([&] { log += "work "; });
    pump.postAfter(
        1h, [&] { log += "later "; }, PostedMessageKind::Input);
    // Discarding drops due Input and EscapeKey messages and keeps default work and the input
    // posted for later.
    pump.discardPendingInput();
    pump.processPendingMessages();
    EXPECT_EQ(log, "work ");
    EXPECT_EQ(pump.queuedCount(), 1u);
}

TEST(HeadlessMessagePumpTest, TellsWhetherAnEscapePressWaits) {
    HeadlessMessagePump pump;
    pump.post([] {});
    pump.postAfter(
        1h, [] {}, PostedMessageKind::EscapeKey);
    // An escape message that is not yet due does not count.
    EXPECT_FALSE(pump.escapeKeyWaiting());
    pump.post([] {}, PostedMessageKind::EscapeKey);
    EXPECT_TRUE(pump.escapeKeyWaiting());
}

TEST(HeadlessMessagePumpTest, HandlingTheEscapeKeyLeavesEverythingElseQueued) {
    HeadlessMessagePump pump;
    std::string log;
    pump.post([&] { log += "work "; });
    pump.post([&] { log += "click "; }, PostedMessageKind::Input);
    pump.post([&] { log += "escape "; }, PostedMessageKind::EscapeKey);
    // Only the escape message runs; the work and click stay queued in their order.
    pump.handleEscapeKey();
    EXPECT_EQ(log, "escape ");
    EXPECT_FALSE(pump.escapeKeyWaiting());
    pump.processPendingMessages();
    EXPECT_EQ(log, "escape work click ");
}

TEST(HeadlessMessagePumpTest, WaitingEndsAtTheDeadlineOnStopOrOnTermination) {
    HeadlessMessagePump pump;
    auto start = MessagePump::Clock::now();
    // An empty predicate means no stop condition, so the wait lasts to the deadline.
    pump.waitUntil(start + 30ms, {});
    EXPECT_GE(MessagePump::Clock::now() - start, 30ms);

    start = MessagePump::Clock::now();
    bool stop = false;
    pump.postAfter(10ms, [&] { stop = true; });
    pump.waitUntil(start + 10s, [&] { return stop; });
    // The 5 s bound only checks that the wait ended long before its 10 s deadline.
    EXPECT_LT(MessagePump::Clock::now() - start, 5s);

    start = MessagePump::Clock::now();
    pump.postAfter(10ms, [&] { pump.terminate(); });
    // terminate called from a message ends a wait that has no predicate.
    pump.waitUntil(start + 10s, {});
    EXPECT_TRUE(pump.terminated());
    EXPECT_LT(MessagePump::Clock::now() - start, 5s);
}

TEST(HeadlessMessagePumpTest, MessagesPostedFromAnotherThreadRunOnThePumpingThread) {
    HeadlessMessagePump pump;
    const std::thread::id pumping = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread worker([&] { pump.post([&] { ranOn = std::this_thread::get_id(); }); });
    pump.waitUntil(MessagePump::Clock::now() + 5s, [&] { return ranOn != std::thread::id(); });
    worker.join();
    // The message ran on the waiting test thread, not on the worker that posted it.
    EXPECT_EQ(ranOn, pumping);
}

} // namespace
} // namespace tomelet
