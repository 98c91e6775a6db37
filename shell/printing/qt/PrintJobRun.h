#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tomelet {

class PrintJob;
class PrinterService;

// One print job from its beginning to its end: `drawCopy` draws every page of one copy
// (starting further pages with PrintJob::newPage) and answers false when what it draws
// cannot be had, which aborts the job. The copies follow each other, each from its first
// page. The reason it failed, or empty when the pages reached the printer or the file. A PDF
// file written for want of a printer is named in a notice in `window` (when there is one)
// and on standard error.
QString runPrintJob(PrinterService& printers, const QString& title, int copies,
                    const std::function<bool(PrintJob&)>& drawCopy, QWidget* window);

} // namespace tomelet
