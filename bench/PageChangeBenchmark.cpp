// A page change between two pages of 50 objects each, in the publication window on Qt's
// offscreen platform: the page-change, exit and enter scripts through the interpreter, the
// switch, and a synchronous repaint until the new page has painted. One page has a banded
// gradient, the other a tiled wallpaper, so both background painters run at the window's
// full size. Target: under 16 ms, one frame at 60 Hz.
//
// The objects are live widgets: the rectangles draw their fill, the pictures the demo's logo.

#include "BuildFolders.h"
#include "bench/StartedWindow.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"

#include <QEvent>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr int ObjectsPerPage = 50;

const std::filesystem::path demoFolder =
    std::filesystem::path(TOMELET_SOURCE_DIR) / "examples" / "demo";

// Half rectangles, half pictures, in a grid over the page.
std::string objects(const std::string& page) {
    std::string text;
    for (int index = 0; index < ObjectsPerPage; ++index) {
        const bool picture = index % 2 == 1;
        text += "OBJECTTYPE=" + std::string(picture ? "4" : "5") + "\nNAME=" + page +
                std::to_string(index) + "\nX=" + std::to_string(20 + (index % 10) * 76) +
                "\nY=" + std::to_string(60 + (index / 10) * 100) +
                "\nW=64\nH=64\nFILLCOLOR=" + std::to_string(0x102030 * (index % 7)) +
                "\nVISIBLE=Yes\nENABLED=Yes\n";
        if (picture) text += "FILENAME=" + (demoFolder / "logo.png").string() + "\n";
    }
    return text;
}

std::string publication() {
    const std::string text =
        "TITLE=Page change\nSCREENWIDTH=800\nSCREENHEIGHT=600\n"
        "PAGECHANGEACTION=SetVar \"[Changes]\" \"[Changes]+1\"\n"
        "NEWPAGE=Gradient\nPAGESTYLE=1\nPAGEGRADIENT1=16777215\nPAGEGRADIENT2=8404992\n"
        "PAGEGRADIENTDIR=1\nPGENTERACTION=SetVar \"[Entered]\" \"[PageTitle]\"\n"
        "PGEXITACTION=SetVar \"[Left]\" \"[PageTitle]\"\n" +
        objects("Gradient") +
        "NEWPAGE=Wallpaper\nPAGESTYLE=2\nPAGEWALLPAPER=" + (demoFolder / "tile.png").string() +
        "\nWALLPAPERSTYLE=0\nPGENTERACTION=SetVar \"[Entered]\" \"[PageTitle]\"\n"
        "PGEXITACTION=SetVar \"[Left]\" \"[PageTitle]\"\n" +
        objects("Wallpaper");
    return tomelet::bench::withCrLf(text);
}

// Notes which page painted last. A page's background paints all of it, or the master page's
// background does where it lies over the page.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(tomelet::TTLPageList& pages) : pages_(pages) {
        pages.masterBackground().installEventFilter(this);
        for (int index = 1; index < pages.count(); ++index)
            pages.page(index)->background().installEventFilter(this);
    }
    int painted = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        for (int index = 1; index < pages_.count(); ++index)
            if (pages_.page(index)->isAncestorOf(static_cast<QWidget*>(watched))) painted = index;
        return false;
    }

private:
    tomelet::TTLPageList& pages_;
};

void BM_PageChange(benchmark::State& state) {
    tomelet::bench::StartedWindow started(publication());
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    tomelet::TWorkForm& window = started.window;
    tomelet::VariableStore& variables = started.variables;
    PaintWatch watch(window.pageList());

    for (auto _ : state) {
        const int target = window.pageList().PageIndex() == 1 ? 2 : 1;
        watch.painted = 0;
        const auto start = std::chrono::steady_clock::now();
        window.pageDisplay().ChangePage(target, true);
        window.repaint();
        if (!tomelet::bench::processUntil([&watch, target] { return watch.painted == target; })) {
            state.SkipWithError("the new page never painted");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (variables.LookupVariable("Entered") != window.pageList().page(target)->name()) {
            state.SkipWithError("the enter script did not run");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_PageChange)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
