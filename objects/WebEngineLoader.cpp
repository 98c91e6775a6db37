#include "objects/WebEngineLoader.h"

#include "package/Package.h"
#include "platform/CodePage.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QRegularExpression>
#include <cstdlib>
#include <unistd.h>

namespace tomelet {
namespace {

// Entries larger than this are not handed to pages: one such page would hold the whole entry
// in memory twice, in ours and in the page's process.
constexpr std::size_t MaximumServedEntryBytes = 256u << 20;

class PackageFileSource final : public EmbeddedFileSource {
public:
    void setPackage(Package& package) { package_ = &package; }

    std::optional<QByteArray> embeddedFile(const QString& shortName) override {
        const PackageReader& reader = package_->reader();
        if (!reader.isOpen()) return std::nullopt;
        const std::string name = fromUtf8(shortName.toStdString());
        const LibRec* entry = reader.FindEntryByDirectoryName(reader.ResolveShortName(name));
        if (!entry) entry = reader.FindEntry(name);
        if (!entry || static_cast<std::size_t>(entry->dataSize()) > MaximumServedEntryBytes)
            return std::nullopt;
        std::string data;
        const PackageResult<void> read = reader.ReadEntry(*entry, [&data](std::string_view bytes) {
            data.append(bytes);
            return true;
        });
        // A damaged entry serves nothing, as a missing one.
        if (!read) return std::nullopt;
        return QByteArray::fromStdString(data);
    }

private:
    Package* package_ = nullptr;
};

QString modulePath() {
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/libtomelet-webengine.so");
    // An installed player keeps the module beside it; tests and benchmarks find it where the
    // build put it.
    return QFile::exists(beside) ? beside : QStringLiteral(TOMELET_WEBENGINE_MODULE);
}

// Only a title that makes a valid scheme name can be one; another title's links cannot be
// told from addresses.
QStringList linkSchemes(std::string_view title) {
    QStringList schemes{QStringLiteral("tomelet")};
    QString titleScheme = QString::fromStdString(toUtf8(title)).remove(QLatin1Char(' ')).toLower();
    static const QRegularExpression validScheme(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
    if (validScheme.match(titleScheme).hasMatch() && !schemes.contains(titleScheme) &&
        titleScheme != QLatin1String("http") && titleScheme != QLatin1String("https") &&
        titleScheme != QLatin1String("file") && titleScheme != QLatin1String("about") &&
        titleScheme != QLatin1String("data") && titleScheme != QLatin1String("javascript") &&
        !titleScheme.startsWith(QLatin1String("tomelet-")))
        schemes << titleScheme;
    return schemes;
}

} // namespace

void applySandboxRule() {
    if (geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX"))
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
}

WebEngine* loadWebEngine(Package& package, std::string_view title, std::string& error) {
    static PackageFileSource files;
    static WebEngine* engine = nullptr;
    static std::string failure;
    files.setPackage(package);
    if (engine || !failure.empty()) {
        error = failure;
        return engine;
    }
    applySandboxRule();
    QLibrary module(modulePath());
    const auto create =
        reinterpret_cast<CreateWebEngineFunction>(module.resolve(CreateWebEngineSymbol));
    if (!create) {
        failure = "The web browser cannot be shown: " + module.errorString().toStdString();
        error = failure;
        return nullptr;
    }
    const QStringList schemes = linkSchemes(title);
    engine = create(&files, &schemes);
    return engine;
}

} // namespace tomelet
