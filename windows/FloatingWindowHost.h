#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string_view>

class QWidget;

namespace tomelet {

class ImageCache;
class Package;
class TTLPageList;
class VariableStore;

// What the floating windows need of the publication window. Everything is asked afresh on
// each use, because chaining replaces the pages under the same window.
struct FloatingWindowHost {
    // The publication window: the owner of every floating window.
    QWidget* window = nullptr;
    std::function<TTLPageList&()> pages;
    VariableStore& variables;
    ImageCache& images;
    Package& package;
    // Runs that label of the publication's subroutine script; false when there is none.
    std::function<bool(std::string_view label)> runSubroutine;
    // Window styles that show the page centred in the client area (full screen, work area).
    std::function<bool()> pageCentred = [] { return false; };
    // Whether the user's first input ends the publication (a screen saver on show): pop-ups
    // then go at once and let the input through.
    std::function<bool()> inputEndsPublication = [] { return false; };
    // An exclusive custom window opened (its handle) or closed (0): a debugger is told.
    std::function<void(std::intptr_t handle)> exclusiveWindow = [](std::intptr_t) {};
    // F1 in a custom window: shows the publication's help; false when it has none.
    std::function<bool()> help;
};

// The screen position of the page area's top-left corner: where page coordinates start.
QPoint pageScreenOrigin(const TTLPageList& pages);

} // namespace tomelet
