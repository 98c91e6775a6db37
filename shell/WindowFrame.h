#pragma once

#include <cstdint>

namespace tomelet {

enum class WindowStyle : std::int32_t { Normal = 0, FullScreen = 1, Shaped = 2, WorkArea = 3 };

WindowStyle windowStyleFrom(std::int32_t value);

// The frame of the publication window, from WINDOWSTYLE and the WINDOWPROPS bits.
struct WindowFrame {
    bool titleBar = false;
    bool sizeable = false;
    // A thin border instead of the sizeable one (normal windows only).
    bool thinBorder = false;
    bool movable = false;
    bool systemMenu = false;
    bool minimizeButton = false;
    bool maximizeButton = false;
    // The close command is greyed and ignored.
    bool closeDisabled = false;
    // Dragging the page background moves the window.
    bool dragMoves = false;

    bool operator==(const WindowFrame&) const = default;
};

WindowFrame windowFrameFor(WindowStyle style, std::int32_t properties);

} // namespace tomelet
