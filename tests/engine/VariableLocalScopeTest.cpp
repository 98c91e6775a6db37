/*
 * Tests how LocalVariableScope layers a run's locals over the store's globals. Each scope made on
 * the store starts a run, and a DefineVariable whose last argument is true makes a local that
 * hides the global of that name until the scope ends. A nested run sees the globals, not the outer
 * run's locals. The outer locals come back, with their types, when the nested scope ends.
 */
#include "VariableStoreFixture.h"
#include "engine/LocalVariableScope.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace tomelet::test {
namespace {

TEST_F(VariableStoreTest, LocalIsSeenOnlyByTheRunThatMadeIt) {
    store.SetVariable("[n]", "global");
    {
        LocalVariableScope run(store);
        ASSERT_TRUE(store.DefineVariable("[n]", "String", "", true));
        store.SetVariable("[n]", "outer local");
        EXPECT_EQ(store.LookupVariable("n"), "outer local");
        {
            LocalVariableScope nested(store);
            // The nested run does not see the outer run's local. The name falls through to the
            // global until the nested run defines its own.
            EXPECT_EQ(store.LookupVariable("n"), "global");
            ASSERT_TRUE(store.DefineVariable("[n]", "Integer", "", true));
            EXPECT_EQ(store.GetVariableType("[n]"), VariableType::Integer);
        }
        // Ending the nested scope brings back the outer local with its String type, not the
        // Integer the nested run gave the same name.
        EXPECT_EQ(store.LookupVariable("n"), "outer local");
        EXPECT_EQ(store.GetVariableType("[n]"), VariableType::String);
    }
    EXPECT_EQ(store.LookupVariable("n"), "global");
    EXPECT_EQ(store.locals(), nullptr);
}

// The list of a run that ended is emptied and taken by the next run that makes a local:
// nothing of the last run shows through, neither its values nor its types nor names it found.
TEST_F(VariableStoreTest, ARunAfterAnotherStartsWithNoneOfItsLocals) {
    store.SetVariable("[g]", "global");
    for (int call = 1; call <= 3; ++call) {
        LocalVariableScope run(store);
        // Even on passes 2 and 3, locals() is null when a run starts: a run has no list until it
        // defines a local.
        EXPECT_EQ(store.locals(), nullptr) << call;
        EXPECT_EQ(store.LookupVariable("x"), "") << call;
        EXPECT_EQ(store.LookupVariable("g"), "global") << call;
        // Pass 2 types x as Integer, and passes 1 and 3 leave it Undefined, so a type left over
        // from pass 2 would show on pass 3.
        ASSERT_TRUE(store.DefineVariable("[x]", call == 2 ? "Integer" : "Undefined", "", true));
        EXPECT_EQ(store.GetVariableType("[x]"),
                  call == 2 ? VariableType::Integer : VariableType::Undefined);
        store.SetVariable("[x]", std::to_string(call));
        ASSERT_TRUE(store.DefineVariable("[g]", "Undefined", "", true));
        store.SetVariable("[g]", "local");
        EXPECT_EQ(store.LookupVariable("g"), "local");
        EXPECT_EQ(store.LookupVariable("x"), std::to_string(call));
    }
    EXPECT_EQ(store.LookupVariable("x"), "");
    EXPECT_EQ(store.LookupVariable("g"), "global");
    EXPECT_EQ(store.locals(), nullptr);
}

TEST_F(VariableStoreTest, UntypedLocalSurvivesTheEmptyText) {
    LocalVariableScope run(store);
    ASSERT_TRUE(store.DefineVariable("[tmp]", "Undefined", "", true));
    store.SetVariable("[tmp]", "x");
    store.SetVariable("[tmp]", "");
    store.SetVariable("[tmp]", "y");
    EXPECT_FALSE(exists("tmp"));
    EXPECT_EQ(store.LookupVariable("tmp"), "y");
}

TEST_F(VariableStoreTest, ArgumentlessClearLeavesLocalsAlone) {
    store.SetVariable("[n]", "global");
    LocalVariableScope run(store);
    ASSERT_TRUE(store.DefineVariable("[n]", "String", "", true));
    store.SetVariable("[n]", "local");
    // An empty argument clears the global n (exists turns false), but the local n keeps its value.
    store.ClearVariables("");
    EXPECT_FALSE(exists("n"));
    EXPECT_EQ(store.LookupVariable("n"), "local");
}

using Report = std::tuple<VariableEvent, std::string, std::string, bool, char>;

TEST_F(VariableStoreTest, DebuggerFollowsLocalsOutOfAndBackIntoView) {
    std::vector<Report> reports;
    store.setDebuggerReporter([&](VariableEvent event, std::string_view name,
                                  std::string_view value, bool local, char letter) {
        reports.emplace_back(event, std::string(name), std::string(value), local, letter);
    });
    LocalVariableScope run(store);
    store.DefineVariable("[n]", "Integer", "", true);
    {
        LocalVariableScope nested(store);
        store.DefineVariable("[b]", "Boolean", "", true);
    }
    // The reporter hears n go out of view as the nested run starts and come back, still 0, after
    // it ends. Each report gives the bare name, the value text, a local flag and a type letter.
    const std::vector<Report> expected{
        {VariableEvent::Created, "n", "0", true, 'I'},
        {VariableEvent::Deleted, "n", "0", true, 'I'},
        {VariableEvent::Created, "b", "False", true, 'B'},
        {VariableEvent::Deleted, "b", "False", true, 'B'},
        {VariableEvent::Created, "n", "0", true, 'I'},
    };
    EXPECT_EQ(reports, expected);
}

} // namespace
} // namespace tomelet::test
