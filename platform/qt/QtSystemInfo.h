#pragma once

#include "engine/SystemVariableProviders.h"
#include "platform/LinuxSystemInfo.h"

#include <string>

namespace tomelet {

// The primary screen's size and depth; all 0 when the window system has no screen. Needs the
// application object.
ScreenMeasure measurePrimaryScreen();

// The system clipboard's plain text, in the code page.
class QtClipboard final : public ClipboardProvider {
public:
    std::string text() const override;
    void setText(const std::string& text) override;
};

} // namespace tomelet
