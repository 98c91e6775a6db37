#pragma once

#include "shell/printing/PrintGeometry.h"

#include <cstdint>

namespace tomelet {

// Text files larger than this are refused rather than printed: at about 3 KB a page it is
// well over a thousand pages, more than anyone prints from a publication, and laying it out
// would hold the window for minutes.
inline constexpr std::uintmax_t MaximumPrintedTextBytes = std::uintmax_t(4) << 20;

// Where a printed text page puts its header line, its body and its footer line within the
// printable area: the lines at its top and bottom edges, the body between them with a gap of
// a sixth of an inch to each line that is there.
struct TextPageFrame {
    PixelRect header;
    PixelRect body;
    PixelRect footer;
};
TextPageFrame textPageFrame(const PrinterMetrics& printer, int headerHeight, int footerHeight);

} // namespace tomelet
