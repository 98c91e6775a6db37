/*
 * Implements printing with Qt. The dialogs let the user pick a printer or a PDF file, copies,
 * orientation and a page range, and `remember` keeps that choice in the service's fields for later
 * `beginJob` calls. `beginJob` returns a `QtPrintJob` whose painter has already begun on its
 * `QPrinter`, aimed at a printer or a PDF file. The caller draws through `painter()`, calls
 * `newPage` between pages, and ends with `finish` or `abort`. Where the desktop has no printer,
 * output goes to an unused PDF file in the folder given by `setPdfFolder`.
 */
#include "shell/printing/qt/PrinterService.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace tomelet {
namespace {

// A job's title as a file name: characters that cannot stand in one become "_".
QString fileStem(const QString& title) {
    // Trimming comes first, so a title of only spaces ends up empty and takes the default stem.
    QString stem = title.trimmed();
    for (QChar& each : stem)
        if (each == QLatin1Char('/') || each == QLatin1Char('\\') ||
            each.category() == QChar::Other_Control)
            each = QLatin1Char('_');
    // Example: "" becomes "Printed", and ".notes" becomes "Printed.notes".
    if (stem.isEmpty() || stem.startsWith(QLatin1Char('.')))
        stem.prepend(QStringLiteral("Printed"));
    return stem;
}

// "name.pdf", or "name (2).pdf" and on when it exists: a print never overwrites an earlier one.
QString unusedPdfPath(const QString& folder, const QString& stem) {
    QString path = QDir(folder).filePath(stem + QStringLiteral(".pdf"));
    // Tries each number in turn: with "a.pdf" and "a (2).pdf" present, the result is "a (3).pdf".
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = QDir(folder).filePath(stem + QStringLiteral(" (%1).pdf").arg(number));
    return path;
}

class QtPrintJob final : public PrintJob {
public:
    QPrinter printer{QPrinter::HighResolution};
    QPainter painterOnPrinter;
    QString pdfPath;

    QPainter& painter() override { return painterOnPrinter; }
    QSize printableSize() const override {
        // The page's paintable area inside the margins, in device pixels at the printer's
        // resolution.
        return printer.pageLayout().paintRectPixels(printer.resolution()).size();
    }
    int dotsPerInchX() const override { return printer.logicalDpiX(); }
    int dotsPerInchY() const override { return printer.logicalDpiY(); }
    bool newPage() override { return printer.newPage(); }

    bool finish(QString& error) override {
        // The painter is ended before any check, so the PDF size is read only after the file has
        // been written out.
        const bool ended = painterOnPrinter.end();
        if (!pdfPath.isEmpty()) {
            // A PDF job succeeds only when the painter ended cleanly and the file is not empty.
            if (ended && QFileInfo(pdfPath).size() > 0) return true;
            error = QStringLiteral("The PDF file %1 could not be written.").arg(pdfPath);
            return false;
        }
        // A printer job succeeds when the painter ended and the printer does not report an error
        // state.
        if (ended && printer.printerState() != QPrinter::Error) return true;
        error = QStringLiteral("The printer %1 did not take the job.").arg(printer.printerName());
        return false;
    }

    void abort() override {
        printer.abort();
        painterOnPrinter.end();
        // A partly written PDF is removed, so an aborted job leaves no file behind.
        if (!pdfPath.isEmpty()) QFile::remove(pdfPath);
    }

    QString destination() const override {
        return pdfPath.isEmpty() ? printer.printerName() : pdfPath;
    }
    bool toFile() const override { return !pdfPath.isEmpty(); }
};

class QtPrinterService final : public PrinterService {
public:
    // Returns the copy count, at least 1, or nullopt when the dialog is cancelled. The `QPrinter`
    // is local, so only what `remember` stores outlives the call.
    std::optional<int> choosePrinter(QWidget* owner, const QString& documentName) override {
        QPrinter printer(QPrinter::HighResolution);
        const QString offered = prepareForDialog(printer, documentName);
        QPrintDialog dialog(&printer, owner);
        dialog.setOptions(dialogOptions(QAbstractPrintDialog::PrintShowPageSize, offered));
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        remember(printer, offered);
        return std::max(1, printer.copyCount());
    }

    std::optional<PageRangeChoice> choosePages(QWidget* owner, int pageCount,
                                               const QString& documentName) override {
        QPrinter printer(QPrinter::HighResolution);
        const QString offered = prepareForDialog(printer, documentName);
        // This must follow `prepareForDialog`, which sets collation off; the page dialog then
        // opens with collation on.
        printer.setCollateCopies(true);
        QPrintDialog dialog(&printer, owner);
        dialog.setOptions(dialogOptions(QAbstractPrintDialog::PrintPageRange |
                                            QAbstractPrintDialog::PrintCollateCopies |
                                            QAbstractPrintDialog::PrintShowPageSize,
                                        offered));
        // A page count of 0 still gives the dialog the range 1 to 1.
        dialog.setMinMax(1, std::max(1, pageCount));
        dialog.setFromTo(1, std::max(1, pageCount));
        dialog.setPrintRange(QAbstractPrintDialog::AllPages);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        remember(printer, offered);
        // By default the choice covers every page, from 1 to pageCount.
        PageRangeChoice choice{1, pageCount, std::max(1, printer.copyCount()),
                               printer.collateCopies()};
        if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
            // Example with pageCount 10, from 8 and to 4: the first page is 8, and the last is
            // clamped up to 8.
            choice.firstPage = std::clamp(dialog.fromPage(), 1, pageCount);
            choice.lastPage = std::clamp(dialog.toPage(), choice.firstPage, pageCount);
        }
        return choice;
    }

