#include "shell/printing/qt/PrinterLoader.h"

#include "platform/ProgramModules.h"
#include "shell/printing/qt/PrinterService.h"

#include <QLibrary>
#include <QStandardPaths>

namespace tomelet {
namespace {

QString modulePath() {
    return QString::fromStdString(findProgramModule("libtomelet-print.so"));
}

// The documents folder by Qt's rule: the desktop's own setting, else ~/Documents (made when a
// print needs it), never the home folder itself.
QString pdfFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? documents : documents + QLatin1Char('/');
}

} // namespace

PrinterService* loadPrinterService(QString& error) {
    static PrinterService* service = nullptr;
    static QString failure;
    if (service) {
        // The user may have moved the documents folder since the last print.
        service->setPdfFolder(pdfFolder());
        return service;
    }
    if (!failure.isEmpty()) {
        error = failure;
        return nullptr;
    }
    QLibrary module(modulePath());
    const auto create =
        reinterpret_cast<CreatePrinterServiceFunction>(module.resolve(CreatePrinterServiceSymbol));
    if (!create) {
        failure = QStringLiteral("Printing is not available: ") + module.errorString();
        error = failure;
        return nullptr;
    }
    service = create();
    service->setPdfFolder(pdfFolder());
    return service;
}

} // namespace tomelet
