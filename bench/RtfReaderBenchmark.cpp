// Reading a rich-text article of about 1 MB into a QTextDocument, next to Qt's own import of
// the same article as HTML (QTextDocument::setHtml), the way Qt would show it without our
// reader. Both articles hold the same paragraphs, runs, colours, sizes and links.
// - BM_ReadRtf: our reader, RTF as publications and word processors write it.
// - BM_SetHtml: Qt's HTML import of the same content.
// Reported as bytes per second of each source, and paragraphs per second.
// Then scrolling through the article a page at a time in an article's display (460 x 430, as
// the demo's), each page drawn: BM_ScrollArticle, next to a plain read-only QTextEdit holding
// the HTML, BM_ScrollQtTextEdit; reported as frames per second.

#include "bench/OffscreenBenchmark.h"
#include "objects/text/TSpecialWPRichText.h"
#include "objects/text/richtext/RtfReader.h"

#include <QImage>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int Paragraphs = 2400;

struct Article {
    std::string rtf;
    QString html;
};

// One paragraph of each source, the same content; `index` varies sizes, colours and
// alignment so the runs differ from paragraph to paragraph.
void addParagraph(Article& article, int index) {
    const std::string number = std::to_string(index);
    const std::string words = "The player reads articles written by authors in their word "
                              "processor, and shows them with their formatting intact. ";
    const char* const alignments[] = {"\\ql", "\\qj", "\\qc"};
    const char* const htmlAlignments[] = {"left", "justify", "center"};
    const int size = 20 + index % 5 * 2;
    const std::string colour = std::to_string(1 + index % 3);
    article.rtf += "\\pard" + std::string(alignments[index % 3]) + "\\li" +
                   std::to_string(index % 4 * 180) + "\\sa120 {\\f0\\fs" + std::to_string(size) +
                   " Paragraph " + number + ". " + words +
                   "}{\\f0\\b bold words}{\\f0  and }"
                   "{\\f0\\i italic ones}{\\f1\\fs" +
                   std::to_string(size) + "\\cf" + colour +
                   " in colour, caf\\'e9 cr\\'e8me,}{\\f0  then }{\\f0\\uldb a link}"
                   "{\\f0\\v GotoPage \"Page " +
                   number + "\"}{\\f0  and more: " + words + words + "}\\par\n";
    const QString htmlColours[] = {"#800000", "#008000", "#000080"};
    article.html +=
        QStringLiteral("<p align=\"%1\" style=\"margin-left:%2px; margin-bottom:8px\">"
                       "<span style=\"font-family:'Liberation Serif'; font-size:%3pt\">Paragraph "
                       "%4. %5</span><b>bold words</b> and <i>italic ones</i><span "
                       "style=\"font-family:'Liberation Sans'; font-size:%3pt; color:%6\"> in "
                       "colour, café crème,</span> then <a href=\"GotoPage &quot;Page "
                       "%4&quot;\"><u>a link</u></a> and more: %5%5</p>\n")
            .arg(htmlAlignments[index % 3])
            .arg(index % 4 * 12)
            .arg(size / 2)
            .arg(index)
            .arg(QString::fromStdString(words))
            .arg(htmlColours[index % 3]);
}

const Article& article() {
    static const Article built = [] {
        Article made;
        made.rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}"
                   "{\\f1\\fswiss Liberation Sans;}}{\\colortbl;\\red128\\green0\\blue0;"
                   "\\red0\\green128\\blue0;\\red0\\green0\\blue128;}\n";
        made.html = "<html><body>\n";
        for (int index = 0; index < Paragraphs; ++index)
            addParagraph(made, index);
        made.rtf += "}";
        made.html += "</body></html>";
        return made;
    }();
    return built;
}

void BM_ReadRtf(benchmark::State& state) {
    const std::string& rtf = article().rtf;
    for (auto _ : state) {
        QTextDocument document;
        if (!tomelet::readRtf(rtf, document).success) state.SkipWithError("the RTF was refused");
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(rtf.size()));
    state.counters["paragraphs"] =
        benchmark::Counter(double(state.iterations() * Paragraphs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_SetHtml(benchmark::State& state) {
    const QString& html = article().html;
    for (auto _ : state) {
        QTextDocument document;
        document.setHtml(html);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(html.toUtf8().size()));
    state.counters["paragraphs"] =
        benchmark::Counter(double(state.iterations() * Paragraphs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SetHtml)->Unit(benchmark::kMillisecond);

// One page down per iteration, from the top again at the end, and the view drawn.
void scrollPages(benchmark::State& state, QTextEdit& view) {
    view.resize(460, 430);
    view.show();
    QCoreApplication::processEvents();
    QScrollBar& bar = *view.verticalScrollBar();
    if (bar.maximum() == 0) state.SkipWithError("the article does not scroll");
    QImage frame(view.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        bar.setValue(bar.value() >= bar.maximum() ? 0 : bar.value() + bar.pageStep());
        view.viewport()->render(&frame);
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ScrollArticle(benchmark::State& state) {
    tomelet::TSpecialWPRichText view(nullptr);
    view.setWordWrap(true);
    view.setScrollBars(true);
    view.loadContent(article().rtf);
    scrollPages(state, view);
}
BENCHMARK(BM_ScrollArticle)->Unit(benchmark::kMillisecond);

void BM_ScrollQtTextEdit(benchmark::State& state) {
    QTextEdit view;
    view.setReadOnly(true);
    view.setHtml(article().html);
    scrollPages(state, view);
}
BENCHMARK(BM_ScrollQtTextEdit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
