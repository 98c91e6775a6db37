#include "engine/ParsedScriptCache.h"

#include <gtest/gtest.h>
#include <string>

namespace tomelet {
namespace {

// Numbers below 900 give texts of one length.
std::string scriptNumbered(int number, int lineCount = 100) {
    std::string text;
    for (int line = 0; line < lineCount; ++line)
        text += "SetVar \"[a]\" \"" + std::to_string(100 + number) + "\"\r\n";
    return text;
}

std::size_t bytesOfOne() {
    ParsedScriptCache probe;
    probe.parse(scriptNumbered(0));
    return probe.bytes();
}

TEST(ParsedScriptCacheTest, StaysWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    const std::size_t one = bytesOfOne();
    ParsedScriptCache cache(one * 4 + one / 2);
    const auto first = cache.parse(scriptNumbered(1));
    for (int number = 2; number <= 50; ++number) {
        cache.parse(scriptNumbered(number));
        // The first is asked for again and again: it stays while the others come and go.
        EXPECT_EQ(cache.parse(scriptNumbered(1)), first) << number;
        EXPECT_LE(cache.bytes(), cache.budget()) << number;
    }
    EXPECT_EQ(cache.size(), 4u);
    EXPECT_EQ(cache.bytes(), 4 * one);
    // The most recent ones are kept, the older ones are parsed anew.
    const auto recent = cache.parse(scriptNumbered(50));
    EXPECT_EQ(cache.parse(scriptNumbered(50)), recent);
    EXPECT_EQ(cache.size(), 4u);
    const auto old = cache.parse(scriptNumbered(2));
    EXPECT_NE(old, nullptr);
    EXPECT_EQ(cache.size(), 4u);
    EXPECT_LE(cache.bytes(), cache.budget());
}

TEST(ParsedScriptCacheTest, AScriptLargerThanTheBudgetRunsWithoutBeingKept) {
    const std::size_t one = bytesOfOne();
    ParsedScriptCache cache(one * 2);
    const auto small = cache.parse(scriptNumbered(1));
    const auto large = cache.parse(scriptNumbered(2, 1000));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->lineCount(), 1000);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.parse(scriptNumbered(1)), small);
    EXPECT_NE(cache.parse(scriptNumbered(2, 1000)), large);
}

TEST(ParsedScriptCacheTest, ClearingForgetsEverything) {
    ParsedScriptCache cache;
    const auto first = cache.parse(scriptNumbered(1));
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_NE(cache.parse(scriptNumbered(1)), first);
}

// The key is the parse's own copy of the text: the caller's may be gone.
TEST(ParsedScriptCacheTest, EqualTextsShareOneParse) {
    ParsedScriptCache cache;
    const auto first = cache.parse(std::string("Return"));
    EXPECT_EQ(cache.parse(std::string("Return")), first);
    EXPECT_NE(cache.parse("Return\r\n"), first);
    EXPECT_EQ(cache.size(), 2u);
}

} // namespace
} // namespace tomelet
