#include "platform/qt/QtSingleInstance.h"

#include "platform/HandOverMessage.h"
#include "tests/support/OtherUser.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <cstring>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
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

    QString socketPath() const { return QString::fromStdString(instance_.socketPath()); }

    // Waits, handling the first copy's events, until `done` holds or five seconds pass.
    template <typename Condition> bool waitFor(Condition done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }

    // The runtime folder of the test's own, private as a session's is.
    testing::TemporaryFolder runtime_;
    ScopedEnvironment runtimeVariable_{"XDG_RUNTIME_DIR", runtime_.path().string()};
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

// Another user's process, forked from the test: it runs `work` as that user and hands back
// one number through a pipe. Only async-signal-safe calls may happen in `work`.
template <typename Work> int asOtherUser(const testing::OtherUser& user, Work work) {
    int channel[2];
    if (::pipe(channel) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        int result = -1;
        if (::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0)
            result = work();
        ::write(channel[1], &result, sizeof result);
        ::_exit(0);
    }
    ::close(channel[1]);
    int result = -1;
    // Handles the first copy's events meanwhile, so that it can answer.
    QElapsedTimer waited;
    waited.start();
    pollfd polled{channel[0], POLLIN, 0};
    while (waited.elapsed() < 10000 && ::poll(&polled, 1, 0) == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ::read(channel[0], &result, sizeof result);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return result;
}

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
    return address;
}

// Another user can neither hand a command line to the first copy, even where the socket's
// permissions would let it in, nor stand in for the first copy and take a later one's.
TEST_F(QtSingleInstanceTest, AnotherUsersProcessIsRefusedOnBothSides) {
    const std::optional<testing::OtherUser> other = testing::otherUser();
    if (!other) GTEST_SKIP() << "only root can act as another user here";
    ASSERT_EQ(instance_.claimOrHandOver("first"), QtSingleInstance::Outcome::First);
    const std::string path = instance_.socketPath();
    ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
    ASSERT_EQ(path.rfind(runtime_.folder(), 0), 0u) << path;
    ASSERT_EQ(::chmod(runtime_.path().c_str(), 0711), 0);

    const std::string message = encodeHandOverMessage("/k Stolen");
    const sockaddr_un address = addressOf(path);
    // 1 when the first copy acknowledged the command line.
    const int acknowledged = asOtherUser(*other, [&] {
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return 2;
        ::send(descriptor, message.data(), message.size(), MSG_NOSIGNAL);
        pollfd polled{descriptor, POLLIN, 0};
        char answer = 0;
        return ::poll(&polled, 1, 3000) == 1 && ::recv(descriptor, &answer, 1, 0) == 1 ? 1 : 0;
    });
    EXPECT_EQ(acknowledged, 0);
    EXPECT_FALSE(waitFor([&] { return !received_.empty(); }));
    ::chmod(runtime_.path().c_str(), 0700);

    // The impostor takes the socket's place while the first copy still holds the lock; a later
    // copy must give it nothing.
    ::unlink(path.c_str());
    const int impostor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(impostor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::chmod(path.c_str(), 0777);
    int received = -1;
    std::thread later([&] {
        QtSingleInstance second(name_);
        EXPECT_EQ(second.claimOrHandOver("/k Secret"), QtSingleInstance::Outcome::Unreachable);
    });
    // The bytes the impostor, listening as the other user, took from the later copy while it
    // tried.
    received = asOtherUser(*other, [&] {
        if (::listen(impostor, 4) != 0) return -2;
        int total = 0;
        pollfd polled{impostor, POLLIN, 0};
        while (::poll(&polled, 1, 6000) == 1) {
            const int connection = ::accept(impostor, nullptr, nullptr);
            char buffer[256];
            pollfd incoming{connection, POLLIN, 0};
            if (::poll(&incoming, 1, 500) == 1) {
                const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
                if (count > 0) total += int(count);
            }
            ::close(connection);
        }
        return total;
    });
    later.join();
    ::close(impostor);
    EXPECT_EQ(received, 0);
}

} // namespace
} // namespace tomelet
