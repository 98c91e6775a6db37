#pragma once

#include "platform/PointerDevice.h"

namespace tomelet {

class TWorkForm;

// The mouse pointer over the publication window, for SetMousePos, GetMousePos and
// ClickMouse: positions are relative to the page area's top-left corner.
class WindowPointer final : public PointerDevice {
public:
    // Becomes the player's pointer device for its lifetime.
    explicit WindowPointer(TWorkForm& window);
    ~WindowPointer() override;
    WindowPointer(const WindowPointer&) = delete;
    WindowPointer& operator=(const WindowPointer&) = delete;

    PagePoint position() const override;
    void moveTo(PagePoint point) override;
    void clickLeftButton() override;

private:
    TWorkForm& window_;
};

} // namespace tomelet
