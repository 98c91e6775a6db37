// Arbitrary bytes as a Windows metafile: the first byte picks WMF or EMF (so both players are
// reached even when the bytes have no signature) and the size shown; the rest is decoded,
// its header read, and decoded again at the size shown, which must give a picture of exactly
// that size or the built-in bitmap.
#include "imaging/LoadPicture.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

// fontconfig and cairo keep the fonts that the text of metafiles loads in caches until the
// process ends (the same few blocks whether one metafile is played or thousands; cairo's
// cache cannot be emptied while Pango holds its fonts).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view hint = (data[0] & 1) ? "a.emf" : "a.wmf";
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const tomelet::PictureResult result = tomelet::loadPicture(bytes, hint);
    if (result.picture.frames.size() != 1) std::abort();
    const tomelet::Bitmap& bitmap = result.picture.bitmap();
    if (bitmap.pixels().size() != std::size_t(bitmap.width()) * std::size_t(bitmap.height()) * 4)
        std::abort();
    if (!result.succeeded() && !(bitmap == tomelet::builtInBitmap())) std::abort();
    const tomelet::PictureInfoResult info = tomelet::readPictureInfo(bytes, hint);
    if (result.succeeded() && (!info.succeeded() || info.info.width != bitmap.width() ||
                               info.info.height != bitmap.height()))
        std::abort();

    const int shownWidth = 1 + (data[0] >> 1) % 40, shownHeight = 1 + (data[0] >> 1) / 40 % 30;
    const tomelet::PictureResult shown =
        tomelet::loadPictureShownAt(bytes, hint, shownWidth, shownHeight);
    if (shown.picture.frames.size() != 1) std::abort();
    const tomelet::Bitmap& small = shown.picture.bitmap();
    if (shown.succeeded() && (small.width() != shownWidth || small.height() != shownHeight))
        std::abort();
    if (!shown.succeeded() && !(small == tomelet::builtInBitmap())) std::abort();
    return 0;
}
