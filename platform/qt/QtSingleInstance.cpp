#include "platform/qt/QtSingleInstance.h"

#include "platform/HandOverMessage.h"
#include "platform/PrivateTempFolder.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tomelet {
namespace {

// How long a later copy keeps trying to reach a first copy that is still starting.
constexpr int HandOverMilliseconds = 5000;
// The first copy acknowledges a command line with this byte, so a later copy knows it
// arrived before it ends.
constexpr char Acknowledgement = '\x06';

// Per user, in a folder no other user may enter: the runtime folder, else the player's
// private temp folder; never one another user may have made first.
std::string instancePath(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime != nullptr && runtime[0] == '/' && isPrivateFolder(runtime)
                                   ? std::string(runtime) + "/"
                                   : privateTempFolder();
    return folder + "tomelet-" + std::to_string(::getuid()) + "-" + name;
}

// Whether the other end of a connected local socket runs as this user: only then is a command
// line handed to it or taken from it.
bool peerIsThisUser(int descriptor) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof(peer) && peer.uid == ::geteuid();
}

// False for a path too long for a socket address: such a first copy runs without listening.
bool socketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// Waits until `descriptor` is ready for `events`, within the time left on `waited`.
bool ready(int descriptor, short events, const QElapsedTimer& waited) {
    pollfd polled{descriptor, events, 0};
    for (;;) {
        const int left = HandOverMilliseconds - int(waited.elapsed());
        if (left <= 0) return false;
        const int result = ::poll(&polled, 1, left);
        if (result > 0) return true;
        if (result == 0 || errno != EINTR) return false;
    }
}

bool sendCommandLine(const std::string& socketPath, const std::string& text) {
    sockaddr_un address;
    if (!socketAddress(socketPath, address)) return false;
    // Not blocking: a listener that takes no connections (its queue full) must not hold this
    // copy beyond its time.
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0) return false;
    const auto result = [descriptor](bool sent) {
        ::close(descriptor);
        return sent;
    };
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        !peerIsThisUser(descriptor))
        return result(false);
    QElapsedTimer waited;
    waited.start();
    const std::string message = encodeHandOverMessage(text);
    for (std::size_t sent = 0; sent < message.size();) {
        if (!ready(descriptor, POLLOUT, waited)) return result(false);
        const ssize_t written =
            ::send(descriptor, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno != EINTR && errno != EAGAIN) return result(false);
        if (written > 0) sent += std::size_t(written);
    }
    char answer = 0;
    for (;;) {
        if (!ready(descriptor, POLLIN, waited)) return result(false);
        const ssize_t count = ::recv(descriptor, &answer, 1, 0);
        if (count == 1) return result(answer == Acknowledgement);
        if (count == 0 || (errno != EINTR && errno != EAGAIN)) return result(false);
    }
}

} // namespace

struct QtSingleInstance::Connection {
    QSocketNotifier* notifier = nullptr; // the instance's child
    HandOverReceiver receiver;
};

QtSingleInstance::QtSingleInstance(const std::string& name)
    : socketPath_(instancePath(name)), lock_(QString::fromStdString(socketPath_) + ".lock") {
    lock_.setStaleLockTime(0);
}

QtSingleInstance::~QtSingleInstance() {
    for (const auto& [descriptor, connection] : connections_)
        ::close(descriptor);
    if (listening_ >= 0) {
        ::close(listening_);
        ::unlink(socketPath_.c_str());
    }
}

QtSingleInstance::Outcome QtSingleInstance::claimOrHandOver(const std::string& commandLineText) {
    if (lock_.tryLock(0)) {
        listen();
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

void QtSingleInstance::listen() {
    sockaddr_un address;
    if (!socketAddress(socketPath_, address)) return;
    listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listening_ < 0) return;
    // The lock is ours, so a socket left at the path belongs to a copy that crashed.
    ::unlink(socketPath_.c_str());
    // Only this user may hand command lines over.
    const mode_t previousMask = ::umask(0077);
    const bool bound =
        ::bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::umask(previousMask);
    if (!bound || ::listen(listening_, 16) != 0) {
        ::close(listening_);
        listening_ = -1;
        return;
    }
    listenNotifier_ = std::make_unique<QSocketNotifier>(listening_, QSocketNotifier::Read);
    connect(listenNotifier_.get(), &QSocketNotifier::activated, this,
            [this] { acceptConnections(); });
}

void QtSingleInstance::acceptConnections() {
    for (;;) {
        const int descriptor =
            ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor < 0) return;
        if (!peerIsThisUser(descriptor)) {
            ::close(descriptor);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
        connect(connection->notifier, &QSocketNotifier::activated, this,
                [this, descriptor] { readFrom(descriptor); });
        connections_[descriptor] = std::move(connection);
    }
}

void QtSingleInstance::readFrom(int descriptor) {
    const auto found = connections_.find(descriptor);
    if (found == connections_.end()) return;
    HandOverReceiver& receiver = found->second->receiver;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::recv(descriptor, buffer, sizeof(buffer), 0);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (count <= 0) return drop(descriptor);
        const std::optional<std::string> text =
            receiver.receive(std::string_view(buffer, std::size_t(count)));
        if (receiver.refused()) return drop(descriptor);
        if (!text) continue;
        ::send(descriptor, &Acknowledgement, 1, MSG_NOSIGNAL);
        drop(descriptor);
        if (onCommandLine) onCommandLine(*text);
        return;
    }
}

void QtSingleInstance::drop(int descriptor) {
    const auto found = connections_.find(descriptor);
    if (found == connections_.end()) return;
    // Called from the notifier's own signal: it is switched off now, before its descriptor is
    // closed and perhaps reused, and deleted once the signal has returned.
    found->second->notifier->setEnabled(false);
    found->second->notifier->deleteLater();
    connections_.erase(found);
    ::close(descriptor);
}

} // namespace tomelet
