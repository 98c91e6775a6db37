/*
 * Implements RowShrinker and shrink. RowShrinker adds each source row into integer totals per
 * target column, and writes one target row whenever the band of source rows feeding it ends.
 * shrink feeds a whole bitmap through it row by row. The required order is start, then one addRow
 * per source row, then finish to write the last target row.
 */
#include "imaging/LoadPicture.h"
#include "imaging/RowShrinker.h"

#include <algorithm>
#include <cstring>

namespace tomelet {

void RowShrinker::start(int sourceWidth, int sourceHeight, Bitmap* target) {
    target_ = target;
    sourceHeight_ = sourceHeight;
    sourceRow_ = 0;
    targetRow_ = 0;
    rowsInBand_ = 0;
    const int targetWidth = target->width();
    row_.assign(std::size_t(sourceWidth) * 4, 0);
    // Source column x falls on target column x * targetWidth / sourceWidth.
    columnSize_.assign(std::size_t(targetWidth), 0);
    // For 5 source columns into 2, x * 2 / 5 gives 0, 0, 0, 1 and 1, so the column sizes are 3 and
    // 2.
    for (int x = 0; x < sourceWidth; ++x)
        ++columnSize_[std::size_t(std::int64_t(x) * targetWidth / sourceWidth)];
    sums_.assign(std::size_t(targetWidth) * 4, 0);
}

void RowShrinker::addRow() {
    // Rows past sourceHeight, and rows added before start or after finish, are ignored.
    if (target_ == nullptr || sourceRow_ >= sourceHeight_) return;
    const auto band = int(std::int64_t(sourceRow_) * target_->height() / sourceHeight_);
    // A new band means every source row of the previous target row has arrived, so that row is
    // written first.
    if (band != targetRow_ && rowsInBand_ > 0) emitTargetRow();
    targetRow_ = band;
    // The source pixels of one target column lie side by side: sum them in registers.
    const std::uint8_t* pixel = row_.data();
    std::uint64_t* sum = sums_.data();
    for (const std::int32_t size : columnSize_) {
        std::uint64_t red = 0, green = 0, blue = 0, alpha = 0;
        for (const std::uint8_t* end = pixel + std::size_t(size) * 4; pixel != end; pixel += 4) {
            const std::uint32_t weight = pixel[3];
            red += std::uint32_t(pixel[0]) * weight;
            green += std::uint32_t(pixel[1]) * weight;
            blue += std::uint32_t(pixel[2]) * weight;
            alpha += weight;
        }
        sum[0] += red;
        sum[1] += green;
        sum[2] += blue;
        sum[3] += alpha;
        sum += 4;
    }
    ++rowsInBand_;
    ++sourceRow_;
}

void RowShrinker::finish() {
    if (target_ != nullptr && rowsInBand_ > 0) emitTargetRow();
    target_ = nullptr;
}

void RowShrinker::emitTargetRow() {
    std::uint8_t* pixel = target_->row(targetRow_);
    const std::uint64_t* sum = sums_.data();
    for (const std::int32_t size : columnSize_) {
        // Alpha is averaged over every source pixel in the box, including transparent ones: 3
        // columns over 2 rows give a count of 6.
        const std::uint64_t count = std::uint64_t(size) * std::uint64_t(rowsInBand_);
        const std::uint64_t alpha = sum[3];
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = alpha > 0 ? std::uint8_t((sum[channel] + alpha / 2) / alpha) : 0;
        pixel[3] = count > 0 ? std::uint8_t((alpha + count / 2) / count) : 0;
        pixel += 4;
        sum += 4;
    }
    // Clearing the sums here lets addRow add straight into sums_ for the next band.
    std::fill(sums_.begin(), sums_.end(), 0);
    rowsInBand_ = 0;
}

Bitmap shrink(const Bitmap& bitmap, int width, int height) {
    if (bitmap.isEmpty()) return Bitmap();
    // Clamping to the source size keeps the shrinker's precondition that the target is no larger
    // along either axis.
    width = std::clamp(width, 1, bitmap.width());
    height = std::clamp(height, 1, bitmap.height());
    if (width == bitmap.width() && height == bitmap.height()) return bitmap;
    Bitmap result(width, height);
    result.setHasAlpha(bitmap.hasAlpha());
    result.setBadlyDecoded(bitmap.isBadlyDecoded());
    result.setSourceBitsPerPixel(bitmap.sourceBitsPerPixel());
    RowShrinker shrinker;
    shrinker.start(bitmap.width(), bitmap.height(), &result);
    for (int y = 0; y < bitmap.height(); ++y) {
        std::memcpy(shrinker.row(), bitmap.row(y), std::size_t(bitmap.width()) * 4);
        shrinker.addRow();
    }
    shrinker.finish();
    return result;
}

} // namespace tomelet
