/*
 * Checks that publication edit masks are turned into the toolkit's mask syntax, or refused, and
 * that the positions of literal characters in the shown text are recorded. A table of cases drives
 * the first test, and the second traces the literal flags of one mask.
 */
#include "objects/inputs/EditMask.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

struct MaskCase {
    const char* publication;
    const char* toolkit; // nullptr: the mask does not read
    bool keepsLiterals;
};

TEST(EditMaskTest, PublicationMasksBecomeTheToolkitsOrDoNotRead) {
    const MaskCase cases[] = {
        {"!99/99/0000;1;_", "00/00/9999;_", true},
        {"000-aaa;0;*", "999-nnn;*", false},
        {"LlAaCc#", "AaNnXx#;_", true},
        {">LL<ll<>cc", ">AA<aa!xx;_", true},
        {"\\0\\A:9", "\\0\\A:0;_", true},
        {"(999) 000;1; ", "(000) 999; ", true},
        {"0;", "9;_", true},
        {"", "", true},
        {"\\", nullptr, false},
        {"00\\", nullptr, false},
        {"00;2;_", nullptr, false},
        {"00;1;__", nullptr, false},
        {"00;1;_;x", nullptr, false},
    };
    for (const MaskCase& test : cases) {
        SCOPED_TRACE(test.publication);
        const std::optional<EditMask> mask = parseEditMask(test.publication);
        // A null toolkit mask means that parsing must give no mask at all.
        if (!test.toolkit) {
            EXPECT_FALSE(mask.has_value());
            continue;
        }
        ASSERT_TRUE(mask.has_value());
        EXPECT_EQ(mask->toolkitMask, test.toolkit);
        // An empty toolkit mask skips the keepsLiterals check, so the flag of the empty case is
        // not tested.
        if (*test.toolkit) {
            EXPECT_EQ(mask->keepsLiterals, test.keepsLiterals);
        }
    }
}

TEST(EditMaskTest, LiteralPositionsFollowTheShownText) {
    const std::optional<EditMask> mask = parseEditMask("99/\\99;0");
    ASSERT_TRUE(mask.has_value());
    // The C string is 99/\99, which shows five characters: two digits, the slash, the escaped 9
    // and a last digit. The slash and the escaped 9 are the two literals.
    EXPECT_EQ(mask->literalPositions, (std::vector<bool>{false, false, true, true, false}));
}

} // namespace
} // namespace tomelet
