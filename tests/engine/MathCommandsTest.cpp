#include "engine/MathCommands.h"

#include "engine/CommandRegistry.h"
#include "engine/LenientNumber.h"
#include "engine/LocaleSettings.h"
#include "engine/VariableStore.h"
#include "tests/support/RecordingScriptRun.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace tomelet {
namespace {

class MathCommandsTest : public ::testing::Test {
protected:
    MathCommandsTest() {
        setCurrentLocale(LocaleSettings{});
        assignDecimalSymbol("");
    }
    ~MathCommandsTest() override { assignDecimalSymbol(""); }

    // Runs Math and returns what it assigned to [r].
    std::string math(const std::string& formula, const std::string& decimals) {
        call.scriptRun.reports.clear();
        store.SetVariable("r", "");
        call.run(mathCommand, mathRecord, {formula, decimals, "[r]"});
        return store.LookupVariable("r");
    }
    std::size_t reportCount() const { return call.scriptRun.reports.size(); }

    VariableStore store;
    testing::DirectCommandCall call{store};
    ActionRec mathRecord{"Math", 26};
    ActionRec randomRecord{"Random", 42};
    ActionRec dateToNumRecord{"DateToNum", 185};
    ActionRec numToDateRecord{"NumToDate", 186};
};

struct MathCase {
    std::string formula;
    std::string decimals;
    std::string expected;
};

TEST_F(MathCommandsTest, AssignsTheResultInTheRequestedNotation) {
    store.SetVariable("a", "3");
    store.SetVariable("d", "3");
    store.SetVariable("price", "$1.25");
    const MathCase cases[] = {
        {"2+3*4", "0", "14"},        {"10/4", "2", "2.50"},      {"10/4", "-1", "2.5"},
        {"10/4", "1+1", "2.50"},     {"10/4", "[d]", "2.500"},   {"10/4", "2.9", "2.50"},
        {"10/4", "abc", "3"},        {"$12.50*2", "2", "25.00"}, {"[price]*4", "2", "5.00"},
        {"sqrt(16)", "0", "4"},      {"ROUND(2.5)", "0", "2"},   {"[a]*[a]", "0", "9"},
        {"[undefined]+1", "0", "1"}, {"1/0", "0", "Error"},
    };
    for (const MathCase& mathCase : cases) {
        EXPECT_EQ(math(mathCase.formula, mathCase.decimals), mathCase.expected)
            << mathCase.formula << " with " << mathCase.decimals;
        EXPECT_EQ(reportCount(), 0U) << mathCase.formula;
    }
}

TEST_F(MathCommandsTest, OnlyAWrittenFormulaReportsItsSyntaxError) {
    for (const std::string formula : {"2+", "SQRT16", "2+3]"}) {
        EXPECT_EQ(math(formula, "0"), "Error") << formula;
        ASSERT_EQ(reportCount(), 1U) << formula;
        EXPECT_EQ(call.scriptRun.reports[0].code, FormulaSyntaxErrorCode);
    }
    store.SetVariable("bad", "2+");
    for (const std::string formula : {"[a]+", "[bad]", "[bad]*2"}) {
        EXPECT_EQ(math(formula, "0"), "Error") << formula;
        EXPECT_EQ(reportCount(), 0U) << formula;
    }
}

TEST_F(MathCommandsTest, ClearsLastErrorAndAssignsThroughReferences) {
    store.SetVariable("LastError", "earlier failure");
    store.SetVariable("i", "2");
    call.run(mathCommand, mathRecord, {"1+1", "0", "[cell[i]]"});
    EXPECT_EQ(store.LookupVariable("cell2"), "2");
    EXPECT_EQ(store.LookupVariable("LastError"), "");
}

TEST_F(MathCommandsTest, TheDecimalSymbolIsReadAndWritten) {
    assignDecimalSymbol(",");
    EXPECT_EQ(math("1,5*3", "2"), "4,50");
    EXPECT_EQ(math("10/4", "-1"), "2,5");
}

TEST_F(MathCommandsTest, RandomDrawsEveryValueOfItsRangeAndNothingElse) {
    seedRandom(1);
    struct RangeCase {
        std::string maximum;
        int lowest;
        int highest;
    };
    for (const RangeCase& range :
         {RangeCase{"3", 0, 3}, {"0", 0, 0}, {"2.9", 0, 2}, {"-2", -2, 0}, {"x", 0, 0}}) {
        std::set<int> seen;
        for (int draw = 0; draw < 200; ++draw) {
            call.run(randomCommand, randomRecord, {range.maximum, "n"});
            seen.insert(std::stoi(store.LookupVariable("n")));
        }
        EXPECT_EQ(*seen.begin(), range.lowest) << range.maximum;
        EXPECT_EQ(*seen.rbegin(), range.highest) << range.maximum;
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(range.highest - range.lowest + 1))
            << range.maximum;
    }
}

TEST_F(MathCommandsTest, RandomRepeatsWithTheSameSeed) {
    auto sequence = [this] {
        std::string drawn;
        for (int draw = 0; draw < 20; ++draw) {
            call.run(randomCommand, randomRecord, {"1000000", "n"});
            drawn += store.LookupVariable("n") + " ";
        }
        return drawn;
    };
    seedRandom(7);
    const std::string first = sequence();
    seedRandom(7);
    EXPECT_EQ(sequence(), first);
    seedRandom(8);
    EXPECT_NE(sequence(), first);
}

TEST_F(MathCommandsTest, DatesAndDayCounts) {
    struct DateCase {
        std::string date;
        std::string format;
        std::string expected;
    };
    for (const DateCase& dateCase : {
             DateCase{"12/31/1999", "m/d/y", "36525"},
             {"31/12/1999", "d/m/y", "36525"},
             {"1999-12-31", "yyyy-mm-dd", "36525"},
             {"12/30/1899", "Default", "0"},
             {"2/30/2000", "m/d/y", "Error"},
             {"tomorrow", "m/d/y", "Error"},
         }) {
        call.run(dateToNumCommand, dateToNumRecord, {dateCase.date, dateCase.format, "n"});
        EXPECT_EQ(store.LookupVariable("n"), dateCase.expected) << dateCase.date;
    }
    for (const DateCase& dateCase : {
             DateCase{"36525", "yyyy-mm-dd", "1999-12-31"},
             {"36525.9", "yyyy-mm-dd", "1999-12-31"},
             {"-1", "yyyy-mm-dd", "1899-12-29"},
             {"0", "Default", "12/30/1899"},
             {"36525", "dddd d mmmm yyyy", "Friday 31 December 1999"},
             {"99999999", "yyyy-mm-dd", "Error"},
         }) {
        call.run(numToDateCommand, numToDateRecord, {dateCase.date, dateCase.format, "d"});
        EXPECT_EQ(store.LookupVariable("d"), dateCase.expected) << dateCase.date;
    }
}

TEST_F(MathCommandsTest, BindingMakesTheRegistryCarryThemOut) {
    CommandRegistry registry;
    bindMathCommands(registry);
    const ActionLookup lookup = registry.FindAction("math");
    ASSERT_TRUE(lookup);
    call.run([&registry](CommandCall& mathCall) { registry.Dispatch(mathCall); }, *lookup.action,
             {"6*7", "0", "[answer]"});
    EXPECT_EQ(store.LookupVariable("answer"), "42");
    for (const CommandId id : {CommandId::Random, CommandId::DateToNum, CommandId::NumToDate})
        EXPECT_TRUE(registry.isBound(id)) << static_cast<int>(id);
}

} // namespace
} // namespace tomelet
