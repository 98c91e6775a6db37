#pragma once

// The publication window of a publication text, with its scripting, shown on Qt's offscreen
// platform and started: what the benchmarks of pages and objects measure against.

#include "bench/OffscreenBenchmark.h"
#include "engine/VariableStore.h"
#include "package/InputStream.h"
#include "package/Package.h"
#include "package/PublicationTextReader.h"
#include "package/imagecache/ImageCache.h"
#include "shell/PlayerScripting.h"
#include "shell/TWorkForm.h"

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
        bool started = false;
        window.onStarted = [&started] { started = true; };
        window.present();
        if (!processUntil([&started] { return started; })) error = "the start page never showed";
    }

    std::string error;
    VariableStore variables;
    TWorkForm window{variables, ImageCache::instance()};
    std::unique_ptr<PlayerScripting> scripting;
};

} // namespace tomelet::bench
