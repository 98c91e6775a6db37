/*
 * Keeps the installed pointer device in one function-local static, so setting and reading share
 * one slot.
 */
#include "platform/PointerDevice.h"

namespace tomelet {

namespace {

PointerDevice*& installedDevice() {
    static PointerDevice* device = nullptr;
    return device;
}

} // namespace

PointerDevice* pointerDevice() {
    return installedDevice();
}

void setPointerDevice(PointerDevice* device) {
    installedDevice() = device;
}

} // namespace tomelet
