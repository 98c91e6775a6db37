/*
 * Checks how assignments land in a VariableStore: names match without case, nested references pick
 * the target, empty text deletes untyped variables, declared types convert or refuse, and system
 * names go to the system source. Each refusal must keep the old value, set [LastError] and notify
 * only that change. The [LastError] handler must run before the error is stored, and it may call
 * back into the store. Moving a value in, and assigning through a Slot found earlier, must follow
 * the same rules as SetVariable. A store with no system source must still expand.
 */
#include "VariableStoreFixture.h"
#include "engine/LocalVariableScope.h"

#include <gtest/gtest.h>

namespace tomelet::test {
namespace {

// Both assignments reach one line because "[Total]" and "TOTAL" compare equal without case. The
// second only replaces the value, so the stored name keeps the first spelling, without its
// brackets.
TEST_F(VariableStoreTest, NamesCompareWithoutCaseAndKeepTheCreatingCase) {
    store.SetVariable("[Total]", "1");
    store.SetVariable("TOTAL", "2");
    EXPECT_EQ(store.LookupVariable("total"), "2");
    ASSERT_EQ(store.globals().size(), 1u);
    EXPECT_EQ(store.globals().begin()->name, "Total");
}

// The inner [i] expands first, so "[Arr[i]]" names Arr3 and not a variable literally called
// Arr[i].
TEST_F(VariableStoreTest, NestedReferenceNamesTheVariableAssigned) {
    store.SetVariable("i", "3");
    store.SetVariable("[Arr[i]]", "third");
    EXPECT_EQ(store.LookupVariable("Arr3"), "third");
}

TEST_F(VariableStoreTest, EmptyValueDeletesAnUntypedVariableAndCreatesNothing) {
    store.SetVariable("[Count]", "4");
    store.SetVariable("[Count]", "");
    EXPECT_FALSE(exists("Count"));
    // Empty text for a name that does not exist creates no line, so the globals list ends empty.
    store.SetVariable("[Never]", "");
    EXPECT_FALSE(exists("Never"));
    EXPECT_TRUE(store.globals().empty());
}

// A declared Integer is not deleted by empty text: the empty assignment leaves the type's zero,
// "0".
TEST_F(VariableStoreTest, EmptyValueOfAnIntegerVariableIsZero) {
    ASSERT_TRUE(store.DefineVariable("[Count]", "Integer", "", false));
    store.SetVariable("[Count]", "12");
    store.SetVariable("[Count]", "");
    EXPECT_EQ(store.LookupVariable("Count"), "0");
}

struct TypedCase {
    std::string type;
    std::string format;
    std::string value;
    std::string stored;
};

class VariableTypedAssignmentTest : public VariableStoreTest,
                                    public ::testing::WithParamInterface<TypedCase> {};

TEST_P(VariableTypedAssignmentTest, StoresTheConvertedText) {
    const TypedCase& typed = GetParam();
    ASSERT_TRUE(store.DefineVariable("[v]", typed.type, typed.format, false));
    store.SetVariable("[v]", typed.value);
    EXPECT_EQ(store.LookupVariable("v"), typed.stored);
    // A text that converts sets no error, even when it is not the type's own writing, such as
    // "007".
    EXPECT_EQ(lastError(), "");
}

// "007" loses its leading zeros. "$12.5" and "1,5" both give two decimals, so the comma in "1,5"
// is read as the decimal point. "$1,234.50" gives "0.00" with no error. Decimal takes its digit
// count from the format and uses two without one. "Yes+Beep" counts as True. String keeps brackets
// unexpanded.
INSTANTIATE_TEST_SUITE_P(
    Conversions, VariableTypedAssignmentTest,
    ::testing::Values(
        TypedCase{"Integer", "", "007", "7"}, TypedCase{"Integer", "", "-12", "-12"},
        TypedCase{"Currency", "", "$1,234.50", "0.00"}, TypedCase{"Currency", "", "$12.5", "12.50"},
        TypedCase{"Currency", "", "1,5", "1.50"}, TypedCase{"Currency", "", "", "0.00"},
        TypedCase{"Decimal", "3", "2.5", "2.500"}, TypedCase{"Decimal", "", "2.5", "2.50"},
        TypedCase{"Boolean", "", "yes", "True"}, TypedCase{"Boolean", "", "Yes+Beep", "True"},
        TypedCase{"Boolean", "", "UNCHECKED", "False"}, TypedCase{"Boolean", "", "", "False"},
        TypedCase{"String", "", "[not expanded]", "[not expanded]"},
        TypedCase{"Date", "yyyy-mm-dd", "2024/1/2", "2024-01-02"},
        TypedCase{"Date", "dd.mm.yyyy", "3-4-2024", "03.04.2024"}));

struct RefusedCase {
    std::string type;
    std::string format;
    std::string value;
    std::string error;
};

class VariableRefusedAssignmentTest : public VariableStoreTest,
                                      public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(VariableRefusedAssignmentTest, KeepsTheOldValueAndReportsWithoutNotifying) {
    const RefusedCase& refused = GetParam();
    ASSERT_TRUE(store.DefineVariable("[v]", refused.type, refused.format, false));
    const std::string before = store.LookupVariable("v");
    notifications.clear();
    store.SetVariable("[v]", refused.value);
    EXPECT_EQ(store.LookupVariable("v"), before);
    EXPECT_EQ(lastError(), refused.error);
    // The only notification is the [LastError] change; listeners hear nothing about the refused
    // variable.
    EXPECT_EQ(notifications, (std::vector<Notification>{{"[LASTERROR]", refused.error}}));
}

// "99999999999" is refused just as a fraction is, so integers of that size do not fit the Integer
// type.
INSTANTIATE_TEST_SUITE_P(
    Errors, VariableRefusedAssignmentTest,
    ::testing::Values(
        RefusedCase{"Integer", "", "1.5", "\"1.5\" is not a valid integer value."},
        RefusedCase{"Integer", "", "99999999999", "\"99999999999\" is not a valid integer value."},
        RefusedCase{"Boolean", "", "maybe", "\"maybe\" is not a valid boolean value."},
        RefusedCase{"Date", "yyyy-mm-dd", "someday", "\"someday\" is not a valid date value."}));

// The fixture's system source holds PageTitle as read-only with the value "Start". The refusal
// stores no global under that name, and no notification names it.
TEST_F(VariableStoreTest, ReadOnlySystemVariableRefusesWithMessageAndNoNotification) {
    store.SetVariable("[PageTitle]", "Other");
    EXPECT_EQ(lastError(), "Cannot modify value of read-only global variable [PageTitle].");
    EXPECT_EQ(store.LookupVariable("PageTitle"), "Start");
    EXPECT_FALSE(exists("PageTitle"));
    for (const Notification& notification : notifications) {
        EXPECT_NE(notification.first, "[PAGETITLE]");
    }
}

// A writable system name is passed to the system source with the spelling it was given and is
// never stored as a global. Lookups read it back from that source, and listeners still hear
// "[WINDOWWIDTH]".
TEST_F(VariableStoreTest, WritableSystemVariableActsAndIsNeverStored) {
    store.SetVariable("[windowwidth]", "640");
    EXPECT_EQ(system.writes,
              (std::vector<std::pair<std::string, std::string>>{{"windowwidth", "640"}}));
    EXPECT_FALSE(exists("WindowWidth"));
    EXPECT_EQ(store.LookupVariable("WindowWidth"), "640");
    EXPECT_EQ(notifications, (std::vector<Notification>{{"[WINDOWWIDTH]", "640"}}));
}

TEST_F(VariableStoreTest, LastErrorHandlerSeesEveryNonEmptyErrorBeforeItIsStored) {
    std::vector<std::string> shown;
    store.setLastErrorHandler([&](std::string_view text) {
        shown.emplace_back(text);
        // What a dialog's message loop may do meanwhile.
        store.SetVariable("[during]", store.LookupVariable("LastError") + "!");
    });
    // Inside the handler, [LastError] still holds its previous text, which is empty here, so
    // "during" becomes "!" on both calls.
    store.SetLastError("first");
    // Empty text clears [LastError] without reaching the handler.
    store.SetLastError("");
    // Assigning [lasterror] directly takes the same path as SetLastError, so the handler sees
    // "second".
    store.SetVariable("[lasterror]", "second");
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(lastError(), "second");
    EXPECT_EQ(store.LookupVariable("during"), "!");
}

// What a store shows after one assignment: the target's value, [LastError], the listeners'
// and the system's view.
struct AssignmentOutcome {
    std::string value;
    std::string lastError;
    std::vector<Notification> notifications;
    std::vector<std::pair<std::string, std::string>> systemWrites;

