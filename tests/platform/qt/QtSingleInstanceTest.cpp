#include "platform/qt/QtSingleInstance.h"

#include "platform/HandOverMessage.h"
#include "tests/support/QtTestApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace tomelet {
namespace {

// The first copy's side of the hand-over, reached the way a later copy reaches it.
class QtSingleInstanceTest : public ::testing::Test {
protected:
    QtSingleInstanceTest() {
        testing::qtApplication();
        instance_.onCommandLine = [this](const std::string& text) { received_.push_back(text); };
    }

    QString socketPath() const {
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/tomelet-" +
               QString::number(::getuid()) + "-" + QString::fromStdString(name_);
    }

    // Waits, handling the first copy's events, until `done` holds or five seconds pass.
    template <typename Condition> bool waitFor(Condition done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }

    std::string name_ = "hand-over-test-" + std::to_string(::getpid());
    QtSingleInstance instance_{name_};
    std::vector<std::string> received_;
};

TEST_F(QtSingleInstanceTest, AStreamWithoutItsClosingZeroIsCutOffAndTheNextCopyIsHeard) {
    ASSERT_EQ(instance_.claimOrHandOver("first"), QtSingleInstance::Outcome::First);

    QLocalSocket streaming;
    streaming.connectToServer(socketPath());
    ASSERT_TRUE(streaming.waitForConnected(1000));
    const QByteArray piece(256 * 1024, 'x');
    qint64 sent = 0;
    // Twice the limit: the first copy must drop the connection long before this is taken.
    while (sent < qint64(2 * MaximumHandOverBytes) &&
           streaming.state() == QLocalSocket::ConnectedState) {
        sent += streaming.write(piece);
        streaming.waitForBytesWritten(50);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_TRUE(waitFor([&] {
        streaming.waitForReadyRead(10);
        return streaming.state() == QLocalSocket::UnconnectedState;
    }));
    EXPECT_TRUE(received_.empty());

    QLocalSocket later;
    later.connectToServer(socketPath());
    ASSERT_TRUE(later.waitForConnected(1000));
    const std::string message = encodeHandOverMessage("/k Start");
    later.write(message.data(), qsizetype(message.size()));
    later.flush();
    EXPECT_TRUE(waitFor([&] { return !received_.empty(); }));
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_.front(), "/k Start");
}

} // namespace
} // namespace tomelet
