/*
 * Runs one print job, drawing each copy in turn and turning every failure into a message.
 */
#include "shell/printing/qt/PrintJobRun.h"

#include "shell/printing/qt/PrintedFileNotice.h"
#include "shell/printing/qt/PrinterService.h"

#include <algorithm>
#include <cstdio>

namespace tomelet {

QString runPrintJob(PrinterService& printers, const QString& title, int copies,
                    const std::function<bool(PrintJob&)>& drawCopy, QWidget* window) {
    QString error;
    const std::unique_ptr<PrintJob> job = printers.beginJob(title, error);
    if (!job) return error;
    // A copies count below 1 still prints one copy.
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        // Each copy after the first begins on a new page, and a failed page start or draw aborts
        // the whole job.
        if ((copy > 0 && !job->newPage()) || !drawCopy(*job)) {
            job->abort();
            return QStringLiteral("Printing \"%1\" failed: its pages could not be drawn.")
                .arg(title);
        }
    }
    if (!job->finish(error)) return error;
    // Output to a printer ends here with no notice.
    if (!job->toFile()) return {};
    const QString said =
        QStringLiteral("Printed \"%1\" to the PDF file %2").arg(title, job->destination());
    std::fprintf(stderr, "%s\n", qPrintable(said));
    if (window) showPrintedFileNotice(*window, said);
    return {};
}

} // namespace tomelet
