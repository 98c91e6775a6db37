/*
 * Binds the script print commands to one Printing object that all of them share. It holds the
 * copies count from the last confirmed dialog and the requested orientation. Each printing command
 * clears [LastError], gets the printer service, may show the print dialog, then prints pages,
 * pictures or text files, and puts the first error into [LastError]. A page is either rendered to
 * an image and fitted to the page, or, for "Final", drawn directly at a scale that fits it.
 */
#include "shell/printing/qt/PrintCommands.h"

#include "commands/DataPath.h"
#include "engine/CommandRegistry.h"
#include "engine/LenientNumber.h"
#include "engine/ScriptRun.h"
#include "engine/ScriptText.h"
#include "engine/VariableStore.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "shell/printing/PrintArguments.h"
#include "shell/printing/PrintGeometry.h"
#include "shell/printing/qt/PrintJobRun.h"
#include "shell/printing/qt/PrintedPage.h"
#include "shell/printing/qt/PrintedPicture.h"
#include "shell/printing/qt/PrintedTextFile.h"
#include "shell/printing/qt/PrinterLoader.h"
#include "shell/printing/qt/PrinterService.h"

#include <QCoreApplication>
#include <QPainter>
#include <cmath>
#include <memory>

namespace tomelet {
namespace {

// Pages printed "Final" are drawn at up to this resolution: finer than any screen, as fine
// as photographs print, and a page stays a few hundred kilobytes.
constexpr int PageDotsPerInch = 300;

// State shared by the bound commands, alive as long as any binding holds it.
class Printing {
public:
    explicit Printing(PrintingHost host) : host_(std::move(host)) {}

    // The printers, loaded on first use; none, with [LastError] set, when they cannot be.
    PrinterService* printers(CommandCall& call) {
        QString error;
        PrinterService* service = loadPrinterService(error);
        if (!service) {
            call.variables.SetLastError(fromUtf8(error.toStdString()));
            return nullptr;
        }
        // The orientation is applied once after each setLandscape, at the next printer lookup, so
        // a SetPrinterOrientation given before the printers load still takes effect.
        if (!orientationApplied_) service->setLandscape(landscape_);
        orientationApplied_ = true;
        return service;
    }

    // The print dialog before a print, unless the publication turns it off and `always` is
    // false. A confirmed dialog's copies count for the following prints. `documentName` is
    // the title of the job to come, which names the PDF file offered where there is no printer.
    bool ShowPrintDialog(PrinterService& printers, bool always, const QString& documentName) {
        // When bypassed, the copies count stays as the last confirmed dialog left it, which is 1
        // at first.
        if (!always && host_.dialogBypassed()) return true;
        const std::optional<int> copies = printers.choosePrinter(&host_.window, documentName);
        // The screen is drawn again before printing holds the window.
        QCoreApplication::processEvents();
        // A cancelled dialog leaves the copies count unchanged.
        if (!copies) return false;
        PrintCopies = *copies;
        return true;
    }

    QString printPage(PrinterService& printers, int index, bool direct) {
        TTLPageList& pages = host_.pages();
        // An index with no page prints nothing and reports no error.
        if (!pages.validIndex(index)) return {};
        const QString title = pageTitle(index);
        if (!direct) {
            QImage image;
            {
                // The image is rendered inside the PrintedPageSwitch's scope, which closes before
                // the print job begins.
                PrintedPageSwitch shown(pages, index);
                image = renderPageImage(pages, index);
            }
            const auto drawImage = [&image](PrintJob& job) {
                const PixelRect placed =
                    PlaceOnPage(metricsOf(job), {image.width(), image.height()}, -1, 0, 0);
                job.painter().drawImage(QRect(placed.left, placed.top, placed.width, placed.height),
                                        image);
                return true;
            };
            return runPrintJob(printers, title, PrintCopies, drawImage, &host_.window);
        }
        // Here the switch lasts through runPrintJob, because drawPage draws the page again for
        // every copy.
        PrintedPageSwitch shown(pages, index);
        const auto drawPage = [&pages, index](PrintJob& job) {
            const QSize area = pages.pageArea().size();
            const PagePrintScale scale =
                pagePrintScale(metricsOf(job), {area.width(), area.height()});
            const PixelRect& printed = scale.printed;
            // The last factor caps drawing at PageDotsPerInch: it is 0.5 on a 600 dpi printer and
            // 1 on a 150 dpi printer.
            drawPageScaled(pages, index, job.painter(),
                           QRect(printed.left, printed.top, printed.width, printed.height),
                           scale.scaleX, scale.scaleY,
                           std::min(1.0, double(PageDotsPerInch) / job.dotsPerInchX()));
            return true;
        };
        return runPrintJob(printers, title, PrintCopies, drawPage, &host_.window);
    }

