#include "engine/TVarStringList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tomelet::test {
namespace {

std::vector<std::string> namesInOrder(const TVarStringList& list) {
    std::vector<std::string> names;
    for (const VarLine& line : list)
        names.push_back(line.name);
    return names;
}

TEST(VariableListTest, RemovalKeepsOrderAndLookupsOfTheOthers) {
    TVarStringList list;
    for (const char* name : {"One", "Two", "Three", "Four"})
        list.add(name, name);
    VarLine* four = list.find("four");
    EXPECT_TRUE(list.remove("TWO"));
    EXPECT_FALSE(list.remove("two"));
    list.add("two", "again");
    EXPECT_EQ(namesInOrder(list), (std::vector<std::string>{"One", "Three", "Four", "two"}));
    EXPECT_EQ(list.find("FOUR"), four);
    EXPECT_EQ(list.find("Two")->value(), "again");
    EXPECT_EQ(list.find("Five"), nullptr);
}

// Lookups are remembered; adding, removing and clearing must not leave one stale.
TEST(VariableListTest, RememberedLookupsFollowAdditionsAndRemovals) {
    TVarStringList list;
    EXPECT_EQ(list.find("count"), nullptr);
    list.add("Count", "1");
    ASSERT_NE(list.find("count"), nullptr);
    EXPECT_EQ(list.find("count")->value(), "1");
    EXPECT_EQ(list.find("COUNT"), list.find("count"));
    list.remove("COUNT");
    EXPECT_EQ(list.find("count"), nullptr);
    list.add("count", "2");
    EXPECT_EQ(list.find("count")->value(), "2");
    list.clear();
    EXPECT_EQ(list.find("count"), nullptr);
    // More names than are remembered, looked up repeatedly, all stay right.
    for (int index = 0; index < 40; ++index)
        list.add("v" + std::to_string(index), std::to_string(index));
    for (int round = 0; round < 2; ++round)
        for (int index = 0; index < 40; ++index)
            EXPECT_EQ(list.find("V" + std::to_string(index))->value(), std::to_string(index));
}

// Lines a clear() emptied are reused by later additions: nothing of what they held before may
// show through, neither a name, a value, a type nor a lookup remembered.
TEST(VariableListTest, LinesReusedAfterAClearHoldOnlyWhatWasAddedSince) {
    TVarStringList list;
    for (int round = 0; round < 3; ++round) {
        for (int index = 0; index < 12; ++index) {
            const std::string name = "Name" + std::to_string(round) + "_" + std::to_string(index);
            auto info =
                index % 2
                    ? std::make_unique<TGenericVarInfo>(TGenericVarInfo{VariableType::Integer, "x"})
                    : nullptr;
            list.add(name, std::string(index == 0 ? 5000 : 3, 'v'), std::move(info));
            ASSERT_NE(list.find(name), nullptr);
        }
        ASSERT_EQ(list.size(), 12U);
        const std::string previous = "name" + std::to_string(round) + "_0";
        list.clear();
        EXPECT_EQ(list.find(previous), nullptr);
        EXPECT_TRUE(list.empty());
        list.add("Fresh", "");
        EXPECT_EQ(namesInOrder(list), (std::vector<std::string>{"Fresh"}));
        EXPECT_EQ(list.find("FRESH")->value(), "");
        EXPECT_EQ(list.find("fresh")->info, nullptr);
        EXPECT_EQ(list.find(previous), nullptr);
        list.clear();
    }
}

// Infos made after a clear, from the ones it took off its lines, hold only what they were
// made with, a long format included.
TEST(VariableListTest, InfosMadeAfterAClearHoldOnlyWhatTheyAreMadeWith) {
    TVarStringList list;
    const std::string longFormat(1000, '0');
    list.add("a", "", list.makeInfo(VariableType::Decimal, longFormat));
    list.add("b", "", list.makeInfo(VariableType::Integer, "#,##0"));
    const struct {
        VariableType type;
        std::string format;
    } cases[] = {{VariableType::Undefined, ""},
                 {VariableType::Date, "yyyy"},
                 {VariableType::Currency, longFormat},
                 {VariableType::String, ""}};
    for (const auto& made : cases) {
        list.clear();
        list.add("c", "", list.makeInfo(made.type, made.format));
        const VarLine* line = list.find("C");
        ASSERT_NE(line, nullptr);
        ASSERT_NE(line->info, nullptr);
        EXPECT_EQ(line->info->type, made.type);
        EXPECT_EQ(line->info->format, made.format);
        // A spare info keeps no long text for the next one.
        if (made.format.size() < 16) {
            EXPECT_LE(line->info->format.capacity(), 256U);
        }
    }
}

// A list made again after a clear with the same names in the same order is the list it was,
// on the same lines: it takes back its epoch, so what was remembered of it holds again. Any
// other list made after the clear has an epoch no state had before.
TEST(VariableListTest, AListMadeAgainAsItWasTakesBackItsEpochAndNoOtherDoes) {
    const std::vector<std::string> asItWas{"x", "y"};
    const std::vector<std::string> cases[] = {
        {"x", "y"}, {"x"}, {"y", "x"}, {"X", "y"}, {"x", "z"}, {"x", "y", "z"},
    };
    for (const std::vector<std::string>& names : cases) {
        const std::string label = ::testing::PrintToString(names);
        TVarStringList list;
        list.add("x", "1");
        list.add("y", "2");
        const VarLine* x = list.find("x");
        const VarLine* y = list.find("Y");
        const std::uint64_t before = list.epoch();
        list.clear();
        std::vector<std::uint64_t> others{list.epoch()};
        std::vector<std::string> made;
        for (const std::string& name : names) {
            list.add(name, "new " + name);
            made.push_back(name);
            EXPECT_EQ(list.epoch() == before, made == asItWas) << label << " at " << name;
            if (made != asItWas) others.push_back(list.epoch());
        }
        std::sort(others.begin(), others.end());
        EXPECT_EQ(std::adjacent_find(others.begin(), others.end()), others.end()) << label;
        const bool hasY = std::find(names.begin(), names.end(), "y") != names.end();
        const VarLine* foundY = list.find("y");
        ASSERT_EQ(foundY != nullptr, hasY) << label;
        if (hasY) {
            EXPECT_EQ(foundY->value(), "new y") << label;
        }
        if (names == asItWas) {
            EXPECT_EQ(list.find("X"), x);
            EXPECT_EQ(foundY, y);
        }
        EXPECT_EQ(list.find("w"), nullptr) << label;
    }
}

// A few lines are looked through, more go through the index, made once the list outgrows a
// few and kept up until it is cleared: lines stay found on both sides of that size.
TEST(VariableListTest, NamesStayFoundAsTheListGrowsPastAFewLinesAndShrinksBack) {
    TVarStringList list;
    const auto allFound = [&list](int from, int to) {
        for (int index = from; index < to; ++index) {
            const VarLine* line = list.find("N" + std::to_string(index));
            if (!line || line->value() != std::to_string(index)) return false;
        }
        return true;
    };
    for (int round = 0; round < 2; ++round) {
        for (int index = 0; index < 4; ++index)
            list.add("n" + std::to_string(index), std::to_string(index));
        EXPECT_TRUE(allFound(0, 4));
        list.add("n4", "4");
        EXPECT_TRUE(allFound(0, 5));
        for (int index = 0; index < 4; ++index)
            EXPECT_TRUE(list.remove("N" + std::to_string(index)));
        EXPECT_FALSE(list.remove("n0"));
        EXPECT_TRUE(allFound(4, 5));
        EXPECT_EQ(list.find("n1"), nullptr);
        for (int index = 5; index < 8; ++index)
            list.add("n" + std::to_string(index), std::to_string(index));
        EXPECT_TRUE(allFound(4, 8));
        EXPECT_EQ(namesInOrder(list), (std::vector<std::string>{"n4", "n5", "n6", "n7"}));
        list.clear();
        EXPECT_EQ(list.find("n4"), nullptr);
    }
}

TEST(VariableListTest, AddingAnExistingNameReplacesInPlace) {
    TVarStringList list;
    list.add("a", "1");
    list.add("b", "2");
    list.add("A", "3",
             std::make_unique<TGenericVarInfo>(TGenericVarInfo{VariableType::Integer, ""}));
    EXPECT_EQ(namesInOrder(list), (std::vector<std::string>{"a", "b"}));
    ASSERT_NE(list.find("a")->info, nullptr);
    EXPECT_EQ(list.find("a")->value(), "3");
}

TEST(VariableListTest, ManyNamesStayFoundAfterInterleavedRemovals) {
    TVarStringList list;
    constexpr int Count = 100000;
    for (int index = 0; index < Count; ++index)
        list.add("v" + std::to_string(index), std::to_string(index));
    for (int index = 0; index < Count; index += 2)
        list.remove("V" + std::to_string(index));
    ASSERT_EQ(list.size(), static_cast<std::size_t>(Count / 2));
    for (int index = 1; index < Count; index += 2) {
        const VarLine* line = list.find("V" + std::to_string(index));
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->value(), std::to_string(index));
    }
    EXPECT_EQ(list.find("v0"), nullptr);
    EXPECT_EQ(list.begin()->name, "v1");
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.find("v1"), nullptr);
}

