#include "services/dbus/AutomationConversation.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace tomelet {
namespace {

// A conversation over a publication that records the lines it runs and knows two variables.
class AutomationConversationTest : public ::testing::Test {
protected:
    AutomationConversation conversation{[this](std::string_view line) { ran.emplace_back(line); },
                                        [this](std::string_view line) {
                                            const auto found = variables.find(std::string(line));
                                            return found == variables.end() ? std::string()
                                                                            : found->second;
                                        }};
    std::vector<std::string> ran;
    std::map<std::string, std::string> variables{{"[PageTitle]", "Second page"}, {"[Total]", "42"}};
};

TEST_F(AutomationConversationTest, LinesRunInOrderAndVariableLinesFillTheItem) {
    struct Case {
        std::string macro;
        std::vector<std::string> ran;
        std::string item;
        // What a client following the item hears.
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"GotoPage \"Two\"\r\n[PageTitle]\r\n\r\n",
         {"GotoPage \"Two\""},
         "Second page",
         {"Second page"}},
        // Lines may end in LF or CR alone; empty lines are skipped anywhere.
        {"\nA\rB\n\n[Total]\nC", {"A", "B", "C"}, "42", {"42"}},
        // The last variable line wins; one that names no variable empties the item.
        {"[Total]\n[Missing]", {}, "", {"42", ""}},
        // Only a line that starts with "[" reads a variable; the item keeps its value.
        {" [Total]", {" [Total]"}, "42", {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.macro);
        ran.clear();
        std::vector<std::string> told;
        conversation.onItemChanged = [&told](const std::string& value) { told.push_back(value); };
        conversation.execute("[Total]");
        told.clear();
        conversation.execute(testCase.macro);
        EXPECT_EQ(ran, testCase.ran);
        EXPECT_EQ(conversation.itemText(), testCase.item);
        EXPECT_EQ(told, testCase.told);
    }
}

TEST_F(AutomationConversationTest, OnlyTheOneItemCanBeRequested) {
    conversation.execute("[Total]");
    EXPECT_EQ(conversation.request("TOMELETDDEITEM"), "42");
    EXPECT_EQ(conversation.request("tomeletddeitem"), "42");
    EXPECT_EQ(conversation.request("OTHERITEM"), std::nullopt);
    EXPECT_EQ(conversation.request(""), std::nullopt);
}

} // namespace
} // namespace tomelet
