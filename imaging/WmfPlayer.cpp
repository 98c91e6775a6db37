// WMF pictures drawn: libwmf's player (libwmflite) reads the records and keeps the device
// context (objects, mapping, clipping, regions), and our device layer (WmfDevice) draws what it
// plays with cairo. libwmf's own SVG layer would have done, but it rounds every colour to the
// nearest SVG colour name and draws fills half transparent on a transparent background mode.
// libwmf gets the records only once they are checked (WmfRecordCheck).
#include "imaging/MetafileCanvas.h"
#include "imaging/MetafileLibraries.h"
#include "imaging/WmfDevice.h"
#include "imaging/WmfRecordCheck.h"

#include <cstdlib>
#include <cstring>
#include <libwmf/defs.h>
#include <libwmf/ipa.h>
#include <memory>

namespace tomelet {
namespace {

// Memory libwmf asks for, counted so a file cannot make it take more than this.
constexpr std::size_t MostLibraryBytes = std::size_t(256) << 20;

struct Allocator {
    std::size_t bytes = 0;
};

constexpr std::size_t AllocationHeader = alignof(std::max_align_t);

void* allocate(void* context, std::size_t size) {
    Allocator& allocator = *static_cast<Allocator*>(context);
    if (size > MostLibraryBytes || allocator.bytes + size > MostLibraryBytes) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + AllocationHeader));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    allocator.bytes += size;
    return block + AllocationHeader;
}

void release(void* context, void* memory) {
    if (!memory) return;
    Allocator& allocator = *static_cast<Allocator*>(context);
    auto* block = static_cast<unsigned char*>(memory) - AllocationHeader;
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    allocator.bytes -= size;
    std::free(block);
}

void* reallocate(void* context, void* memory, std::size_t size) {
    if (!memory) return allocate(context, size);
    Allocator& allocator = *static_cast<Allocator*>(context);
    auto* block = static_cast<unsigned char*>(memory) - AllocationHeader;
    std::size_t old;
    std::memcpy(&old, block, sizeof old);
    if (size > MostLibraryBytes || allocator.bytes - old + size > MostLibraryBytes) return nullptr;
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + AllocationHeader));
    if (!grown) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    allocator.bytes = allocator.bytes - old + size;
    return grown + AllocationHeader;
}

struct LibraryDeleter {
    void operator()(wmfAPI* api) const { loaded().wmf_lite_destroy(api); }
};

void play(WmfPreparation& preparation, WmfDevice& device) {
    Allocator allocator;
    wmfAPI_Options options{};
    options.context = &allocator;
    options.malloc = allocate;
    options.realloc = reallocate;
    options.free = release;
    options.function = connectWmfDevice;
    wmfAPI* created = nullptr;
    const unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL |
                                WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (loaded().wmf_lite_create(&created, flags, &options) != wmf_E_None || !created) {
        if (created) loaded().wmf_lite_destroy(created);
        throw PictureDecodeError(PictureError::TooLarge, "WMF: the player cannot start");
    }
    const std::unique_ptr<wmfAPI, LibraryDeleter> api(created);
    api->device_data = &device;
    auto* fonts = static_cast<wmfFontData*>(loaded().wmf_malloc(api.get(), sizeof(wmfFontData)));
    if (!fonts) throw PictureDecodeError(PictureError::TooLarge, "WMF: out of memory");
    fonts->map = mapWmfFont;
    fonts->stringwidth = wmfTextWidth;
    fonts->user_data = nullptr;
    api->font_data = fonts;

    wmfD_Rect box;
    const auto check = [&](wmf_error_t error, const char* what) {
        if (device.failed) throw PictureDecodeError(PictureError::Corrupt, device.failure);
        if (error == wmf_E_InsMem)
            throw PictureDecodeError(PictureError::TooLarge,
                                     std::string("WMF: out of memory ") + what);
        if (error != wmf_E_None)
            throw PictureDecodeError(PictureError::Corrupt, std::string("WMF: libwmf failed ") +
                                                                what + " (" +
                                                                std::to_string(int(error)) + ")");
    };
    check(loaded().wmf_mem_open(api.get(),
                                reinterpret_cast<unsigned char*>(preparation.bytes.data()),
                                long(preparation.bytes.size())),
          "opening the records");
    check(loaded().wmf_scan(api.get(), 0, &box), "scanning the records");
    check(loaded().wmf_play(api.get(), 0, &box), "playing the records");
    // The device's bitmaps are freed by libwmf as their objects go; the canvas is done.
    loaded().wmf_mem_close(api.get());
}

} // namespace

Bitmap drawWmf(std::string_view bytes, int width, int height) {
    WmfPreparation preparation = prepareWmf(bytes);
    loadMetafileLibraries("WMF");
    int canvasWidth = width, canvasHeight = height;
    boundCanvasSize(preparation.work, canvasWidth, canvasHeight);
    MetafileCanvas canvas(canvasWidth, canvasHeight, preparation.frame, "WMF");
    WmfDevice device;
    device.canvas = &canvas;
    play(preparation, device);
    Bitmap bitmap = canvas.takeBitmap();
    if (canvasWidth != width || canvasHeight != height) bitmap = resample(bitmap, width, height);
    return bitmap;
}

} // namespace tomelet
