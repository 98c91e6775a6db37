#include "platform/qt/PostedWork.h"

#include "platform/qt/QtMessagePump.h"
#include "tests/support/QtTestApplication.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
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

// Notes the user's input it receives.
class InputRecorder final : public QObject {
public:
    std::string seen;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            seen += static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape ? "escape " : "key ";
        else if (event->type() == QEvent::MouseButtonPress)
            seen += "click ";
        else
            return QObject::event(event);
        return true;
    }
};

// A script that holds input suspended lets a waiting Escape through and nothing else: the
// click before it and the posted work wait for the next full pump.
TEST(PostedWorkTest, OnlyTheEscapeKeyGoesThroughWhileInputIsSuspended) {
    testing::qtApplication();
    QtMessagePump pump;
    PostedWorkQueue queue;
    InputRecorder receiver;
    std::string done;
    queue.post([&] { done += "work"; });
    QCoreApplication::postEvent(&receiver, new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1),
                                                           QPointF(1, 1), Qt::LeftButton,
                                                           Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&receiver,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));

    ASSERT_TRUE(pump.escapeKeyWaiting());
    pump.handleEscapeKey();
    EXPECT_EQ(receiver.seen, "escape ");
    EXPECT_EQ(done, "");
    EXPECT_FALSE(pump.escapeKeyWaiting());
    EXPECT_EQ(pump.heldInputCount(), 1u);

    pump.processPendingMessages();
    EXPECT_EQ(receiver.seen, "escape click ");
    EXPECT_EQ(done, "work");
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
