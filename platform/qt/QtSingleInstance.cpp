#include "platform/qt/QtSingleInstance.h"

#include "platform/HandOverMessage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <memory>
#include <unistd.h>

namespace tomelet {
namespace {

// How long a later copy keeps trying to reach a first copy that is still starting.
constexpr int HandOverMilliseconds = 5000;
// The first copy acknowledges a command line with this byte, so a later copy knows it
// arrived before it ends.
constexpr char Acknowledgement = '\x06';

// Per user: the runtime folder is the user's own; the shared temp folder gets the user's id.
QString instancePath(const std::string& name) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString file = "tomelet-" + QString::number(::getuid()) + "-" +
                         QString::fromLocal8Bit(name.data(), qsizetype(name.size()));
    return (folder.isEmpty() ? QDir::tempPath() : folder) + "/" + file;
}

bool sendCommandLine(const QString& socketPath, const std::string& text) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(1000)) return false;
    const std::string message = encodeHandOverMessage(text);
    socket.write(message.data(), qsizetype(message.size()));
    if (!socket.waitForBytesWritten(HandOverMilliseconds)) return false;
    while (socket.bytesAvailable() == 0)
        if (!socket.waitForReadyRead(HandOverMilliseconds)) return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == Acknowledgement;
}

} // namespace

QtSingleInstance::QtSingleInstance(const std::string& name)
    : socketPath_(instancePath(name)), lock_(socketPath_ + ".lock") {
    lock_.setStaleLockTime(0);
}

QtSingleInstance::~QtSingleInstance() {
    if (server_) server_->close();
}

QtSingleInstance::Outcome QtSingleInstance::claimOrHandOver(const std::string& commandLineText) {
    if (lock_.tryLock(0)) {
        server_ = std::make_unique<QLocalServer>();
        QLocalServer::removeServer(socketPath_);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_.get(), &QLocalServer::newConnection, this, [this] { acceptConnection(); });
        server_->listen(socketPath_);
        return Outcome::First;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < HandOverMilliseconds) {
        if (sendCommandLine(socketPath_, commandLineText)) return Outcome::HandedOver;
        QThread::msleep(50);
    }
    return Outcome::Unreachable;
}

void QtSingleInstance::acceptConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto receiver = std::make_shared<HandOverReceiver>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, receiver] {
            const QByteArray bytes = socket->readAll();
            const std::optional<std::string> text =
                receiver->receive(std::string_view(bytes.constData(), std::size_t(bytes.size())));
            if (receiver->refused()) return socket->abort();
            if (!text) return;
            socket->putChar(Acknowledgement);
            socket->flush();
            if (onCommandLine) onCommandLine(*text);
        });
    }
}

} // namespace tomelet
