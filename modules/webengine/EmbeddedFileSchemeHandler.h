#pragma once

#include "objects/browser/WebView.h"

#include <QByteArray>
#include <QHash>
#include <QWebEngineUrlSchemeHandler>

namespace tomelet {

// Serves "tomelet-ie:" addresses from the publication's embedded files, by the short name of
// the address (so that relative links inside an embedded page find their files), and
// "tomelet-page:" addresses from pages that scripts loaded from a text, and refuses script
// links. Nothing else is read:
// whatever the address says, only a file the publication embeds can come back.
class EmbeddedFileSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    explicit EmbeddedFileSchemeHandler(EmbeddedFileSource& files, QObject* parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // The address under which `html` is served from now on; the text is kept until the view
    // that showed it shows another one.
    QUrl keepPage(const QString& viewKey, const QByteArray& html);

private:
    EmbeddedFileSource& files_;
    QHash<QString, QByteArray> pages_;
    quint64 serial_ = 0;
};

// The scheme of the pages scripts load from a text.
inline constexpr char LoadedPageScheme[] = "tomelet-page";

// The short name a "tomelet-ie:" address stands for: the address cut before its first "?",
// the text after its first ":", reduced to its file-name part.
QString embeddedFileShortName(const QString& address);

} // namespace tomelet
