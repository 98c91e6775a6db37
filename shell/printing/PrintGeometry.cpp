/*
 * Computes picture and page placements on the printer in device pixels. FitToPage gives the fitted
 * size that PlaceOnPage and pagePrintScale both centre on the printable area, and pagePrintScale
 * also gives the screen-to-device scales.
 */
#include "shell/printing/PrintGeometry.h"

#include <cmath>

namespace tomelet {
namespace {

// Ties to even, as the default rounding mode does.
int roundEven(double value) {
    // nearbyint follows the current rounding mode, which is round to nearest with ties to even
    // unless changed.
    return int(std::nearbyint(value));
}

} // namespace

PixelSize FitToPage(PixelSize available, PixelSize size) {
    // A size with no area is returned unchanged, which also avoids dividing by a zero height for
    // the aspect.
    if (size.width <= 0 || size.height <= 0) return size;
    const double aspect = double(size.width) / double(size.height);
    int width = size.width;
    const auto heightOf = [aspect](int w) { return roundEven(w / aspect); };
    // Shrinks the width one pixel at a time and stops at width 1 even if that still does not fit.
    if (width > available.width || heightOf(width) > available.height) {
        while (width > 1 && !(width <= available.width && heightOf(width) <= available.height))
            --width;
    } else {
        // Example: available 100x99, size 3x10. Width 29 gives height 97, below 99, so width 30 is
        // tried, and its height of 100 ends the loop with 30x100.
        while (width < available.width && heightOf(width) < available.height)
            ++width;
    }
    return {width, heightOf(width)};
}

PixelRect PlaceOnPage(const PrinterMetrics& printer, PixelSize source, int percent,
                      double inchWidth, double inchHeight) {
    if (inchWidth < 0) inchWidth = 0;
    if (inchHeight < 0) inchHeight = 0;
    PixelSize placed;
    if (inchWidth != 0 || inchHeight != 0) {
        placed = {roundEven(printer.dotsPerInchX * inchWidth),
                  roundEven(printer.dotsPerInchY * inchHeight)};
        // Example: source 200x100 at 300 dpi, given only as 1 inch high, gives height 300 and
        // width 200/100*300 = 600.
        if (placed.width <= 0 && source.height > 0)
            placed.width = roundEven(double(source.width) / source.height * placed.height);
        else if (placed.height <= 0 && source.width > 0)
            placed.height = roundEven(double(source.height) / source.width * placed.width);
    } else if (percent <= 0) {
        placed = FitToPage({printer.width, printer.height}, source);
    } else {
        placed = {roundEven(source.width * (percent / 100.0)),
                  roundEven(source.height * (percent / 100.0))};
    }
    return {printer.width / 2 - placed.width / 2, printer.height / 2 - placed.height / 2,
            placed.width, placed.height};
}

PagePrintScale pagePrintScale(const PrinterMetrics& printer, PixelSize pageArea) {
    const PixelSize printed = FitToPage({printer.width, printer.height}, pageArea);
    PagePrintScale scale;
    scale.printed = {printer.width / 2 - printed.width / 2, printer.height / 2 - printed.height / 2,
                     printed.width, printed.height};
    if (pageArea.width > 0) scale.scaleX = double(printed.width) / pageArea.width;
    if (pageArea.height > 0) scale.scaleY = double(printed.height) / pageArea.height;
    return scale;
}

} // namespace tomelet
