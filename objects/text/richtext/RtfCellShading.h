#pragma once

#include "objects/text/richtext/RtfTokenizer.h"

#include <QColor>
#include <optional>

namespace tomelet {

class RtfColourTable;

// The shading of one table cell as its row definition gives it, before the cell's "\cellx":
// "\clcbpatN" the background colour, "\clcfpatN" the colour of the pattern over it and
// "\clshdngN" how much of the pattern's colour covers the background, in hundredths of a
// percent.
struct RtfCellShading {
    int background = -1;
    int pattern = -1;
    int shading = 0;
};

// Applies a cell shading word; false when `token` is none.
bool applyCellShadingWord(const RtfToken& token, RtfCellShading& shading);

// The colour the cell is filled with; none for a cell left clear.
std::optional<QColor> cellFill(const RtfCellShading& shading, const RtfColourTable& colours);

} // namespace tomelet
