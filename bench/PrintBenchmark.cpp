// A plain text file of about a hundred pages printed to a PDF file, next to Qt printing the
// same text alone.
// - BM_PrintTextFile: PrintTextFile's work without the dialog: the file read, variables
//   looked for, laid out on the printer's pages with a header line of page fields, and written
//   through the printer module to a PDF file (pages per second).
// - BM_QtDocumentPrint, the anchor: QTextDocument::print of the same text to a PDF QPrinter.

#include "bench/OffscreenBenchmark.h"
#include "engine/VariableStore.h"
#include "package/Package.h"
#include "shell/printing/qt/PrintedTextFile.h"
#include "shell/printing/qt/PrinterLoader.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TestFiles.h"

#include <QPrinter>
#include <QTextDocument>
#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;
using tomelet::testing::TemporaryFolder;

// About sixty lines fit an A4 page at ten points.
constexpr int Lines = 6700;

struct Fixture {
    Fixture() {
        for (int number = 1; number <= Lines; ++number)
            text += "Line " + std::to_string(number) +
                    " of the report, long enough to fill most of a printed line.\r\n";
        tomelet::testing::writeFile(file, text);
        fs::create_directories(documents);
        fs::create_directories(folder.path() / "config");
        tomelet::testing::writeFile(folder.path() / "config" / "user-dirs.dirs",
                                    "XDG_DOCUMENTS_DIR=\"" + documents.string() + "\"\n");
        setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        // No print server: the jobs become PDF files.
        setenv("CUPS_SERVER", (folder.path() / "no-cups.sock").c_str(), 1);
    }

    static int pages(const fs::path& pdf) {
        const std::string info =
            tomelet::testing::runShellCommand("pdfinfo '" + pdf.string() + "'").output;
        std::smatch match;
        return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1])
                                                                              : 0;
    }

    TemporaryFolder folder;
    fs::path file = folder.path() / "report.txt";
    fs::path documents = folder.path() / "Documents";
    std::string text;
};

void BM_PrintTextFile(benchmark::State& state) {
    Fixture fixture;
    QString error;
    tomelet::PrinterService* printers = tomelet::loadPrinterService(error);
    if (!printers) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    tomelet::Package package;
    tomelet::VariableStore variables;
    const std::string file = fixture.file.string();
    const tomelet::TextFilePrint print{file, "Page &p of &n", "&f", true, 1, nullptr};
    int pages = 0;
    for (auto _ : state) {
        error = tomelet::printTextFile(*printers, package, variables, print);
        state.PauseTiming();
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        const fs::path pdf = fixture.documents / "report.txt.pdf";
        pages = Fixture::pages(pdf);
        fs::remove(pdf);
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_QtDocumentPrint(benchmark::State& state) {
    Fixture fixture;
    const fs::path pdf = fixture.documents / "anchor.pdf";
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
        document.setPlainText(QString::fromStdString(fixture.text));
        document.print(&printer);
        state.PauseTiming();
        pages = Fixture::pages(pdf);
        fs::remove(pdf);
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_PrintTextFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QtDocumentPrint)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
