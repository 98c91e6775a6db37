#pragma once

// The publication window of a publication text, with its scripting, shown on Qt's offscreen
// platform and started: what the benchmarks of pages and objects measure against.

#include "bench/OffscreenBenchmark.h"
#include "engine/VariableStore.h"
#include "package/InputStream.h"
#include "package/Package.h"
#include "package/PublicationTextReader.h"
#include "package/imagecache/ImageCache.h"
#include "pages/TTLPageList.h"
#include "shell/PlayerScripting.h"
#include "shell/TWorkForm.h"

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

namespace tomelet::bench {

// Lines of `text` joined with CR LF, as publication texts have them.
inline std::string withCrLf(const std::string& text) {
    std::string lines;
    for (const char character : text) {
        if (character == '\n') lines += '\r';
        lines += character;
    }
    return lines;
}

class StartedWindow {
public:
    explicit StartedWindow(const std::string& publicationText) {
        MemoryInputStream stream(publicationText);
        const PublicationReadResult read = readPublicationText(stream);
        if (!read.success) {
            error = "the publication cannot be read: " + read.errorMessage;
            return;
        }
        window.createFromPublication(read.model, {});
        scripting = std::make_unique<PlayerScripting>(window, variables, Package::instance(),
                                                      std::string(), std::vector<std::string>());
        scripting->setPlayerEvents({.started = [this] { started_ = true; }, .closed = {}});
        window.present();
        if (!processUntil([this] { return started_; })) error = "the start page never showed";
    }

    std::string error;
    VariableStore variables;
    TWorkForm window{variables, ImageCache::instance()};
    std::unique_ptr<PlayerScripting> scripting;

private:
    bool started_ = false;
};

// The current page painted whole per iteration, reported as frames per second. Rendered the
// way the window paints it, into an image of the page's size, so the count does not depend on
// when the platform lets the window draw.
inline void measurePageRepaint(benchmark::State& state, const std::string& publicationText) {
    StartedWindow started(publicationText);
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    TTLPageList& pages = started.window.pageList();
    QImage frame(pages.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&frame);
        pages.renderPage(pages.PageIndex(), painter, 0, 0);
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace tomelet::bench
