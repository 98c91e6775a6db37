#pragma once

#include <QLockFile>
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QSocketNotifier;

namespace tomelet {

class HandOverReceiver;

// One running copy of a publication per user. The first copy holds a lock file for its whole
// life and listens on a local socket; a later copy finds the lock taken, hands its command
// line over on the socket and ends. The lock, not the socket, decides who is first, so two
// copies started together cannot both believe they are alone, and a copy that crashed leaves
// no lock behind that would stop the next start. The socket is a plain Unix-domain one:
// Qt's local sockets would bring Qt Network and its Kerberos and proxy libraries into every
// start for these few bytes. Both sides make sure the other runs as the same user.
class QtSingleInstance final : public QObject {
public:
    // `name` tells publications apart: the package file's name without folder and extension.
    explicit QtSingleInstance(const std::string& name);
    ~QtSingleInstance() override;

    enum class Outcome {
        First,      // this copy runs; later command lines arrive through onCommandLine
        HandedOver, // another copy runs and has taken the command line
        Unreachable // another copy holds the lock but did not take the command line
    };
    Outcome claimOrHandOver(const std::string& commandLineText);

    // Where the copies meet: the socket, and beside it the lock (".lock").
    const std::string& socketPath() const { return socketPath_; }

    // In the first copy: a later copy's command-line text (code-page bytes), on the UI thread.
    std::function<void(const std::string&)> onCommandLine;

private:
    struct Connection;
    void listen();
    void acceptConnections();
    void readFrom(int descriptor);
    void drop(int descriptor);

    std::string socketPath_;
    QLockFile lock_;
    int listening_ = -1;
    std::unique_ptr<QSocketNotifier> listenNotifier_;
    std::map<int, std::unique_ptr<Connection>> connections_;
};

} // namespace tomelet
