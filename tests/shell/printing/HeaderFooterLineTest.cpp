/*
 * Checks how header and footer codes are substituted and how print page and scale arguments are
 * parsed, each through a table of inputs and expected results.
 */
#include "shell/printing/HeaderFooterLine.h"

#include "shell/printing/PrintArguments.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

TEST(HeaderFooterLineTest, CodesBecomeEachPagesValues) {
    struct Case {
        const char* text;
        const char* fileName;
        const char* page2of7;
    };
    const Case cases[] = {
        {"Page &p of &n", "a.txt", "Page 2 of 7"},
        {"&d &t", "a.txt", "13.12.2026 21:05"},
        {"&f - &p", "report.txt", "report.txt - 2"},
        {"&p&p&n", "a.txt", "227"},
        {"no codes & such", "a.txt", "no codes & such"},
        // The name is put in last, so codes inside it stay as they are.
        {"&f", "&p&n.txt", "&p&n.txt"},
        {"&&pp", "a.txt", "&2p"},
        {"&P", "a.txt", "&P"},
    };
    for (const Case& each : cases) {
        const HeaderFooterLine line(each.text, each.fileName);
        // textFor takes page 2 of 7 with the time and the date. The &&pp case shows that && is no
        // escape: the first & stays and &p becomes 2. &P is left as it is because codes match
        // case.
        EXPECT_EQ(line.textFor(2, 7, "21:05", "13.12.2026"), each.page2of7) << each.text;
    }
    EXPECT_TRUE(HeaderFooterLine("", "a.txt").empty());
}

TEST(PrintArgumentsTest, PagesAreTheCurrentAllOrTitles) {
    EXPECT_EQ(parsePageSelection("").kind, PageSelection::Kind::Current);
    EXPECT_EQ(parsePageSelection("cUrReNt").kind, PageSelection::Kind::Current);
    EXPECT_EQ(parsePageSelection("ALL").kind, PageSelection::Kind::All);
    // Any other value is split at each bar, keeping empty pieces and treating All as just a title.
    const PageSelection titles = parsePageSelection("One|Two||All");
    EXPECT_EQ(titles.kind, PageSelection::Kind::Titles);
    EXPECT_EQ(titles.titles, (std::vector<std::string>{"One", "Two", "", "All"}));
}

TEST(PrintArgumentsTest, PercentKeepsDigitsAndMinusOnly) {
    struct Case {
        const char* scale;
        int percent;
    };
    const Case cases[] = {{"50%", 50}, {" 1 5 0 ", 150}, {"-20", -20},       {"", 0},   {"half", 0},
                          {"5-0", 0},  {"12.5", 125},    {"99999999999", 0}, {"--3", 0}};
    // Spaces and % drop out and 12.5 becomes 125, but 5-0, --3 and a value too large for an int
    // all read as 0.
    for (const Case& each : cases)
        EXPECT_EQ(printPercent(each.scale), each.percent) << each.scale;
}

} // namespace
} // namespace tomelet
