#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>
#include <vector>

namespace tomelet {

// Shrinks a picture that arrives row by row (RGBA, top to bottom) into a smaller bitmap with a
// box filter: every target pixel is the average of the source pixels that fall on it, colours
// weighted by their alpha (as resample does), so transparent pixels lend no colour. Only one
// source row and one target row of sums are held, never the picture's own size: decoders feed
// it as they decode, and shrink() feeds it from a whole bitmap.
class RowShrinker {
public:
    // Rows of `sourceWidth` pixels, `sourceHeight` of them, into `target`: already allocated,
    // and no larger than the source along either axis. May throw std::bad_alloc.
    void start(int sourceWidth, int sourceHeight, Bitmap* target);
    // Where the next source row goes: sourceWidth * 4 bytes.
    std::uint8_t* row() { return row_.data(); }
    // Takes the row in row() as the next source row.
    void addRow();
    // After the last row: the target is complete.
    void finish();

private:
    void emitTargetRow();

    Bitmap* target_ = nullptr;
    int sourceHeight_ = 0;
    int sourceRow_ = 0;
    int targetRow_ = 0;
    int rowsInBand_ = 0; // source rows summed into the current target row
    std::vector<std::uint8_t> row_;
    // Source columns per target column; a target column's source columns lie side by side.
    std::vector<std::int32_t> columnSize_;
    // Per target column: red, green and blue weighted by alpha, then alpha. Integer sums are
    // exact: even 2^28 pixels of 255 * 255 stay far below 2^64.
    std::vector<std::uint64_t> sums_;
};

} // namespace tomelet
