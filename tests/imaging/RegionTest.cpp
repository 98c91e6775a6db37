/*
 * Checks Region against a pixel-by-pixel model on a small field. Random rectangles are painted
 * into a grid of booleans, and every pixel, plus a one-pixel border outside the field, is compared
 * with contains, while area is compared with the count. Union is checked for order, grouping and
 * in-place use, and fixed cases show touching pieces merging, empty rectangles and negative
 * coordinates.
 */
#include "imaging/Region.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace tomelet {
namespace {

// Coordinates run from 0 to FieldSize inclusive, so right and bottom may reach the far edge.
constexpr int FieldSize = 24;

// The pixels a list of rectangles covers, worked out pixel by pixel.
std::vector<bool> coveredPixels(const std::vector<Rectangle>& rectangles) {
    std::vector<bool> covered(FieldSize * FieldSize, false);
    // Rectangles are half-open: right and bottom are not covered.
    for (const Rectangle& rectangle : rectangles)
        for (int y = rectangle.top; y < rectangle.bottom; ++y)
            for (int x = rectangle.left; x < rectangle.right; ++x)
                covered[y * FieldSize + x] = true;
    return covered;
}

void expectCovers(const Region& region, const std::vector<bool>& covered) {
    std::int64_t count = 0;
    // Starting at -1 and ending at FieldSize checks that the region covers nothing just outside
    // the field.
    for (int y = -1; y <= FieldSize; ++y)
        for (int x = -1; x <= FieldSize; ++x) {
            const bool inside =
                x >= 0 && y >= 0 && x < FieldSize && y < FieldSize && covered[y * FieldSize + x];
            count += inside;
            // ASSERT leaves this helper on the first mismatch, so one bad region reports one
            // pixel.
            ASSERT_EQ(region.contains(x, y), inside) << "at " << x << "," << y;
        }
    EXPECT_EQ(region.area(), count);
}

std::vector<Rectangle> randomRectangles(std::mt19937& random, int count) {
    // Equal draws give zero-width or zero-height rectangles, so empty ones are exercised too.
    std::uniform_int_distribution<int> coordinate(0, FieldSize);
    std::vector<Rectangle> rectangles;
    for (int index = 0; index < count; ++index) {
        int left = coordinate(random), right = coordinate(random);
        int top = coordinate(random), bottom = coordinate(random);
        rectangles.push_back({std::min(left, right), std::min(top, bottom), std::max(left, right),
                              std::max(top, bottom)});
    }
    return rectangles;
}

TEST(RegionTest, EmptyRegionHasNoPixelsAndEmptyBounds) {
    // Left and right are both 5, so the rectangle has no width and the region equals a default
    // one.
    const Region region(Rectangle{5, 5, 5, 9});
    EXPECT_TRUE(region.isEmpty());
    EXPECT_EQ(region.area(), 0);
    EXPECT_TRUE(region.bounds().isEmpty());
    EXPECT_FALSE(region.contains(5, 5));
    EXPECT_EQ(region, Region());
}

TEST(RegionTest, RandomRectanglesCoverExactlyTheirPixels) {
    // A fixed seed makes each run repeatable; counts cycle from 1 to 9.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        const std::vector<Rectangle> rectangles = randomRectangles(random, 1 + round % 9);
        expectCovers(Region(rectangles), coveredPixels(rectangles));
    }
}

TEST(RegionTest, UnionCoversBothAndDoesNotDependOnOrderOrGrouping) {
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        std::vector<Rectangle> first = randomRectangles(random, 1 + round % 5);
        const std::vector<Rectangle> second = randomRectangles(random, 1 + round % 4);
        const Region united = Region(first).united(Region(second));

        std::vector<Rectangle> all = first;
        all.insert(all.end(), second.begin(), second.end());
        expectCovers(united, coveredPixels(all));
        EXPECT_EQ(united, Region(second).united(Region(first)));
        EXPECT_EQ(united, Region(all));
        Region inPlace(first);
        inPlace.unite(Region(second));
        EXPECT_EQ(inPlace, united);
        // The canonical rectangles describe the same region again.
        EXPECT_EQ(Region(united.rectangles()), united);
    }
}

TEST(RegionTest, TouchingPiecesMergeIntoOneRectangle) {
    // The first two touch in row 0 and together span 0 to 9, the same span as row 1, so they form
    // one rectangle; row 2 differs and stays apart.
    const std::vector<Rectangle> pieces{{0, 0, 4, 1}, {4, 0, 9, 1}, {0, 1, 9, 2}, {2, 2, 7, 3}};
    const Region region(pieces);
    EXPECT_EQ(region.rectangles(), (std::vector<Rectangle>{{0, 0, 9, 2}, {2, 2, 7, 3}}));
    EXPECT_EQ(region.rectangleCount(), 2u);
    EXPECT_EQ(region.bounds(), (Rectangle{0, 0, 9, 3}));
}

TEST(RegionTest, NegativeCoordinatesAndGapsBetweenBands) {
    Region region(Rectangle{-5, -5, -2, -3});
    region.unite(Region(Rectangle{10, 10, 12, 11}));
    EXPECT_TRUE(region.contains(-5, -5));
    EXPECT_FALSE(region.contains(0, 0));
    EXPECT_TRUE(region.contains(11, 10));
    EXPECT_EQ(region.bounds(), (Rectangle{-5, -5, 12, 11}));
    // The first rectangle is 3 by 2, so 6 pixels, and the second 2 by 1, so 2 pixels, giving 8.
    EXPECT_EQ(region.area(), 8);
}

} // namespace
} // namespace tomelet
