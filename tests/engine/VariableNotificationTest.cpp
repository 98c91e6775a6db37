/*
 * Tests the store's change notifications. Subscribers get the name in brackets and upper case, and
 * the new text, empty text or no value. The debugger reporter hears creations, changes and
 * deletions with a type letter. The cases check that repeats go unannounced, that typed variables
 * report their stored form, and that listeners may change subscriptions and the store while being
 * called.
 */
#include "VariableStoreFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace tomelet::test {
namespace {

TEST_F(VariableStoreTest, NotifiesChangesDeletionsAndAbsentVariablesButNotRepeats) {
    store.SetVariable("[Total]", "1");
    // This is the same variable, named without brackets and in another case, and given the same
    // text, so no notification is made.
    store.SetVariable("total", "1");
    store.SetVariable("[total]", "2");
    store.SetVariable("[Total]", "");
    // Emptying a variable that never existed is still announced, with empty text.
    store.SetVariable("[Gone]", "");
    const std::vector<Notification> expected{
        {"[TOTAL]", "1"}, {"[TOTAL]", "2"}, {"[TOTAL]", ""}, {"[GONE]", ""}};
    EXPECT_EQ(notifications, expected);
}

TEST_F(VariableStoreTest, TypedVariableNotifiesTheStoredTextAndNotAnEqualConversion) {
    store.DefineVariable("[n]", "Integer", "", false);
    notifications.clear();
    // 07, 7 and +7 all convert to the Integer 7. Only the first is announced, and with the stored
    // text 7 rather than the text passed.
    store.SetVariable("[n]", "07");
    store.SetVariable("[n]", "7");
    store.SetVariable("[n]", "+7");
    EXPECT_EQ(notifications, (std::vector<Notification>{{"[N]", "7"}}));
}

TEST_F(VariableStoreTest, NotificationWithoutValueReachesListeners) {
    // A missing value passes through as is; only the name gains brackets and upper case.
    store.notifyVariableChanged("PageNumber", std::nullopt);
    EXPECT_EQ(notifications, (std::vector<Notification>{{"[PAGENUMBER]", std::nullopt}}));
}

TEST_F(VariableStoreTest, ListenersMaySubscribeUnsubscribeAndAssignWhileNotified) {
    std::vector<std::string> seen;
    int second = 0;
    const int first = store.subscribe([&](std::string_view name, auto) {
        seen.emplace_back(name);
        if (name == "[A]") {
            store.unsubscribe(second);
            store.subscribe([&](std::string_view later, auto) {
                seen.push_back("late " + std::string(later));
            });
            store.SetVariable("[b]", "from listener");
        }
    });
    second = store.subscribe(
        [&](std::string_view name, auto) { seen.push_back("second " + std::string(name)); });
    store.SetVariable("[a]", "1");
    store.unsubscribe(first);
    store.SetVariable("[c]", "1");
    // The second listener never runs, not even for [A], because the first removes it during that
    // notification. The late listener hears [B], set from inside the first listener, and [C] after
    // the first is gone.
    const std::vector<std::string> expected{"[A]", "[B]", "late [B]", "late [C]"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(store.LookupVariable("b"), "from listener");
}

// A long value is not copied for the listeners: whatever a listener does to the store, it
// and every listener after it still see the value they were told of, whole.
TEST(VariableLongNotificationTest, ALongValueStaysWholeWhateverAListenerChanges) {
    const std::string told(1 << 20, 'v');
    const std::vector<std::pair<std::string, std::function<void(VariableStore&)>>> changes = {
        {"assigns", [](VariableStore& store) { store.SetVariable("[Long]", "short"); }},
        {"moves in",
         [](VariableStore& store) { store.moveIntoVariable("[Long]", std::string(1 << 20, 'w')); }},
        {"deletes", [](VariableStore& store) { store.SetVariable("[Long]", ""); }},
        {"clears", [](VariableStore& store) { store.ClearVariables({}); }},
        {"empties the lists", [](VariableStore& store) { store.clearLists(); }},
        {"types",
         [](VariableStore& store) { store.DefineVariable("[Long]", "Integer", "", false); }},
    };
    for (const auto& [what, change] : changes) {
        VariableStore store;
        std::vector<bool> whole;
        bool changed = false;
        store.subscribe([&](std::string_view name, std::optional<std::string_view> value) {
            // changed keeps the change from running again when it raises notifications of its own.
            if (name != "[LONG]" || changed) return;
            changed = true;
            change(store);
            whole.push_back(value && *value == told);
        });
        store.subscribe([&](std::string_view name, std::optional<std::string_view> value) {
            // This listener records only after the first has, so it checks its value after the
            // store was changed.
            if (name == "[LONG]" && whole.size() == 1) whole.push_back(value && *value == told);
        });
        store.moveIntoVariable("[Long]", std::string(told));
        EXPECT_EQ(whole, (std::vector<bool>{true, true})) << what;
    }
}

using Report = std::tuple<VariableEvent, std::string, std::string, bool, char>;

TEST_F(VariableStoreTest, DebuggerHearsCreationsChangesAndDeletionsOfGlobals) {
    std::vector<Report> reports;
    store.setDebuggerReporter([&](VariableEvent event, std::string_view name,
                                  std::string_view value, bool local, char letter) {
        reports.emplace_back(event, std::string(name), std::string(value), local, letter);
    });
    store.SetVariable("[x]", "1");
    store.SetVariable("[x]", "2");
    store.SetVariable("[x]", "");
    store.DefineVariable("[c]", "Currency", "", false);
    store.SetVariable("[c]", "4");
    // Currency is reported with two decimals, starting at 0.00 when defined. A deletion is
    // reported with empty text, and an untyped variable has the letter U.
    const std::vector<Report> expected{
        {VariableEvent::Created, "x", "1", false, 'U'},
        {VariableEvent::Changed, "x", "2", false, 'U'},
        {VariableEvent::Deleted, "x", "", false, 'U'},
        {VariableEvent::Created, "c", "0.00", false, 'C'},
        {VariableEvent::Changed, "c", "4.00", false, 'C'},
    };
    EXPECT_EQ(reports, expected);
}

} // namespace
} // namespace tomelet::test
