#include "engine/CommandRegistry.h"

#include <gtest/gtest.h>
#include <string_view>
#include <utility>

namespace tomelet {
namespace {

using Kinds = std::array<ArgumentKind, MaximumArgumentCount>;

class CommandRegistryLookupTest : public ::testing::Test {
protected:
    ActionGroupRec& addPlugIn(std::string_view name, std::string_view file) {
        return registry.RegisterGroup(name, file, nullptr, GroupKind::PlugIn);
    }
    const ActionRec& lastAction(const ActionGroupRec& group) { return *group.actions.back(); }

    CommandRegistry registry;
};

TEST_F(CommandRegistryLookupTest, NamesCompareWithoutCase) {
    const std::pair<std::string_view, CommandId> found[] = {
        {"gotopage", CommandId::GotoPage}, {"GOTOPAGE", CommandId::GotoPage},
        {"GotoPage", CommandId::GotoPage}, {"strregexsubstitute", CommandId::StrRegexSubstitute},
        {"iFeX", CommandId::IfEx},
    };
    for (const auto& [name, id] : found) {
        const ActionLookup lookup = registry.FindAction(name);
        ASSERT_TRUE(lookup) << name;
        EXPECT_EQ(static_cast<CommandId>(lookup.action->id), id) << name;
        EXPECT_EQ(lookup.group, registry.groups().front().get());
    }
    for (const std::string_view name :
         {"GotoPage ", " GotoPage", "", "Goto", "GotoPageX", "EndIf", "Else"})
        EXPECT_FALSE(registry.FindAction(name)) << name;
}

TEST_F(CommandRegistryLookupTest, CaseFollowsTheCodePageBeyondAscii) {
    ActionGroupRec& plugIn = addPlugIn("Umlaut", "umlaut.so");
    registry.AddAction(plugIn, 5, "\xC4nderung", {}, 0, 0);
    const ActionLookup found = registry.FindAction("\xE4NDERUNG");
    ASSERT_TRUE(found);
    EXPECT_EQ(found.action, &lastAction(plugIn));
}

TEST_F(CommandRegistryLookupTest, BuiltInCommandsWinOverPlugInsOfTheSameName) {
    ActionGroupRec& plugIn = addPlugIn("Shadow", "shadow.so");
    registry.AddAction(plugIn, 900, "gotopage", {}, 0, 0);
    registry.AddAction(plugIn, 901, "ShadowOnly", {ArgumentKind::Number}, 1, 1);

    const ActionLookup builtIn = registry.FindAction("GotoPage");
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(static_cast<CommandId>(builtIn.action->id), CommandId::GotoPage);
    EXPECT_EQ(builtIn.group->kind, GroupKind::BuiltIn);

    const ActionLookup own = registry.FindAction("shadowonly");
    ASSERT_TRUE(own);
    EXPECT_EQ(own.group, &plugIn);
    EXPECT_EQ(own.action->id, 901);
    EXPECT_EQ(own.action->kinds[0], ArgumentKind::Number);
    EXPECT_EQ(plugIn.count, 2);
}

TEST_F(CommandRegistryLookupTest, EarlierGroupsAndRecordsWinEvenWhenAddedLater) {
    ActionGroupRec& first = addPlugIn("First", "first.so");
    ActionGroupRec& second = addPlugIn("Second", "second.so");
    registry.AddAction(second, 2, "Shared", {}, 0, 0);
    EXPECT_EQ(registry.FindAction("Shared").group, &second);
    // A record added afterwards to a group that comes first takes the name over.
    registry.AddAction(first, 1, "SHARED", {}, 0, 0);
    EXPECT_EQ(registry.FindAction("shared").group, &first);
    registry.AddAction(first, 3, "Shared", {}, 0, 0);
    EXPECT_EQ(registry.FindAction("Shared").action->id, 1);
}

TEST_F(CommandRegistryLookupTest, HiddenRecordsAreSkippedByLookups) {
    ActionGroupRec& first = addPlugIn("First", "first.so");
    ActionGroupRec& second = addPlugIn("Second", "second.so");
    registry.AddAction(first, 1, "Twice", {}, 0, 0);
    registry.AddAction(first, 2, "Secret", {}, 0, 0);
    registry.AddAction(second, 3, "Twice", {}, 0, 0);
    ASSERT_EQ(registry.FindAction("Twice").action->id, 1);

    first.actions[0]->hidden = true;
    first.actions[1]->hidden = true;
    EXPECT_EQ(registry.FindAction("Twice").action->id, 3);
    EXPECT_FALSE(registry.FindAction("Secret"));
}

TEST_F(CommandRegistryLookupTest, AddActionKeepsOnlyTheKindsOfTheMaximum) {
    ActionGroupRec& plugIn = addPlugIn("Extra", "extra.so");
    Kinds kinds{};
    kinds.fill(ArgumentKind::Number);
    registry.AddAction(plugIn, 7, "TwoOfThem", kinds, 1, 2);
    const ActionRec& action = lastAction(plugIn);
    EXPECT_EQ(action.kinds[0], ArgumentKind::Number);
    EXPECT_EQ(action.kinds[1], ArgumentKind::Number);
    for (std::size_t index = 2; index < MaximumArgumentCount; ++index)
        EXPECT_EQ(action.kinds[index], ArgumentKind::None) << index;
    EXPECT_EQ(action.minimum, 1);
    EXPECT_EQ(action.maximum, 2);

    // A maximum beyond the ten argument slots copies all ten and nothing more.
    registry.AddAction(plugIn, 8, "Overlong", kinds, 0, 200);
    EXPECT_EQ(lastAction(plugIn).kinds[9], ArgumentKind::Number);
}

TEST_F(CommandRegistryLookupTest, GroupsAreFoundByNameWithoutCase) {
    ActionGroupRec& first = addPlugIn("Charts", "C:\\Plugins\\Charts.dll");
    ActionGroupRec& second = addPlugIn("Mail", "/opt/mail.so");
    EXPECT_EQ(registry.FindGroupByName("charts"), &first);
    EXPECT_EQ(registry.FindGroupByName("MAIL"), &second);
    EXPECT_EQ(registry.FindGroupByName("_tlk"), registry.groups().front().get());
    EXPECT_EQ(registry.FindGroupByName("Chart"), nullptr);
}

TEST_F(CommandRegistryLookupTest, RemovedGroupsTakeTheirCommandsAlong) {
    ActionGroupRec& first = addPlugIn("First", "first.so");
    ActionGroupRec& second = addPlugIn("Second", "second.so");
    registry.AddAction(first, 1, "Shared", {}, 0, 0);
    registry.AddAction(second, 2, "Shared", {}, 0, 0);
    ASSERT_EQ(registry.FindAction("Shared").action->id, 1);

    registry.RemoveGroup(first);
    EXPECT_EQ(registry.FindAction("Shared").action->id, 2);
    EXPECT_EQ(registry.FindGroupByName("First"), nullptr);
    ASSERT_EQ(registry.groups().size(), 2u);

    registry.RemoveAll();
    EXPECT_TRUE(registry.groups().empty());
    EXPECT_FALSE(registry.FindAction("Shared"));
    EXPECT_FALSE(registry.FindAction("GotoPage"));
}

} // namespace
} // namespace tomelet