    bool operator==(const AssignmentOutcome&) const = default;
};

// Each call builds a fresh store and system source, so the copied and moved runs start from the
// same state. That state is an untyped [Text] holding "old" and an Integer [Count] defined before
// the listener subscribes, so setup changes are not recorded. A no-op handler lets errors be
// stored without side effects.
AssignmentOutcome assignOnce(std::string_view reference, std::string value, bool moving) {
    FakeSystemVariables system;
    VariableStore store;
    store.setSystemVariables(&system);
    store.setLastErrorHandler([](std::string_view) {});
    store.SetVariable("[Text]", "old");
    EXPECT_TRUE(store.DefineVariable("[Count]", "Integer", "", false));
    AssignmentOutcome outcome;
    store.subscribe([&](std::string_view name, std::optional<std::string_view> changed) {
        outcome.notifications.emplace_back(
            std::string(name), changed ? std::optional<std::string>(*changed) : std::nullopt);
    });
    if (moving)
        store.moveIntoVariable(reference, std::move(value));
    else
        store.SetVariable(reference, value);
    // Reading back through ExpandVariables lets system names answer through the system source, as
    // a lookup of the stored lines would not.
    outcome.value = store.ExpandVariables(reference);
    outcome.lastError = store.LookupVariable("LastError");
    outcome.systemWrites = system.writes;
    return outcome;
}

// Moving a value in stores what copying it stores, whatever the target: typed variables still
// convert or refuse, read-only ones still refuse.
TEST(VariableMoveTest, AValueMovedInIsStoredAsACopiedOneIs) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[Fresh]", "new"},
        {"[Fresh]", ""},
        {"[Text]", "changed"},
        {"[Text]", "old"},
        {"[Text]", ""},
        {"[Count]", "007"},
        {"[Count]", "nonsense"},
        {"[WindowWidth]", "640"},
        {"[PageTitle]", "Other"},
        {"[LastError]", "failed"},
        {"[Fresh]", std::string(100'000, 'x')},
    };
    for (const auto& [reference, value] : cases) {
        const AssignmentOutcome copied = assignOnce(reference, value, false);
        // Outcome equality compares the value, [LastError], notifications and system writes, so
        // the moved run must match the copied run in all four.
        EXPECT_TRUE(assignOnce(reference, value, true) == copied)
            << reference << " = " << value.substr(0, 20);
        EXPECT_FALSE(copied.notifications.empty() && copied.lastError.empty() && value != "old")
            << reference << ": the case assigns nothing";
    }
}

// The stored value must be the moved string's own buffer, checked by data pointer both when a line
// is created and when it is replaced.
TEST_F(VariableStoreTest, AValueMovedInKeepsItsStorage) {
    std::string large(1 << 20, 'x');
    const char* storage = large.data();
    store.moveIntoVariable("[Large]", std::move(large));
    ASSERT_TRUE(exists("Large"));
    EXPECT_EQ(store.globals().find("Large")->value().data(), storage);
    std::string replacement(1 << 20, 'y');
    storage = replacement.data();
    store.moveIntoVariable("[Large]", std::move(replacement));
    EXPECT_EQ(store.globals().find("Large")->value().data(), storage);
}

// A slot is found once and assigned later, as SetVar does: each rule of SetVariable holds
// through it.
TEST_F(VariableStoreTest, SlotAssignsToTheLocalItFoundWithTheLocalsType) {
    // The global Count must keep "global" through every assignment made to the local of the same
    // name.
    store.SetVariable("Count", "global");
    LocalVariableScope scope(store);
    ASSERT_TRUE(store.DefineVariable("[count]", "Integer", "", true));
    // findSlot matches without case, prefers the local over the global, and carries the local's
    // Integer type.
    const VariableStore::Slot slot = store.findSlot("[COUNT]");
    EXPECT_TRUE(slot.local);
    EXPECT_EQ(slot.type(), VariableType::Integer);
    store.assignSlot(slot, "7");
    EXPECT_EQ(store.LookupVariable("count"), "7");
    EXPECT_EQ(store.globals().find("count")->value(), "global");
    notifications.clear();
    // Going through a fresh slot, the refusal keeps "7" and reports the usual integer error.
    store.assignSlot(store.findSlot("count"), "seven");
    EXPECT_EQ(store.LookupVariable("count"), "7");
    EXPECT_EQ(lastError(), "\"seven\" is not a valid integer value.");
    // Empty text on the typed local gives "0" and keeps its line, so locals still hold exactly
    // one.
    store.assignSlot(store.findSlot("count"), "");
    EXPECT_EQ(store.LookupVariable("count"), "0");
    EXPECT_EQ(store.locals()->size(), 1u);
}

TEST_F(VariableStoreTest, SlotOfAGlobalDeletesOnEmptyAndNotifiesOnlyChanges) {
    store.SetVariable("Total", "1");
    const VariableStore::Slot slot = store.findSlot("total");
    EXPECT_FALSE(slot.local);
    EXPECT_EQ(slot.type(), VariableType::Undefined);
    notifications.clear();
    // Assigning the value already held sends no notification.
    store.assignSlot(slot, "1");
    EXPECT_TRUE(notifications.empty());
    store.assignSlot(store.findSlot("total"), "2");
    // Empty text deletes the untyped global, and listeners get an empty string rather than
    // nullopt.
    store.assignSlot(store.findSlot("total"), "");
    EXPECT_FALSE(exists("Total"));
    EXPECT_EQ(notifications,
              (std::vector<Notification>{{"[TOTAL]", "2"}, {"[TOTAL]", std::string()}}));
}

TEST_F(VariableStoreTest, SlotWithoutALineCreatesOrReachesTheSystemVariable) {
    const VariableStore::Slot missing = store.findSlot("[Fresh]");
    EXPECT_EQ(missing.line, nullptr);
    EXPECT_EQ(missing.type(), VariableType::Undefined);
    // A slot with no line creates the global when it is assigned.
    store.assignSlot(missing, "new");
    EXPECT_EQ(store.globals().find("fresh")->value(), "new");

    // The message keeps the reference's spelling as it was given, in lowercase here.
    store.assignSlot(store.findSlot("[pagetitle]"), "Other");
    EXPECT_EQ(lastError(), "Cannot modify value of read-only global variable [pagetitle].");
    EXPECT_FALSE(exists("PageTitle"));
    store.assignSlot(store.findSlot("[WindowWidth]"), "640");
    EXPECT_EQ(system.windowWidth, "640");
    EXPECT_FALSE(exists("WindowWidth"));

    // An empty reference gives a slot with an empty name, and assigning through it stores nothing.
    const VariableStore::Slot empty = store.findSlot("[]");
    EXPECT_TRUE(empty.name.empty());
    const std::size_t count = store.globals().size();
    store.assignSlot(empty, "ignored");
    EXPECT_EQ(store.globals().size(), count);
}

// The error dialog may run scripts that remove the very line the slot found.
TEST_F(VariableStoreTest, SlotOfLastErrorIsFoundAgainAfterTheHandler) {
    store.SetLastError("old");
    store.setLastErrorHandler([&](std::string_view) {
        store.SetVariable("[LastError]", "");
        store.SetVariable("[during]", "ran");
    });
    // The handler's empty assignment deletes the [LastError] line the slot had found. The new
    // error is still stored, so that line is looked up again after the handler returns.
    store.assignSlot(store.findSlot("[lasterror]"), "new");
    EXPECT_EQ(lastError(), "new");
    EXPECT_EQ(store.LookupVariable("during"), "ran");
}

// With no system source set, [PageTitle] is an ordinary writable global, while [#33] still expands
// as a character escape.
TEST_F(VariableStoreTest, SystemSourceMayBeAbsent) {
    VariableStore bare;
    bare.SetVariable("[PageTitle]", "mine");
    EXPECT_EQ(bare.ExpandVariables("[PageTitle][#33]"), "mine!");
}

} // namespace
} // namespace tomelet::test
