/*
 * Checks the print geometry helpers against exact pixel expectations. It covers fitting a picture
 * to the printable area, the scale of a fitted page, and where a picture lands for a given percent
 * or size in inches. It also checks how the header, footer and body share a text page.
 */
#include "shell/printing/PrintGeometry.h"

#include "shell/printing/TextPageLayout.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

TEST(PrintGeometryTest, FitToPageKeepsTheShapeInWholePixels) {
    struct Case {
        PixelSize available;
        PixelSize source;
        PixelSize fitted;
    };
    const Case cases[] = {
        {{4760, 6814}, {800, 600}, {4760, 3570}},
        // Taller than the area in shape: growing stops one step past the height.
        {{4760, 6814}, {300, 1000}, {2045, 6817}},
        {{100, 100}, {400, 200}, {100, 50}},
        {{100, 100}, {100, 100}, {100, 100}},
        {{10, 10}, {1, 1000}, {1, 1000}},
        {{50, 50}, {0, 20}, {0, 20}},
    };
    // 800x600 fitted into a width of 4760 gives 4760x3570, since 4760*600/800 = 3570; the 0x20 and
    // 1x1000 sources come back unchanged.
    for (const Case& each : cases) {
        EXPECT_EQ(FitToPage(each.available, each.source), each.fitted)
            << each.source.width << "x" << each.source.height;
    }
}

TEST(PrintGeometryTest, PageAreaPrintsCentredAtTheScaleOfTheFittedSize) {
    const PagePrintScale scale = pagePrintScale({4760, 6814, 600, 600}, {800, 600});
    // The fitted 4760x3570 is centred down a page 6814 high, (6814-3570)/2 = 1622, at 4760/800 =
    // 5.95 device pixels per source pixel.
    EXPECT_EQ(scale.printed, (PixelRect{0, 1622, 4760, 3570}));
    EXPECT_DOUBLE_EQ(scale.scaleX, 5.95);
    EXPECT_DOUBLE_EQ(scale.scaleY, 5.95);
}

TEST(PrintGeometryTest, PicturesArePlacedBySizeInInchesElsePercentElseFitted) {
    const PrinterMetrics printer{4800, 6600, 600, 600};
    struct Case {
        const char* name;
        PixelSize source;
        int percent;
        double inchWidth;
        double inchHeight;
        PixelRect placed;
    };
    const Case cases[] = {
        {"half size", {1000, 800}, 50, 0, 0, {2150, 3100, 500, 400}},
        {"one device pixel a pixel", {1000, 800}, 100, 0, 0, {1900, 2900, 1000, 800}},
        {"width only", {1000, 800}, 0, 2, 0, {1800, 2820, 1200, 960}},
        {"height only", {1000, 800}, 0, 0, 1, {2025, 3000, 750, 600}},
        {"both inches", {1000, 800}, 77, 1, 3, {2100, 2400, 600, 1800}},
        {"negative inches count as none", {1000, 800}, 50, -2, -1, {2150, 3100, 500, 400}},
        {"fitted", {1000, 800}, 0, 0, 0, {0, 1380, 4800, 3840}},
        {"negative percent fits", {100, 100}, -5, 0, 0, {0, 900, 4800, 4800}},
        {"larger than the page", {6000, 100}, 100, 0, 0, {-600, 3250, 6000, 100}},
    };
    // On a 4800x6600 page at 600 dpi every result is centred. Two inches wide is 1200 pixels and a
    // height of 960 keeps the shape, placed at ((4800-1200)/2, (6600-960)/2) = (1800, 2820).
    // Giving both sizes overrides the percent, and a source wider than the page gets a negative
    // left edge.
    for (const Case& each : cases) {
        EXPECT_EQ(PlaceOnPage(printer, each.source, each.percent, each.inchWidth, each.inchHeight),
                  each.placed)
            << each.name;
    }
}

TEST(PrintGeometryTest, TextPagesKeepAGapBetweenBodyAndTheLinesThatAreThere) {
    const PrinterMetrics printer{4800, 6600, 600, 600};
    const TextPageFrame both = textPageFrame(printer, 120, 100);
    EXPECT_EQ(both.header, (PixelRect{0, 0, 4800, 120}));
    EXPECT_EQ(both.footer, (PixelRect{0, 6500, 4800, 100}));
    EXPECT_EQ(both.body, (PixelRect{0, 220, 4800, 6180}));
    const TextPageFrame none = textPageFrame(printer, 0, 0);
    EXPECT_EQ(none.body, (PixelRect{0, 0, 4800, 6600}));
    // With a 120 header, a 100 footer and a 100-pixel gap between each line and the body, 6180 is
    // left for the body; when the lines outgrow a page 50 pixels high, the body keeps one pixel.
    EXPECT_EQ(textPageFrame({100, 50, 600, 600}, 40, 40).body.height, 1);
}

} // namespace
} // namespace tomelet
