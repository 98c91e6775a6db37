/*
 * Loads a player module through QLibrary and looks up one of its entry points.
 */
#include "objects/PlayerModule.h"

#include "platform/ProgramModules.h"

#include <QLibrary>

namespace tomelet {

QFunctionPointer resolveModuleEntry(const QString& fileName, const char* symbol,
                                    std::string& error) {
    // The QLibrary object is local, but destroying it does not unload the library, so the returned
    // pointer stays usable.
    QLibrary module(QString::fromStdString(findProgramModule(fileName.toStdString())));
    const QFunctionPointer entry = module.resolve(symbol);
    // `error` is written only on failure; on success it keeps what it held before.
    if (!entry) error = module.errorString().toStdString();
    return entry;
}

} // namespace tomelet
