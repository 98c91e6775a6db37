#include "shell/WindowFrame.h"

namespace tomelet {
namespace {

namespace Bit {
constexpr std::int32_t titleBar = 1;
constexpr std::int32_t sizeable = 2;
constexpr std::int32_t movable = 4;
constexpr std::int32_t systemMenu = 8;
constexpr std::int32_t minimize = 16;
constexpr std::int32_t maximize = 32;
constexpr std::int32_t closeDisabled = 128;
} // namespace Bit

} // namespace

WindowStyle windowStyleFrom(std::int32_t value) {
    switch (value) {
    case 1:
        return WindowStyle::fullScreen;
    case 2:
        return WindowStyle::shaped;
    case 3:
        return WindowStyle::workArea;
    default:
        return WindowStyle::normal;
    }
}

WindowFrame windowFrameFor(WindowStyle style, std::int32_t properties) {
    WindowFrame frame;
    frame.movable = (properties & Bit::movable) != 0;
    if (style == WindowStyle::shaped) frame.dragMoves = frame.movable;
    if (style != WindowStyle::normal) return frame;

    frame.titleBar = (properties & Bit::titleBar) != 0;
    frame.sizeable = (properties & Bit::sizeable) != 0;
    frame.thinBorder = !frame.sizeable;
    frame.systemMenu = (properties & Bit::systemMenu) != 0;
    frame.minimizeButton = frame.systemMenu && (properties & Bit::minimize) != 0;
    frame.maximizeButton = frame.systemMenu && (properties & Bit::maximize) != 0;
    frame.closeDisabled = frame.systemMenu && (properties & Bit::closeDisabled) != 0;
    frame.dragMoves = frame.movable && !frame.titleBar;
    return frame;
}

} // namespace tomelet