    QString pageTitle(int index) const {
        return QString::fromStdString(toUtf8(host_.pages().page(index)->name()));
    }

    void setLandscape(bool landscape) {
        landscape_ = landscape;
        // Makes the next printers() call apply the new orientation.
        orientationApplied_ = false;
    }

    // host_ and PrintCopies are read by the command functions below.
    PrintingHost host_;
    int PrintCopies = 1;

private:
    static PrinterMetrics metricsOf(PrintJob& job) {
        return {job.printableSize().width(), job.printableSize().height(), job.dotsPerInchX(),
                job.dotsPerInchY()};
    }

    bool landscape_ = false;
    bool orientationApplied_ = false;
};

// An empty error clears [LastError], matching the clearing each command starts with.
void report(CommandCall& call, const QString& error) {
    call.variables.SetLastError(fromUtf8(error.toStdString()));
}

// The title of the first page a print of `selection` prints: the job the dialog names.
QString firstPrintedTitle(Printing& printing, const PageSelection& selection,
                          const std::vector<int>& indices) {
    TTLPageList& pages = printing.host_.pages();
    if (!selection.titles.empty()) {
        // Pages are counted from 1, so an index below 1 means no page has that name, and the title
        // as written names the job.
        const int index = pages.indexOfName(selection.titles.front());
        return index >= 1 ? printing.pageTitle(index)
                          : QString::fromStdString(toUtf8(selection.titles.front()));
    }
    if (!indices.empty() && pages.validIndex(indices.front()))
        return printing.pageTitle(indices.front());
    // With no page to print, the window title names the job.
    return printing.host_.window.windowTitle();
}

void PrintPage(CommandCall& call, Printing& printing) {
    call.variables.SetLastError("");
    PrinterService* printers = printing.printers(call);
    if (!printers) return;
    // Any other mode renders the page to an image first.
    const bool direct = equalsIgnoreCase(call.arguments[2], "Final");
    TTLPageList& pages = printing.host_.pages();
    const PageSelection selection = parsePageSelection(call.arguments[1]);
    std::vector<int> indices;
    if (selection.kind == PageSelection::Kind::Current) indices.push_back(pages.PageIndex());
    // "All" covers pages 1 to count()-1; index 0 is not printed.
    if (selection.kind == PageSelection::Kind::All)
        for (int index = 1; index < pages.count(); ++index)
            indices.push_back(index);
    // The dialog comes once, before any page, and cancelling returns with [LastError] empty.
    if (!printing.ShowPrintDialog(*printers, false,
                                  firstPrintedTitle(printing, selection, indices)))
        return;
    for (const std::string& title : selection.titles) {
        const int index = pages.indexOfName(title);
        // An unknown title stops the command after the titles before it have printed.
        if (index < 1) {
            call.run.ReportError(PageNotFoundCode, title);
            return;
        }
        // The first failed page stops the rest, and its error goes to [LastError].
        if (const QString error = printing.printPage(*printers, index, direct); !error.isEmpty())
            return report(call, error);
    }
    for (const int index : indices)
        if (const QString error = printing.printPage(*printers, index, direct); !error.isEmpty())
            return report(call, error);
}

void PrintPicture(CommandCall& call, Printing& printing, int percent, double inchWidth,
                  double inchHeight) {
    call.variables.SetLastError("");
    PrinterService* printers = printing.printers(call);
    const std::string& file = call.arguments[1];
    // When no printer service loads, printers() has already set [LastError].
    if (!printers || !printing.ShowPrintDialog(
                         *printers, false, QString::fromStdString(toUtf8(extractFileName(file)))))
        return;
    // The answer of printPictureFile, empty on success, becomes [LastError].
    report(call, printPictureFile(*printers, printing.host_.images, file, percent, inchWidth,
                                  inchHeight, printing.PrintCopies, &printing.host_.window));
}

void PrintText(CommandCall& call, Printing& printing, std::string file) {
    call.variables.SetLastError("");
    PrinterService* printers = printing.printers(call);
    if (!printers) return;
    // No dialog is shown here; the bypass setting and copies count go with the file to
    // printTextFile.
    const TextFilePrint print{file,
                              call.arguments[1],
                              call.arguments[2],
                              printing.host_.dialogBypassed(),
                              printing.PrintCopies,
                              &printing.host_.window};
    report(call, printTextFile(*printers, printing.host_.package, call.variables, print));
}

// Sizes in inches are read as script numbers are: their integer part.
double inches(std::string_view text) {
    // Example: a read value of 2.7 gives 2 inches.
    return std::trunc(readLenientNumber(text));
}

} // namespace

void bindPrintCommands(CommandRegistry& registry, PrintingHost host) {
    // One shared Printing keeps the copies and orientation between commands for as long as the
    // registry holds these bindings.
    auto printing = std::make_shared<Printing>(std::move(host));
    registry.bind(CommandId::PrintPage,
                  [printing](CommandCall& call) { PrintPage(call, *printing); });
    registry.bind(CommandId::PrintImageFile, [printing](CommandCall& call) {
        // "50 %" prints at 50 percent, and a scale that does not read gives 0, which fits the
        // picture to the page.
        PrintPicture(call, *printing, printPercent(call.arguments[2]), 0, 0);
    });
    registry.bind(CommandId::PrintImageFileWH, [printing](CommandCall& call) {
        // With both sizes 0, PlaceOnPage falls through to percent 0 and fits the picture to the
        // page.
        PrintPicture(call, *printing, 0, inches(call.arguments[2]), inches(call.arguments[3]));
    });
    registry.bind(CommandId::PrintTextFile,
                  [printing](CommandCall& call) { PrintText(call, *printing, call.arguments[3]); });
    registry.bind(CommandId::PrintDataFile, [printing](CommandCall& call) {
        const std::string& file = call.arguments[3];
        // Embedded references are passed as written, and other names are resolved against the
        // publication folder.
        PrintText(call, *printing,
                  isEmbeddedReference(file)
                      ? file
                      : ResolveDataPath(file, publicationFolder(call.variables)));
    });
    registry.bind(CommandId::SetPrinterOrientation, [printing](CommandCall& call) {
        // Any word but "Landscape", in any case, selects portrait.
        printing->setLandscape(equalsIgnoreCase(trimScript(call.arguments[1]), "Landscape"));
    });
    registry.bind(CommandId::PrintSetup, [printing](CommandCall& call) {
        PrinterService* printers = printing->printers(call);
        if (!printers) return;
        // The dialog shows even when bypassed, its answer is stored as "True" or "False" in the
        // variable named by the first argument, and [LastError] is not cleared first.
        call.variables.SetVariable(
            call.arguments[1],
            printing->ShowPrintDialog(*printers, true, printing->host_.window.windowTitle())
                ? "True"
                : "False");
    });
}

} // namespace tomelet