    void setLandscape(bool landscape) override { landscape_ = landscape; }
    void setPdfFolder(const QString& folder) override { pdfFolder_ = folder; }

    std::unique_ptr<PrintJob> beginJob(const QString& title, QString& error) override {
        auto job = std::make_unique<QtPrintJob>();
        QPrinter& printer = job->printer;
        printer.setDocName(title);
        // Each job asks for one copy; the copy count chosen in a dialog goes back to the caller
        // and is not set here.
        printer.setCopyCount(1);
        // The order of precedence is a file picked in the dialog, then a printer, then the PDF
        // folder.
        if (!chosenFile_.isEmpty()) {
            // The first job after the dialog takes the file picked; later ones go beside it.
            job->pdfPath = chosenFileUsed_
                               ? unusedPdfPath(QFileInfo(chosenFile_).absolutePath(),
                                               QFileInfo(chosenFile_).completeBaseName())
                               : chosenFile_;
            // Example: after "/x/report.pdf" is written, the next job goes to "/x/report (2).pdf".
            chosenFileUsed_ = true;
        } else if (const QString name = printerName(); !name.isEmpty()) {
            printer.setPrinterName(name);
        } else {
            // `mkpath` also succeeds when the folder already exists.
            if (!QDir().mkpath(pdfFolder_)) {
                error = QStringLiteral("No printer is set up, and the folder %1 for PDF files "
                                       "cannot be made.")
                            .arg(pdfFolder_);
                return nullptr;
            }
            job->pdfPath = unusedPdfPath(pdfFolder_, fileStem(title));
        }
        if (!job->pdfPath.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(job->pdfPath);
        }
        // Orientation is set before the painter begins, so the first page already has it.
        printer.setPageOrientation(landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (!job->painterOnPrinter.begin(&printer)) {
            error =
                job->pdfPath.isEmpty()
                    ? QStringLiteral("The printer %1 cannot be opened.").arg(printer.printerName())
                    : QStringLiteral("The PDF file %1 cannot be written.").arg(job->pdfPath);
            // Returning nullptr destroys the job and its printer with it.
            return nullptr;
        }
        return job;
    }

private:
    // The printer the jobs use: the one last chosen while it is still there, else the
    // desktop's default, else any; empty when the desktop has none.
    QString printerName() const {
        // The list is read on each call, so a printer removed since the last dialog falls back to
        // the default.
        const QStringList names = QPrinterInfo::availablePrinterNames();
        if (names.isEmpty()) return {};
        if (!chosenPrinter_.isEmpty() && names.contains(chosenPrinter_)) return chosenPrinter_;
        const QString fallback = QPrinterInfo::defaultPrinterName();
        return fallback.isEmpty() ? names.front() : fallback;
    }

    // The PDF file the dialog offers, in its folder, where the desktop has no printer: the
    // dialog would otherwise show an empty printer box. Empty when there is a printer, or
    // when the folder cannot be made (the job then says so).
    QString prepareForDialog(QPrinter& printer, const QString& documentName) const {
        printer.setDocName(documentName);
        // Each dialog starts from one copy, no collation and the current orientation.
        printer.setCopyCount(1);
        printer.setCollateCopies(false);
        printer.setPageOrientation(landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (const QString name = printerName(); !name.isEmpty()) {
            printer.setPrinterName(name);
            return {};
        }
        // When the folder cannot be made, the dialog offers no file at all.
        if (!QDir().mkpath(pdfFolder_)) return {};
        const QString offered = unusedPdfPath(pdfFolder_, fileStem(documentName));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(offered);
        return offered;
    }

    static QPrintDialog::PrintDialogOptions dialogOptions(QPrintDialog::PrintDialogOptions options,
                                                          const QString& offered) {
        // The print-to-file option is shown only when a file is offered.
        return offered.isEmpty() ? options : options | QAbstractPrintDialog::PrintToFile;
    }

    void remember(const QPrinter& printer, const QString& offered) {
        // The orientation picked in the dialog carries over to later jobs and dialogs.
        landscape_ = printer.pageLayout().orientation() == QPageLayout::Landscape;
        // Both are cleared, so only the latest choice stands.
        chosenFile_.clear();
        chosenPrinter_.clear();
        // Any output format other than PDF means a printer was picked.
        if (printer.outputFormat() != QPrinter::PdfFormat) {
            chosenPrinter_ = printer.printerName();
            return;
        }
        // The file offered, or one without a name, leaves the jobs to the PDF folder, each
        // named after itself; a file the user picked takes the next job.
        const QString picked = printer.outputFileName();
        // Paths are compared after cleaning, so "/a/b/../b/x.pdf" counts as the offered
        // "/a/b/x.pdf".
        if (picked.isEmpty() || QDir::cleanPath(picked) == QDir::cleanPath(offered)) return;
        chosenFile_ = picked;
        // The newly picked file goes to the next job again, even if an earlier picked file was
        // already used.
        chosenFileUsed_ = false;
    }

    QString pdfFolder_;
    // Empty when the last dialog chose a file.
    QString chosenPrinter_;
    QString chosenFile_;
    // Whether the picked file has already gone to a job; later jobs get numbered files beside it.
    bool chosenFileUsed_ = false;
    bool landscape_ = false;
};

} // namespace
} // namespace tomelet

// Exported with C linkage and default visibility, so it can be looked up by this unmangled name.
// The caller owns the object it returns.
extern "C" __attribute__((visibility("default"))) tomelet::PrinterService*
tomelet_create_printer_service() {
    return new tomelet::QtPrinterService;
}
