#pragma once

#include <QString>
#include <memory>
#include <optional>

class QPainter;
class QSize;
class QWidget;

namespace tomelet {

// One print job, begun when it is made: its pages are drawn with painter() and it ends with
// finish() or abort(), never both.
class PrintJob {
public:
    virtual ~PrintJob() = default;

    // Paints on the printable area in device pixels, (0, 0) at its top-left corner.
    virtual QPainter& painter() = 0;
    virtual QSize printableSize() const = 0;
    virtual int dotsPerInchX() const = 0;
    virtual int dotsPerInchY() const = 0;
    // Starts the next page; false when the printer refused it.
    virtual bool newPage() = 0;
    // Ends the job; false, with the reason in `error`, when its pages reached neither the
    // printer nor the file.
    virtual bool finish(QString& error) = 0;
    // Ends the job and throws its pages away.
    virtual void abort() = 0;
    // Where the pages go: the printer's name, or the PDF file's path when `toFile`.
    virtual QString destination() const = 0;
    virtual bool toFile() const = 0;
};

// What the text-file print dialog chose: pages counted from 1.
struct PageRangeChoice {
    int firstPage = 1;
    int lastPage = 1;
    int copies = 1;
    bool collate = true;
};

// The printers of the desktop, or PDF files where it has none.
class PrinterService {
public:
    virtual ~PrinterService() = default;

    // The print dialog without page ranges, for `owner`. Confirmed: the copies chosen, and
    // its printer (or the file picked) takes the following jobs. None when cancelled. Where
    // the desktop has no printer, the dialog offers a PDF file in the PDF folder named after
    // `documentName`, the title of the job to come; kept as offered, each job goes to a file
    // of its own title there, so the first goes exactly where the dialog said.
    virtual std::optional<int> choosePrinter(QWidget* owner, const QString& documentName) = 0;
    // The print dialog with a page range within 1..`pageCount`, copies and collation.
    virtual std::optional<PageRangeChoice> choosePages(QWidget* owner, int pageCount,
                                                       const QString& documentName) = 0;
    virtual void setLandscape(bool landscape) = 0;
    // Where jobs go when the desktop has no printer.
    virtual void setPdfFolder(const QString& folder) = 0;
    // Begins a job titled `title` on the chosen printer, else the desktop's default one,
    // else a new PDF file in the PDF folder. None, with the reason in
    // `error`, when it cannot begin.
    virtual std::unique_ptr<PrintJob> beginJob(const QString& title, QString& error) = 0;
};

// The module's one entry point.
using CreatePrinterServiceFunction = PrinterService* (*)();
inline constexpr const char* CreatePrinterServiceSymbol = "tomelet_create_printer_service";

} // namespace tomelet
