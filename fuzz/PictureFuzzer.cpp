// Arbitrary bytes as a picture: the first byte picks the name hint (so formats found only by
// extension are reached too), the rest is decoded, its header read, and the result resampled;
// then decoded again for a small size shown (row by row for PNG, scaled for JPEG), which must
// give a picture no larger than that.
#include "imaging/LoadPicture.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

// fontconfig and cairo keep the fonts that the text of metafiles loads in caches until the
// process ends (the same few blocks whether one metafile is played or thousands).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::string_view Hints[] = {"",      "a.tga", "a.bmp", "a.ico",
                                                 "a.cur", "a.pcx", "a.wmf", "a.emf"};
    if (size == 0) return 0;
    const std::string_view hint = Hints[data[0] % std::size(Hints)];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const tomelet::PictureResult result = tomelet::loadPicture(bytes, hint);
    if (result.picture.frames.empty()) std::abort();
    if (!result.succeeded() && !(result.picture.bitmap() == tomelet::builtInBitmap())) std::abort();
    for (const tomelet::PictureFrame& frame : result.picture.frames)
        if (frame.bitmap.pixels().size() !=
            std::size_t(frame.bitmap.width()) * std::size_t(frame.bitmap.height()) * 4)
            std::abort();
    tomelet::readPictureInfo(bytes, hint);
    tomelet::resample(result.picture.bitmap(), 7, 5);

    const int shownWidth = 1 + data[0] % 13, shownHeight = 1 + data[0] / 13 % 11;
    const tomelet::PictureResult shown =
        tomelet::loadPictureShownAt(bytes, hint, shownWidth, shownHeight);
    if (shown.picture.frames.size() != 1) std::abort();
    const tomelet::Bitmap& small = shown.picture.bitmap();
    if (shown.succeeded() &&
        (small.width() > shownWidth || small.height() > shownHeight ||
         small.pixels().size() != std::size_t(small.width()) * std::size_t(small.height()) * 4))
        std::abort();
    if (!shown.succeeded() && !(small == tomelet::builtInBitmap())) std::abort();
    return 0;
}
