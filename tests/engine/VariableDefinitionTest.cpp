/*
 * Checks DefineVariable. Each type name, trimmed and matched without case, gives a new variable
 * its type's default text and type code. Unknown type names, system variables and [LastError] are
 * refused, with a message in [LastError]. Defining again with the same type and format changes
 * nothing and returns false. A different type or format converts the current value silently,
 * falling back to the new type's default when it does not convert. GetVariableType answers
 * Undefined for anything without a declared type.
 */
#include "VariableStoreFixture.h"

#include <gtest/gtest.h>

namespace tomelet::test {
namespace {

struct DefaultCase {
    std::string type;
    std::string format;
    std::string value;
    VariableType code;
};

class VariableDefaultTest : public VariableStoreTest,
                            public ::testing::WithParamInterface<DefaultCase> {};

// A new variable sends one notification carrying its default, and its type is read back through an
// upper-case reference.
TEST_P(VariableDefaultTest, NewTypedVariableTakesTheDefaultOfItsType) {
    const DefaultCase& definition = GetParam();
    EXPECT_TRUE(store.DefineVariable("[v]", definition.type, definition.format, false));
    ASSERT_TRUE(exists("v"));
    EXPECT_EQ(store.LookupVariable("v"), definition.value);
    EXPECT_EQ(store.GetVariableType("[V]"), definition.code);
    EXPECT_EQ(notifications, (std::vector<Notification>{{"[V]", definition.value}}));
}

// " integer " shows that type names are trimmed and matched without case. A Decimal format gives
// the digit count, so "4" gives four zeros and "0" none. Date defaults to empty text.
INSTANTIATE_TEST_SUITE_P(
    Types, VariableDefaultTest,
    ::testing::Values(DefaultCase{"String", "", "", VariableType::String},
                      DefaultCase{" integer ", "", "0", VariableType::Integer},
                      DefaultCase{"CURRENCY", "", "0.00", VariableType::Currency},
                      DefaultCase{"Decimal", "", "0.00", VariableType::Decimal},
                      DefaultCase{"Decimal", "4", "0.0000", VariableType::Decimal},
                      DefaultCase{"Decimal", "0", "0", VariableType::Decimal},
                      DefaultCase{"Boolean", "", "False", VariableType::Boolean},
                      DefaultCase{"Date", "Default", "", VariableType::Date}));

TEST_F(VariableStoreTest, UnknownTypeNameIsRefused) {
    EXPECT_FALSE(store.DefineVariable("[v]", "Float", "", false));
    EXPECT_EQ(lastError(), "\"Float\" is not a valid variable type.");
    EXPECT_FALSE(exists("v"));
}

// Undefined is accepted only when the last argument asks for a local; as a global it is refused
// and creates nothing.
TEST_F(VariableStoreTest, UndefinedTypeCreatesOnlyLocals) {
    EXPECT_FALSE(store.DefineVariable("[v]", "Undefined", "", false));
    EXPECT_FALSE(exists("v"));
    EXPECT_TRUE(store.DefineVariable("[v]", "Undefined", "", true));
    ASSERT_NE(store.locals(), nullptr);
    EXPECT_NE(store.locals()->find("v"), nullptr);
}

// A local defined again and again is no system variable each time; a system variable's name is
// refused whatever was defined before it, and other system variables answer for themselves.
TEST_F(VariableStoreTest, ASystemVariableCannotBeDefinedBeforeOrAfterOtherNames) {
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(store.DefineVariable("[x]", "Undefined", "", true)) << round;
        store.clearLists();
        EXPECT_FALSE(store.DefineVariable("[windowwidth]", "Integer", "", true)) << round;
        EXPECT_EQ(lastError(), "Cannot change the type of global variable \"[windowwidth]\".");
        // Clearing [LastError] between rounds means the second round's check cannot pass on the
        // first round's leftover message.
        store.SetVariable("[LastError]", "");
    }
    EXPECT_TRUE(store.DefineVariable("[x]", "Integer", "", false));
    store.clearLists();
    // Another source that holds the name the last one did not.
    struct XIsSystem : FakeSystemVariables {
        Access access(std::string_view name) const override {
            return equalsIgnoreCase(name, "x") ? Access::ReadOnly : Access::None;
        }
    } xIsSystem;
    // With this source, the name of an earlier typed global now belongs to the system, so defining
    // it is refused and leaves no x behind.
    store.setSystemVariables(&xIsSystem);
    EXPECT_FALSE(store.DefineVariable("[x]", "Integer", "", false));
    EXPECT_FALSE(exists("x"));
}

// "integer" matches "Integer" without case, so nothing changes: the return is false, and the value
// and listeners are untouched.
TEST_F(VariableStoreTest, SameTypeAndFormatAgainChangesNothing) {
    ASSERT_TRUE(store.DefineVariable("[n]", "Integer", "", false));
    store.SetVariable("[n]", "5");
    notifications.clear();
    EXPECT_FALSE(store.DefineVariable("[n]", "integer", "", false));
    EXPECT_EQ(store.LookupVariable("n"), "5");
    EXPECT_TRUE(notifications.empty());
}

struct ChangeCase {
    std::string oldType;
    std::string oldFormat;
    std::string value;
    std::string newType;
    std::string newFormat;
    std::string converted;
};

class VariableTypeChangeTest : public VariableStoreTest,
                               public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(VariableTypeChangeTest, ConvertsWithoutReportingAndFallsBackToTheDefault) {
    const ChangeCase& change = GetParam();
    if (change.oldType.empty()) {
        store.SetVariable("[v]", change.value);
    } else {
        ASSERT_TRUE(store.DefineVariable("[v]", change.oldType, change.oldFormat, false));
        store.SetVariable("[v]", change.value);
    }
    notifications.clear();
    EXPECT_TRUE(store.DefineVariable("[v]", change.newType, change.newFormat, false));
    EXPECT_EQ(store.LookupVariable("v"), change.converted);
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(notifications, (std::vector<Notification>{{"[V]", change.converted}}));
}

// An untyped "12" becomes Currency "12.00". "abc" falls back to Integer's "0". "yes" becomes True.
// Narrowing a Decimal to one digit keeps "2.5". A Date is rewritten from the old format to the new
// one, 2024-03-04 becoming 04.03.2024.
INSTANTIATE_TEST_SUITE_P(Changes, VariableTypeChangeTest,
                         ::testing::Values(ChangeCase{"", "", "12", "Currency", "", "12.00"},
                                           ChangeCase{"String", "", "abc", "Integer", "", "0"},
                                           ChangeCase{"String", "", "yes", "Boolean", "", "True"},
                                           ChangeCase{"Decimal", "2", "2.5", "Decimal", "1", "2.5"},
                                           ChangeCase{"Currency", "", "3.25", "String", "", "3.25"},
                                           ChangeCase{"Date", "yyyy-mm-dd", "2024-03-04", "Date",
                                                      "dd.mm.yyyy", "04.03.2024"}));

// Undefined removes a global's type, after which empty text deletes it as it would any untyped
// variable.
TEST_F(VariableStoreTest, UndefinedTypeMakesAGlobalUntypedAgain) {
    ASSERT_TRUE(store.DefineVariable("[v]", "Integer", "", false));
    EXPECT_TRUE(store.DefineVariable("[v]", "Undefined", "", false));
    EXPECT_EQ(store.GetVariableType("[v]"), VariableType::Undefined);
    store.SetVariable("[v]", "");
    EXPECT_FALSE(exists("v"));
}

// The message quotes the reference as it was given, brackets included.
TEST_F(VariableStoreTest, SystemVariablesAndLastErrorCannotBeTyped) {
    EXPECT_FALSE(store.DefineVariable("[PageTitle]", "String", "", true));
    EXPECT_EQ(lastError(), "Cannot change the type of global variable \"[PageTitle]\".");
    // Even once it exists: a typed [LastError] could refuse the very errors it reports.
    EXPECT_FALSE(store.DefineVariable("[LastError]", "Integer", "", false));
    EXPECT_EQ(lastError(), "Cannot change the type of global variable \"[LastError]\".");
    EXPECT_EQ(store.GetVariableType("[LastError]"), VariableType::Undefined);
}

TEST_F(VariableStoreTest, TypeIsUndefinedForUntypedAndMissingVariables) {
    store.SetVariable("[plain]", "1");
    EXPECT_EQ(store.GetVariableType("[plain]"), VariableType::Undefined);
    EXPECT_EQ(store.GetVariableType("[missing]"), VariableType::Undefined);
    // An empty reference also answers Undefined.
    EXPECT_EQ(store.GetVariableType(""), VariableType::Undefined);
}

} // namespace
} // namespace tomelet::test
