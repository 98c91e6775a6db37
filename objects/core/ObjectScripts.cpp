#include "objects/core/ObjectScripts.h"

#include "package/ObjectScriptKeys.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace tomelet {
namespace {

// The scripts ride along with the object as a property, so they go when it goes. Latin-1
// keeps the code-page bytes as they are.
constexpr const char* ActionScriptsProperty = "tomeletActionScripts";

} // namespace

void keepActionScripts(QObject& object, const ObjectDefinition& definition) {
    QStringList scripts;
    for (const ObjectKeyValue& entry : definition.classKeys)
        if (objectScriptKeyName(entry.key) && !entry.value.empty())
            scripts << QString::fromLatin1(entry.value.data(), qsizetype(entry.value.size()));
    if (!scripts.isEmpty()) object.setProperty(ActionScriptsProperty, scripts);
}

std::vector<std::string> actionScripts(const QObject& object) {
    std::vector<std::string> scripts;
    for (const QString& script : object.property(ActionScriptsProperty).toStringList()) {
        const QByteArray bytes = script.toLatin1();
        scripts.emplace_back(bytes.constData(), std::size_t(bytes.size()));
    }
    return scripts;
}

} // namespace tomelet
