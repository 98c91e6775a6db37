#include "engine/IntegerArgument.h"
#include "engine/LenientNumber.h"

#include <gtest/gtest.h>
#include <string_view>

namespace tomelet {
namespace {

TEST(IntegerArgumentTest, TakesTheIntegerPartOfANumber) {
    assignDecimalSymbol("");
    const struct {
        std::string_view text;
        std::int32_t expected;
    } cases[] = {
        {"7", 7},
        {" 7 ", 7},
        {"2.9", 2},
        {"-2.9", -2},
        {"+3", 3},
        {".5", 0},
        {"1E3", 1000},
        {"1.5e1", 15},
        {"", 0},
        {"x", 0},
        {"7x", 0},
        {"--1", 0},
        {"inf", 0},
        {"nan", 0},
        {"1E400", 2147483647},
        {"-1E400", -2147483647 - 1},
        {"1E-400", 0},
        {"3000000000", 2147483647},
        {"1,5", 0},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(integerArgument(testCase.text), testCase.expected) << testCase.text;
    assignDecimalSymbol(",");
    EXPECT_EQ(integerArgument("2,5"), 2);
    assignDecimalSymbol("");
}

} // namespace
} // namespace tomelet
