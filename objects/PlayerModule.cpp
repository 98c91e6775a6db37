#include "objects/PlayerModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>

namespace tomelet {

QFunctionPointer resolveModuleEntry(const QString& fileName, const QString& buildPath,
                                    const char* symbol, std::string& error) {
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
    QLibrary module(QFile::exists(beside) ? beside : buildPath);
    const QFunctionPointer entry = module.resolve(symbol);
    if (!entry) error = module.errorString().toStdString();
    return entry;
}

} // namespace tomelet
