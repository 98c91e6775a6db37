#include "engine/MathCommands.h"
#include "pages/EffectAlgorithms.h"
#include "pages/EffectFrames.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace tomelet {
namespace {

constexpr int Cell = 8;

// The 8 frames of the two dissolves: where a pattern bit is 0 the new image shows.
constexpr unsigned char DissolvePatterns[8][8] = {
    {0xFF, 0xFF, 0x77, 0xFF, 0xFF, 0xFF, 0x77, 0xFF},
    {0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF},
    {0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF},
    {0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE},
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    {0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA, 0x11, 0xAA},
    {0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
};
constexpr unsigned char BlockDissolvePatterns[8][8] = {
    {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x3F, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x1F, 0x1F, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x0F, 0x0F, 0x0F, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x07, 0x07, 0x07, 0x07, 0x07, 0xFF, 0xFF, 0xFF},
    {0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0xFF, 0xFF},
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
};

// Partial cells at the right and bottom count as cells.
int cellsAcross(const EffectFrames& f) {
    return (f.width + Cell - 1) / Cell;
}

int cellsDown(const EffectFrames& f) {
    return (f.height + Cell - 1) / Cell;
}

QRect cellRect(const EffectFrames& f, int column, int row) {
    return EffectFrames::span(f.left + column * Cell, f.top + row * Cell,
                              std::min(f.right, f.left + (column + 1) * Cell),
                              std::min(f.bottom, f.top + (row + 1) * Cell));
}

void dissolveWith(EffectFrames& f, const unsigned char (&patterns)[8][8]) {
    for (const auto& pattern : patterns) {
        f.combine(pattern);
        f.frame(10 * f.speed);
    }
}

// One pass of the checkerboard: in every row the cells whose row and column numbers (from 1)
// are both odd or both even, or in the second pass the others.
void checkerboardPass(EffectFrames& f, bool matching) {
    for (int row = 0; row < cellsDown(f); ++row) {
        for (int column = 0; column < cellsAcross(f); ++column)
            if (((row + column) % 2 == 0) == matching) f.reveal(cellRect(f, column, row));
        f.frame(EffectFrames::span(f.left, f.top + row * Cell, f.right, f.top + (row + 1) * Cell),
                f.speed + 1);
    }
}

} // namespace

void blocks(EffectFrames& f) {
    const int across = cellsAcross(f);
    std::vector<int> order(std::size_t(across * cellsDown(f)));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), randomGenerator());
    std::size_t hidden = order.size();
    QRect changed;
    for (const int cell : order) {
        const QRect revealed = cellRect(f, cell % across, cell / across);
        f.reveal(revealed);
        changed |= revealed;
        // Cells are shown and paced in tens, a frame each.
        if (--hidden % 10 == 0) {
            f.frame(changed, f.speed + 1);
            changed = QRect();
        }
    }
    f.plainCopy();
}

void checkerboard(EffectFrames& f) {
    checkerboardPass(f, true);
    checkerboardPass(f, false);
    f.plainCopy();
}

void dissolve(EffectFrames& f) {
    dissolveWith(f, DissolvePatterns);
}

void blockDissolve(EffectFrames& f) {
    dissolveWith(f, BlockDissolvePatterns);
}

void fade(EffectFrames& f) {
    for (int opacity = 32; opacity <= 224; opacity += 32) {
        f.blend(opacity);
        f.frame(10 * f.speed);
    }
    f.plainCopy();
}

} // namespace tomelet
