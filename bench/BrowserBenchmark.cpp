// A browser object's page load, next to Qt's own minimal web view, and the page scripts' calls
// into the publication.
//
// BrowserGoTo to the navigation-complete script for an embedded page of 200 KB with 20
// pictures, served through the private scheme from the package; beside it a bare
// QWebEngineView loading the same page and pictures from local files, in the same run.
// Then 1,000 window.external.tlGetVar calls from one page script, beside 1,000 calls of the
// bare mechanism they ride on (a prompt answered at once by a minimal page).

#include "bench/OffscreenBenchmark.h"
#include "bench/StartedWindow.h"
#include "objects/browser/WebEngineLoader.h"
#include "package/InputStream.h"
#include "package/PackageWriter.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

using namespace tomelet;

constexpr int PictureCount = 20;
constexpr int PageBytes = 200 * 1024;

std::string pageHtml() {
    std::string html = "<html><head><title>Bench</title></head><body>";
    for (int index = 0; index < PictureCount; ++index)
        html += "<img src=\"pic" + std::to_string(index) + ".png\">";
    const std::string paragraph = "<p>" + std::string(1000, 'x') + "</p>";
    while (html.size() < PageBytes)
        html += paragraph;
    return html + "</body></html>";
}

// The page and its pictures as files on disk and as a package; the package is opened.
class BenchmarkPage {
public:
    BenchmarkPage() {
        PackageWriter writer(folder_ / "bench.pkg");
        const auto add = [&](const std::string& name, const std::string& bytes) {
            MemoryInputStream data(bytes);
            writer.addEntry({name, EntryType::OrdinaryFile, false}, data);
            tomelet::testing::writeFile(folder_ / name, bytes);
        };
        add("page.htm", pageHtml());
        for (int index = 0; index < PictureCount; ++index)
            add("pic" + std::to_string(index) + ".png",
                tomelet::testing::pngBytes(QSize(64, 48), QColor::fromHsv(index * 17, 200, 200)));
        writer.finish({});
        (void)Package::instance().OpenPackage(folder_ / "bench.pkg");
    }
    QUrl fileUrl() const {
        return QUrl::fromLocalFile(QString::fromStdString((folder_ / "page.htm").string()));
    }

private:
    tomelet::testing::TemporaryFolder folder_;
};

constexpr char Publication[] =
    "TITLE=Browser\nSCREENWIDTH=800\nSCREENHEIGHT=600\nSHOWERRORS=No\nNEWPAGE=One\n"
    "OBJECTTYPE=14\nNAME=Web\nX=0\nY=0\nW=800\nH=600\nFILENAME=about:blank\n"
    "NAVCOMPACTION=SetVar \"[Loads]\" \"[Loads]+1\"\n";

bool waitLong(const std::function<bool()>& done) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

struct Player {
    BenchmarkPage page;
    bench::StartedWindow started{bench::withCrLf(Publication)};

    void run(const std::string& script) {
        started.scripting->interpreter().RunScript(script, 0, 0, "Benchmark");
    }
    int loads() const { return std::atoi(started.variables.LookupVariable("Loads").c_str()); }
};

Player& player() {
    static Player shared;
    return shared;
}

void BM_BrowserGoToEmbeddedPage(benchmark::State& state) {
    Player& shared = player();
    for (auto _ : state) {
        state.PauseTiming();
        int before = shared.loads();
        shared.run("BrowserGoTo \"Web\" \"about:blank\"");
        waitLong([&] { return shared.loads() > before; });
        before = shared.loads();
        state.ResumeTiming();
        shared.run("BrowserGoTo \"Web\" \"page.htm\"");
        if (!waitLong([&] { return shared.loads() > before; })) {
            state.SkipWithError("the page never loaded");
            return;
        }
    }
}
BENCHMARK(BM_BrowserGoToEmbeddedPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QtWebEngineViewLocalFile(benchmark::State& state) {
    static BenchmarkPage page;
    QWebEngineView view;
    view.resize(800, 600);
    view.show();
    bool finished = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&finished] { finished = true; });
    for (auto _ : state) {
        state.PauseTiming();
        finished = false;
        view.load(QUrl(QStringLiteral("about:blank")));
        waitLong([&] { return finished; });
        finished = false;
        state.ResumeTiming();
        view.load(page.fileUrl());
        if (!waitLong([&] { return finished; })) {
            state.SkipWithError("the page never loaded");
            return;
        }
    }
}
BENCHMARK(BM_QtWebEngineViewLocalFile)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr char ThousandCalls[] =
    "for (var i = 0; i < 1000; ++i) window.external.tlGetVar('Loads');";

void BM_ThousandTlGetVarCalls(benchmark::State& state) {
    Player& shared = player();
    for (auto _ : state)
        shared.run(std::string("BrowserExecScript \"Web\" \"") + ThousandCalls + "\" \"\"");
    if (!shared.started.variables.LookupVariable("LastError").empty())
        state.SkipWithError(shared.started.variables.LookupVariable("LastError").c_str());
}
BENCHMARK(BM_ThousandTlGetVarCalls)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: a page whose prompts are answered at once, without the publication behind them.
class AnsweringPage final : public QWebEnginePage {
protected:
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString* result) override {
        *result = QStringLiteral("1");
        return true;
    }
};

void BM_ThousandBarePrompts(benchmark::State& state) {
    AnsweringPage page;
    bool finished = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&finished] { finished = true; });
    page.setHtml(QStringLiteral("<p>prompts</p>"));
    waitLong([&] { return finished; });
    for (auto _ : state) {
        bool done = false;
        page.runJavaScript(QStringLiteral("for (var i = 0; i < 1000; ++i) prompt('x', '');"),
                           [&done](const QVariant&) { done = true; });
        waitLong([&] { return done; });
    }
}
BENCHMARK(BM_ThousandBarePrompts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage", 0);
    tomelet::applySandboxRule();
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
