#pragma once

namespace tomelet {

// A point relative to the top-left corner of the page area.
struct PagePoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const PagePoint&, const PagePoint&) = default;
};

// The mouse pointer as scripts move and click it. The window layer provides it; a player
// without a window has none.
class PointerDevice {
public:
    virtual ~PointerDevice() = default;

    virtual PagePoint position() const = 0;
    // Puts the pointer on a point of the page area (converted to the screen by the device).
    virtual void moveTo(PagePoint point) = 0;
    // A left button press and, 100 milliseconds later without handling messages, its
    // release, both sent to the window under the pointer at the pointer's place in it.
    virtual void clickLeftButton() = 0;
};

// The device of the running player, or null when there is none.
PointerDevice* pointerDevice();
// `device` must outlive its use; null removes it.
void setPointerDevice(PointerDevice* device);

} // namespace tomelet
