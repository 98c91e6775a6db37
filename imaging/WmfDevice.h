#pragma once

#include "imaging/MetafileCanvas.h"
#include "imaging/MetafileLibraries.h"

#include <cstdint>
#include <libwmf/ipa.h>
#include <memory>
#include <string>
#include <vector>

namespace tomelet {

// Bitmaps the metafile carries, decoded, as cairo surfaces; their premultiplied pixels.
struct WmfDeviceBitmap {
    cairo_surface_t* surface = nullptr;
    ~WmfDeviceBitmap() {
        if (surface) loaded().cairo_surface_destroy(surface);
    }
};

struct WmfDevice {
    MetafileCanvas* canvas = nullptr;
    // Every bitmap read, kept until the end whether or not libwmf lets it go.
    std::vector<std::unique_ptr<WmfDeviceBitmap>> bitmaps;
    std::int64_t bitmapPixels = 0;
    bool failed = false;
    std::string failure;
};

// Points libwmf's device functions at ours, which draw on the canvas of the WmfDevice in
// api->device_data.
void connectWmfDevice(wmfAPI* api);
void mapWmfFont(wmfAPI* api, wmfFont* font);
// Text width at 1 point, for libwmf's text alignment.
float wmfTextWidth(wmfAPI* api, wmfFont* font, char* text);

} // namespace tomelet
