/*
 * Serves fixed pages over HTTP on the loopback interface for tests. The constructor listens on a
 * port the system picks, and url() builds addresses from that port, so check listening() first.
 * Each socket's bytes collect in requests_ until the headers end; after the delay it gets a 200
 * with the page or a 404, then closes and is deleted.
 */
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tomelet::testing {

// A web server on 127.0.0.1 for the life of a test: answers GET requests for the pages it was
// given, 404 for others, each after `answerDelayMs`, and closes each connection after its
// answer.
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(QMap<QString, QByteArray> pages, int answerDelayMs = 0)
        : pages_(std::move(pages)), answerDelayMs_(answerDelayMs) {
        // Loops because one signal may stand for several queued connections; nextPendingConnection
        // returns null once none are left.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
        server_.listen(QHostAddress::LocalHost);
    }

    bool listening() const { return server_.isListening(); }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }

private:
    void serve(QTcpSocket* socket) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            QByteArray& request = requests_[socket];
            request += socket->readAll();
            // Waits until the blank line ending the headers arrives, so a request split across
            // reads is parsed whole.
            if (!request.contains("\r\n\r\n")) return;
            const QList<QByteArray> words = request.split(' ');
            // For "GET /page HTTP/1.1" the second space-separated word gives "/page"; with no
            // space the path is empty and matches no page.
            const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
            requests_.remove(socket);
            // With the socket as context, the answer is dropped if the socket is deleted before
            // the delay ends.
            QTimer::singleShot(answerDelayMs_, socket, [this, socket, path] {
                const auto page = pages_.constFind(path);
                const QByteArray body = page == pages_.constEnd() ? QByteArray("missing") : *page;
                socket->write((page == pages_.constEnd() ? "HTTP/1.1 404 Not Found\r\n"
                                                         : "HTTP/1.1 200 OK\r\n") +
                              QByteArray("Content-Type: text/html\r\nContent-Length: ") +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                              body);
                socket->disconnectFromHost();
            });
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            requests_.remove(socket);
            socket->deleteLater();
        });
    }

    QMap<QString, QByteArray> pages_;
    int answerDelayMs_;
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> requests_;
};

} // namespace tomelet::testing
