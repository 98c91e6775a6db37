#include "shell/printing/qt/PrinterLoader.h"

#include "platform/ProgramModuleEntry.h"
#include "shell/printing/qt/PrinterService.h"

#include <QStandardPaths>

namespace tomelet {
namespace {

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
    std::string reason;
    const auto create = reinterpret_cast<CreatePrinterServiceFunction>(
        programModuleEntry("libtomelet-print.so", CreatePrinterServiceSymbol, reason));
    if (!create) {
        failure = QStringLiteral("Printing is not available: ") + QString::fromStdString(reason);
        error = failure;
        return nullptr;
    }
    service = create();
    service->setPdfFolder(pdfFolder());
    return service;
}

} // namespace tomelet
