#include "objects/browser/WebEngineLoader.h"

#include "package/Package.h"
#include "platform/CodePage.h"
#include "platform/ProgramModuleEntry.h"
#include "platform/qt/SharedGlContext.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace tomelet {
namespace {

// Entries larger than this are not handed to pages: one such page would hold the whole entry
// in memory twice, in ours and in the page's process.
constexpr std::size_t MaximumServedEntryBytes = 256u << 20;

class PackageFileSource final : public EmbeddedFileSource {
public:
    void setPackage(Package& package) { package_ = &package; }
    void addFolder(const QString& folder) {
        if (!folders_.contains(folder)) folders_ << folder;
    }
    void addFile(const QString& shortName, const QByteArray& bytes) {
        files_.insert(shortName.toLower(), bytes);
    }

    std::optional<QByteArray> embeddedFile(const QString& shortName) override {
        // The player's own files come first: a publication cannot replace them.
        if (const auto own = files_.constFind(shortName.toLower()); own != files_.constEnd())
            return *own;
        for (const QString& folder : folders_) {
            QFile file(QDir(folder).filePath(shortName));
            if (!shortName.contains(QLatin1Char('/')) && file.open(QIODevice::ReadOnly))
                return file.readAll();
        }
        if (!package_) return std::nullopt;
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
    QStringList folders_;
    QHash<QString, QByteArray> files_;
};

PackageFileSource& fileSource() {
    static PackageFileSource files;
    return files;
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

// Adds `flag` to QTWEBENGINE_CHROMIUM_FLAGS unless a flag there already is one of `chosen`,
// alone or with a value ("--log-level" is also "--log-level=0").
void addEngineFlagUnlessChosen(std::string_view flag,
                               std::initializer_list<std::string_view> chosen) {
    const char* given = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    std::string flags = given ? given : "";
    std::istringstream words(flags);
    for (std::string word; words >> word;) {
        const std::string_view name = std::string_view(word).substr(0, word.find('='));
        if (std::find(chosen.begin(), chosen.end(), name) != chosen.end()) return;
    }
    if (!flags.empty()) flags += ' ';
    flags += flag;
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

} // namespace

void servePlayerFolder(const QString& folder) {
    fileSource().addFolder(folder);
}

void servePlayerFile(const QString& shortName, const QByteArray& bytes) {
    fileSource().addFile(shortName, bytes);
}

void applySandboxRule() {
    if (geteuid() != 0 || std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) return;
    addEngineFlagUnlessChosen("--no-sandbox", {"--no-sandbox"});
}

void applyLoggingRule() {
    addEngineFlagUnlessChosen("--log-level=3",
                              {"--log-level", "--enable-logging", "--v", "--vmodule"});
}

WebEngine* loadWebEngine(Package& package, std::string_view title, std::string& error) {
    PackageFileSource& files = fileSource();
    static WebEngine* engine = nullptr;
    static std::string failure;
    files.setPackage(package);
    if (engine || !failure.empty()) {
        error = failure;
        return engine;
    }
    applySandboxRule();
    applyLoggingRule();
    // The engine takes the shared context when it loads, and warns when there is none.
    sharedGlContext();
    std::string reason;
    const auto create = reinterpret_cast<CreateWebEngineFunction>(
        programModuleEntry("libtomelet-webengine.so", CreateWebEngineSymbol, reason));
    if (!create) {
        failure = "The web browser cannot be shown: " + reason;
        error = failure;
        return nullptr;
    }
    const QStringList schemes = linkSchemes(title);
    engine = create(&files, &schemes);
    return engine;
}

} // namespace tomelet
