#include "shell/printing/TextPageLayout.h"

#include <algorithm>

namespace tomelet {

TextPageFrame textPageFrame(const PrinterMetrics& printer, int headerHeight, int footerHeight) {
    const int gap = printer.dotsPerInchY / 6;
    TextPageFrame frame;
    frame.header = {0, 0, printer.width, std::max(0, headerHeight)};
    frame.footer = {0, printer.height - std::max(0, footerHeight), printer.width,
                    std::max(0, footerHeight)};
    const int top = headerHeight > 0 ? headerHeight + gap : 0;
    const int bottom = footerHeight > 0 ? frame.footer.top - gap : printer.height;
    // A body at least a pixel high, so a tiny page still makes progress through the text.
    frame.body = {0, top, printer.width, std::max(1, bottom - top)};
    return frame;
}

} // namespace tomelet
