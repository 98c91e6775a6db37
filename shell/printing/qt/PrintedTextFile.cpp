#include "shell/printing/qt/PrintedTextFile.h"

#include "objects/core/PublicationFile.h"
#include "objects/text/LiveText.h"
#include "objects/text/richtext/RtfReader.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "shell/printing/HeaderFooterLine.h"
#include "shell/printing/TextPageLayout.h"
#include "shell/printing/qt/PrintJobRun.h"
#include "shell/printing/qt/PrinterService.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTextDocument>
#include <cmath>

namespace tomelet {
namespace {

constexpr double InchesPerMetre = 39.37007874;
// The text is laid out at this resolution and scaled to the printer's, so its line breaks do
// not depend on the screen the player runs on.
constexpr int LayoutDotsPerInch = 96;

QImage deviceAt(int dotsPerInch) {
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(int(std::lround(dotsPerInch * InchesPerMetre)));
    device.setDotsPerMeterY(int(std::lround(dotsPerInch * InchesPerMetre)));
    return device;
}

QString toDisplay(std::string_view bytes) {
    return QString::fromStdString(toUtf8(bytes));
}

// The document cut into the printer's pages, with the header and footer lines around them.
class TextFilePages {
public:
    TextFilePages(QTextDocument& document, HeaderFooterLine header, HeaderFooterLine footer)
        : document_(document), header_(std::move(header)), footer_(std::move(footer)),
          layoutDevice_(deviceAt(LayoutDotsPerInch)) {
        document_.documentLayout()->setPaintDevice(&layoutDevice_);
        document_.setDocumentMargin(0);
        const QDateTime now = QDateTime::currentDateTime();
        date_ = QLocale::system().toString(now.date(), QLocale::ShortFormat).toStdString();
        time_ = QLocale::system().toString(now.time(), QLocale::ShortFormat).toStdString();
    }

    // The pages the document fills on `printer`, whose fonts `device` measures.
    int layOut(const PrinterMetrics& printer, QPaintDevice& device) {
        const int lineHeight = QFontMetrics(lineFont(), &device).height();
        frame_ = textPageFrame(printer, header_.empty() ? 0 : lineHeight,
                               footer_.empty() ? 0 : lineHeight);
        scale_ = double(printer.dotsPerInchY) / LayoutDotsPerInch;
        document_.setPageSize(QSizeF(frame_.body.width / scale_, frame_.body.height / scale_));
        return std::max(1, document_.pageCount());
    }

    // Page `page` of `count`, counted from 0.
    void draw(QPainter& painter, int page, int count) {
        painter.save();
        painter.setFont(lineFont());
        painter.setPen(Qt::black);
        const auto lineRect = [](const PixelRect& rect) {
            return QRect(rect.left, rect.top, rect.width, rect.height);
        };
        if (!header_.empty())
            painter.drawText(lineRect(frame_.header), Qt::AlignHCenter | Qt::AlignTop,
                             toDisplay(header_.textFor(page + 1, count, time_, date_)));
        if (!footer_.empty())
            painter.drawText(lineRect(frame_.footer), Qt::AlignHCenter | Qt::AlignBottom,
                             toDisplay(footer_.textFor(page + 1, count, time_, date_)));
        const QSizeF pageSize = document_.pageSize();
        painter.translate(frame_.body.left, frame_.body.top);
        painter.scale(scale_, scale_);
        painter.translate(0, -page * pageSize.height());
        document_.drawContents(
            &painter, QRectF(0, page * pageSize.height(), pageSize.width(), pageSize.height()));
        painter.restore();
    }

private:
    static QFont lineFont() { return QFont(QStringLiteral("Arial"), 10); }

    QTextDocument& document_;
    HeaderFooterLine header_;
    HeaderFooterLine footer_;
    QImage layoutDevice_;
    TextPageFrame frame_;
    double scale_ = 1;
    std::string date_;
    std::string time_;
};

// The pages laid out for a page of A4 at 1200 dpi: the count the print dialog offers before
// a printer is chosen.
int pagesOnA4(TextFilePages& pages) {
    QImage device = deviceAt(1200);
    return pages.layOut({9440, 13548, 1200, 1200}, device);
}

} // namespace

QString printTextFile(PrinterService& printers, Package& package, VariableStore& variables,
                      const TextFilePrint& print) {
    const QString shownName = toDisplay(print.file);
    const std::optional<std::string> bytes = readPublicationFile(package, print.file);
    if (!bytes)
        return QStringLiteral("The text file %1 cannot be printed: it was not found.")
            .arg(shownName);
    if (bytes->size() > MaximumPrintedTextBytes)
        return QStringLiteral("The text file %1 cannot be printed: it holds %2 bytes, more than "
                              "the %3 a printed text file may hold.")
            .arg(shownName)
            .arg(qulonglong(bytes->size()))
            .arg(qulonglong(MaximumPrintedTextBytes));
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    if (isRtf(*bytes))
        readRtf(*bytes, document);
    else
        document.setPlainText(toDisplay(*bytes));
    showVariables(document, variables);

    const std::string_view fileName = extractFileName(print.file);
    TextFilePages pages(document, HeaderFooterLine(print.header, fileName),
                        HeaderFooterLine(print.footer, fileName));
    PageRangeChoice choice;
    if (print.directly) {
        choice.copies = print.copies;
    } else {
        const std::optional<PageRangeChoice> chosen =
            printers.choosePages(print.owner, pagesOnA4(pages), toDisplay(fileName));
        if (!chosen) return {};
        choice = *chosen;
    }
    const auto drawCopy = [&](PrintJob& job) {
        const PrinterMetrics printer{job.printableSize().width(), job.printableSize().height(),
                                     job.dotsPerInchX(), job.dotsPerInchY()};
        const int count = pages.layOut(printer, *job.painter().device());
        const int first = print.directly ? 0 : std::min(choice.firstPage, count) - 1;
        const int last = print.directly ? count - 1 : std::min(choice.lastPage, count) - 1;
        const int pageRuns = choice.collate ? choice.copies : 1;
        const int pageRepeats = choice.collate ? 1 : choice.copies;
        bool firstPrinted = true;
        for (int run = 0; run < pageRuns; ++run)
            for (int page = first; page <= last; ++page)
                for (int repeat = 0; repeat < pageRepeats; ++repeat) {
                    if (!firstPrinted && !job.newPage()) return false;
                    firstPrinted = false;
                    pages.draw(job.painter(), page, count);
                }
        return true;
    };
    return runPrintJob(printers, toDisplay(fileName), 1, drawCopy, print.owner);
}

} // namespace tomelet