// A line keeps a number as it is given and writes it when its text is asked for, as the plain
// writing of that number; a change to the text, a new value or a reuse of the line drops it.
TEST(VariableListTest, ANumberIsWrittenWhenAskedForAndGoesWithAnyChangeToTheText) {
    TVarStringList list;
    VarLine& line = list.add("n", "old text");
    for (const std::int64_t number :
         {std::int64_t{0}, std::int64_t{-12}, std::int64_t{999999999999999999}}) {
        line.setNumber(number);
        ASSERT_NE(line.number(), nullptr);
        EXPECT_EQ(*line.number(), number);
        EXPECT_EQ(line.value(), std::to_string(number));
    }
    line.setNumber(7);
    line.text() += "5";
    EXPECT_EQ(line.number(), nullptr);
    EXPECT_EQ(line.value(), "75");

    // Only the plain writing of a number is that number.
    for (const char* text : {"007", "-0", "+7", "7 ", ""}) {
        line.setText(text);
        EXPECT_FALSE(line.holdsWriting(7) || line.holdsWriting(0)) << text;
        EXPECT_EQ(line.number(), nullptr) << text;
    }
    line.setText("-7");
    EXPECT_TRUE(line.holdsWriting(-7));
    ASSERT_NE(line.number(), nullptr);
    EXPECT_EQ(*line.number(), -7);

    line.setNumber(3);
    list.add("n", "text");
    EXPECT_EQ(line.number(), nullptr);
    EXPECT_EQ(line.value(), "text");
    line.setNumber(4);
    list.clear();
    const VarLine& reused = list.add("m", "");
    EXPECT_EQ(reused.number(), nullptr);
    EXPECT_EQ(reused.value(), "");
}

} // namespace
} // namespace tomelet::test
