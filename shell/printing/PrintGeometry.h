#pragma once

namespace tomelet {

// Sizes and places on the printer's page, in device pixels. Rounding is to the nearest
// integer with ties to even, division truncates toward zero, as the printer's own arithmetic.

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// What a print job knows of its printer: the printable area and the resolution.
struct PrinterMetrics {
    int width = 0;
    int height = 0;
    int dotsPerInchX = 0;
    int dotsPerInchY = 0;
};

// `size` scaled, in whole pixels and keeping its shape, to the largest that fits
// `available`. Growing stops at the first width whose height reaches the available height,
// so a source taller in shape than the area can end one step taller than it.
PixelSize FitToPage(PixelSize available, PixelSize size);

// Where a picture of `source` pixels lands: at `inchWidth` x `inchHeight` when either is
// given (the missing side following the picture's shape), else at `percent` of its pixels
// (one device pixel a source pixel at 100), else fitted to the page; centred on the
// printable area, so the corner is negative when the picture is larger.
PixelRect PlaceOnPage(const PrinterMetrics& printer, PixelSize source, int percent,
                      double inchWidth, double inchHeight);

// A page of `pageArea` screen pixels printed as large as the printable area allows,
// centred: the printed rectangle and the scales from screen to device pixels.
struct PagePrintScale {
    PixelRect printed;
    double scaleX = 1;
    double scaleY = 1;
};
PagePrintScale pagePrintScale(const PrinterMetrics& printer, PixelSize pageArea);

} // namespace tomelet
