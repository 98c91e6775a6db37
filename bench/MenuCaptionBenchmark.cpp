// A menu of 500 items whose captions follow 500 variables ("Item k: [Valuek]"), shown by the
// publication window's menus on Qt's offscreen platform.
// - BM_MenuCaptionsFollowScript: a script of 10,000 SetVar lines changes the variables in
//   turn; every change reaches the menus, which find the one caption that shows it and give
//   its action the new text.
// - BM_QMenuSetText, the anchor: a plain QMenu of 500 actions gets the same 10,000 new texts
//   through setText directly, with nothing to find and no script.

#include "bench/BenchmarkInterpreter.h"
#include "bench/OffscreenBenchmark.h"
#include "package/Package.h"
#include "package/PublicationTextReader.h"
#include "package/imagecache/ImageCache.h"
#include "shell/PublicationMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int ItemCount = 500;
constexpr int ChangeCount = 10000;

tomelet::PublicationModel menuModel() {
    std::string text = "MENUBEGIN\r\nMENUNAME=Values\r\nMENUBEGIN\r\n";
    for (int index = 0; index < ItemCount; ++index)
        text += "MENUNAME=Item" + std::to_string(index) + "\r\nMENUTEXT=Item " +
                std::to_string(index) + ": [Value" + std::to_string(index) + "]\r\n";
    text += "MENUEND\r\nMENUEND\r\n";
    tomelet::MemoryInputStream stream(text);
    return tomelet::readPublicationText(stream).model;
}

// Change k sets variable k % 500 to k.
std::string changingScript() {
    std::string script;
    for (int change = 0; change < ChangeCount; ++change)
        script += "SetVar \"[Value" + std::to_string(change % ItemCount) + "]\" \"" +
                  std::to_string(change) + "\"\r\n";
    return script;
}

void BM_MenuCaptionsFollowScript(benchmark::State& state) {
    tomelet::bench::BenchmarkInterpreter scripts;
    tomelet::Package package;
    tomelet::ImageCache images(package, tomelet::decodeFirstFrame);
    QWidget window;
    tomelet::PublicationMenus menus(menuModel(), scripts.variables, images, window);
    const std::string script = changingScript();
    QAction* last = menus.action(*menus.model().findItem("Item499"));
    for (auto _ : state)
        scripts.interpreter.RunScript(script, 0, 0, "Benchmark");
    if (last->text() != QString("Item 499: %1").arg(ChangeCount - 1))
        state.SkipWithError("the last caption did not follow its variable");
    state.SetItemsProcessed(state.iterations() * ChangeCount);
}
BENCHMARK(BM_MenuCaptionsFollowScript)->Unit(benchmark::kMillisecond);

void BM_QMenuSetText(benchmark::State& state) {
    QMenu menu;
    std::vector<QAction*> actions;
    for (int index = 0; index < ItemCount; ++index)
        actions.push_back(menu.addAction(QString("Item %1: ").arg(index)));
    std::vector<QString> texts;
    for (int change = 0; change < ChangeCount; ++change)
        texts.push_back(QString("Item %1: %2").arg(change % ItemCount).arg(change));
    for (auto _ : state)
        for (int change = 0; change < ChangeCount; ++change)
            actions[change % ItemCount]->setText(texts[change]);
    state.SetItemsProcessed(state.iterations() * ChangeCount);
}
BENCHMARK(BM_QMenuSetText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
