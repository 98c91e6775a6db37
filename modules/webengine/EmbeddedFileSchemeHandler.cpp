#include "modules/webengine/EmbeddedFileSchemeHandler.h"

#include <QBuffer>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>

namespace tomelet {

QString embeddedFileShortName(const QString& address) {
    QString rest = address.left(address.indexOf(QLatin1Char('?')));
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    rest = colon < 0 ? QString() : rest.mid(colon + 1);
    // Windows publications write either separator; the file-name part is all that counts.
    const qsizetype slash =
        std::max(rest.lastIndexOf(QLatin1Char('/')), rest.lastIndexOf(QLatin1Char('\\')));
    return rest.mid(slash + 1);
}

EmbeddedFileSchemeHandler::EmbeddedFileSchemeHandler(EmbeddedFileSource& files, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), files_(files) {}

QUrl EmbeddedFileSchemeHandler::keepPage(const QString& viewKey, const QByteArray& html) {
    pages_.insert(viewKey, html);
    // A new address each time, so that the engine never shows an older text from its cache.
    return QUrl(QString::fromLatin1(LoadedPageScheme) + QLatin1Char(':') + viewKey +
                QLatin1Char('/') + QString::number(++serial_));
}

void EmbeddedFileSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    QByteArray data;
    QByteArray type = "text/html";
    if (url.scheme() != QLatin1String(EmbeddedFileScheme) &&
        url.scheme() != QLatin1String(PlayerFileScheme) &&
        url.scheme() != QLatin1String(LoadedPageScheme)) {
        // A script link that got past its browser object: it runs nothing and loads nothing.
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (url.scheme() == QLatin1String(LoadedPageScheme)) {
        const QString key = url.path().section(QLatin1Char('/'), 0, 0);
        const auto found = pages_.constFind(key);
        if (found == pages_.constEnd()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        data = *found;
    } else {
        const QString name = embeddedFileShortName(QUrl::fromPercentEncoding(url.toEncoded()));
        // A missing file gives an empty document, as pages written for the player expect.
        std::optional<QByteArray> file;
        if (!name.isEmpty()) file = files_.embeddedFile(name);
        if (file) {
            data = std::move(*file);
            // The engine compiles WebAssembly as it arrives only when it is served as such;
            // the system's type list does not know it.
            type = name.endsWith(QLatin1String(".wasm"), Qt::CaseInsensitive)
                       ? QByteArray("application/wasm")
                       : QMimeDatabase()
                             .mimeTypeForFile(name, QMimeDatabase::MatchExtension)
                             .name()
                             .toLatin1();
        }
    }
    auto* buffer = new QBuffer(job);
    buffer->setData(data);
    job->reply(type, buffer);
}

} // namespace tomelet
