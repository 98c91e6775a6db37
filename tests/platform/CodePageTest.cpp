/*
 * Checks the CodePage tables for windows-1252 and latin1: conversion of single bytes to and from
 * UTF-8, and upper and lower case per byte and per string. The free functions and functors that
 * compare, hash, order and search names without case follow whichever code page is current, and
 * that setting is global state. CurrentCodePageTest switches it and afterwards restores
 * windows-1252, the code page the other tests expect. UTF-8 input that cannot be converted becomes
 * '?' instead of failing.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tomelet {
namespace {

std::string byteString(unsigned value) {
    return std::string(1, static_cast<char>(value));
}

TEST(CodePageTest, EveryWindows1252ByteSurvivesTheRoundTripThroughUtf8) {
    const CodePage& codePage = CodePage::windows1252();
    // Covers all 256 values, including those windows-1252 leaves undefined. These map to the
    // matching C1 control and back, as 0x81 does below.
    for (unsigned value = 0; value < 256; ++value) {
        const std::string byte = byteString(value);
        EXPECT_EQ(codePage.fromUtf8(codePage.toUtf8(byte)), byte) << "byte " << value;
    }
}

TEST(CodePageTest, EveryLatin1ByteSurvivesTheRoundTripThroughUtf8) {
    const CodePage& codePage = CodePage::latin1();
    for (unsigned value = 0; value < 256; ++value) {
        const std::string byte = byteString(value);
        EXPECT_EQ(codePage.fromUtf8(codePage.toUtf8(byte)), byte) << "byte " << value;
    }
}

struct ByteToUtf8Case {
    unsigned byte;
    const char* utf8;
};

TEST(CodePageTest, Windows1252BytesBecomeTheirCharacters) {
    const ByteToUtf8Case cases[] = {
        {0x41, "A"},      {0x80, "\u20AC"}, {0x81, "\u0081"}, {0x8A, "\u0160"},
        {0x8D, "\u008D"}, {0x8F, "\u008F"}, {0x90, "\u0090"}, {0x92, "\u2019"},
        {0x99, "\u2122"}, {0x9D, "\u009D"}, {0x9F, "\u0178"}, {0xA0, "\u00A0"},
        {0xB6, "\u00B6"}, {0xE9, "\u00E9"}, {0xFF, "\u00FF"}, {0x00, "\0"},
    };
    for (const ByteToUtf8Case& c : cases) {
        // A zero byte needs its own expected string, because one built from the const char* "\0"
        // would be empty.
        const std::string expected = c.byte == 0 ? std::string(1, '\0') : std::string(c.utf8);
        EXPECT_EQ(CodePage::windows1252().toUtf8(byteString(c.byte)), expected) << c.byte;
    }
}

TEST(CodePageTest, Latin1BytesAreTheirOwnCodePoints) {
    EXPECT_EQ(CodePage::latin1().toUtf8("\x80\xE9"), "\u0080\u00E9");
    // The euro sign has no latin1 byte, so it becomes '?'.
    EXPECT_EQ(CodePage::latin1().fromUtf8("\u20AC"), "?");
}

struct Utf8ToBytesCase {
    const char* name;
    std::string utf8;
    std::string bytes;
};

TEST(CodePageTest, Utf8BecomesWindows1252WithQuestionMarksForWhatItLacks) {
    // Each case shows how many question marks bad input costs. An overlong pair gives one per
    // byte, while a truncated sequence, a surrogate or a four-byte character gives a single one.
    const Utf8ToBytesCase cases[] = {
        {"ascii", "Page 1", "Page 1"},
        {"euro and quotes", "\u20AC \u201Cx\u201D", "\x80 \x93x\x94"},
        {"greek omega", "\u03A9", "?"},
        {"chinese", "a\u6F22b", "a?b"},
        {"four-byte emoji is one character", "\U0001F600", "?"},
        {"lone continuation byte", "a\x80z", "a?z"},
        {"truncated sequence at the end", "a\xC3", "a?"},
        {"truncated sequence before ascii",
         "\xE2\x82"
         "A",
         "?A"},
        {"overlong encoding", "\xC0\xAF", "??"},
        {"surrogate", "\xED\xA0\x80", "?"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "?"},
        {"C1 control kept for the undefined byte", "\u0081", "\x81"},
        {"C1 control that 1252 lacks", "\u0080", "?"},
    };
    for (const Utf8ToBytesCase& c : cases)
        EXPECT_EQ(CodePage::windows1252().fromUtf8(c.utf8), c.bytes) << c.name;
}

// The Windows-1252 case pairs, written out independently of how the code page derives them.
unsigned expectedUpper1252(unsigned byte) {
    // Lower-case letters sit 0x20 above their capitals in ASCII and across 0xE0..0xFE, except
    // 0xF7, which is a sign. The switch adds the pairs outside those ranges, with the capital of
    // 0xFF at 0x9F.
    if (byte >= 'a' && byte <= 'z') return byte - 0x20;
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) return byte - 0x20;
    switch (byte) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        return byte;
    }
}

unsigned expectedLower1252(unsigned byte) {
    if (byte >= 'A' && byte <= 'Z') return byte + 0x20;
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) return byte + 0x20;
    switch (byte) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return byte;
    }
}

TEST(CodePageTest, Windows1252CaseMappingOfEveryByte) {
    const CodePage& codePage = CodePage::windows1252();
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        EXPECT_EQ(static_cast<unsigned char>(codePage.upper(c)), expectedUpper1252(byte)) << byte;
        EXPECT_EQ(static_cast<unsigned char>(codePage.lower(c)), expectedLower1252(byte)) << byte;
    }
}

TEST(CodePageTest, Latin1HasNoUpperCaseForYWithDiaeresis) {
    // In latin1, 0xFF has no capital and 0x9F is not a letter, so both stay as they are, while
    // 0xE9 and 0xC9 form a pair. 0xDF also stays because it has no upper form.
    EXPECT_EQ(CodePage::latin1().upper("\xFF\xE9\xDF"), "\xFF\xC9\xDF");
    EXPECT_EQ(CodePage::latin1().lower("\x9F\xC9"), "\x9F\xE9");
}

TEST(CodePageTest, StringCaseMappingKeepsLengthAndLettersWithoutAnUpperForm) {
    // The free functions use the current code page, which is windows-1252 by default. 0xDF and
    // 0xB5 stay as they are, 0x9C becomes 0x8C, and each string keeps its length.
    EXPECT_EQ(upper("Stra\xDF"
                    "e \xB5m \x9Cuvre"),
              "STRA\xDF"
              "E \xB5M \x8CUVRE");
    EXPECT_EQ(lower("\xC9"
                    "COLE \x8A"),
              "\xE9"
              "cole \x9A");
}

struct CompareCase {
    std::string first;
    std::string second;
    int sign;
};

TEST(CodePageTest, CaseInsensitiveComparison) {
    const CompareCase cases[] = {
        {"Pictures", "PICTURES", 0},
        {"\xE9"
         "cole",
         "\xC9"
         "COLE",
         0},
        {"\xFF", "\x9F", 0},
        {"Stra\xDF"
         "e",
         "STRASSE", 1},
        {"a", "B", -1},
        {"B", "a", 1},
        {"abc", "ABCD", -1},
        {"", "", 0},
        {"", "a", -1},
        // Bytes above 0x7F order after ASCII, as unsigned values.
        {"z", "\xE9", -1},
        {std::string("a\0b", 3), std::string("A\0B", 3), 0},
    };
    for (const CompareCase& c : cases) {
        const int result = compareIgnoreCase(c.first, c.second);
        // The result is reduced to its sign because the cases give only a sign. "Stra\xDFe"
        // against "STRASSE" first differs at index 4, where 0xDF is above 'S' as an unsigned
        // value, giving 1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.first << " / " << c.second;
        EXPECT_EQ(equalsIgnoreCase(c.first, c.second), c.sign == 0) << c.first << " / " << c.second;
    }
}

TEST(CodePageTest, UnorderedMapKeyedByNamesIgnoresCase) {
    // Both the hash and the equality ignore case, so "BUTTON1" lands on the Button1 entry and
    // overwrites it, leaving two entries with the value 3. Finding by a string_view compiles only
    // because both functors allow heterogeneous lookup.
    std::unordered_map<std::string, int, CaseInsensitiveHash, CaseInsensitiveEqual> objects;
    objects["Button1"] = 1;
    objects["\xC9t\xE9"] = 2;
    objects["BUTTON1"] = 3;
    EXPECT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects.at("button1"), 3);
    EXPECT_EQ(objects.find(std::string_view("\xE9T\xC9"))->second, 2);
    EXPECT_EQ(objects.count("Button2"), 0u);
}

TEST(CodePageTest, OrderedSetOfNamesIgnoresCase) {
    // ALPHA counts as equal to Alpha here, so the set keeps the one inserted first. "\xE9t\xE9"
    // sorts last because its capital, 0xC9, is above 'Z'.
    std::set<std::string, CaseInsensitiveLess> names{"beta", "Alpha", "ALPHA", "\xE9t\xE9", "Zulu"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"Alpha", "beta", "Zulu", "\xE9t\xE9"}));
    EXPECT_EQ(names.count(std::string_view("\xC9T\xC9")), 1u);
}

// Names that differ only in case, with letters from every part of the byte range, and names
// that must stay apart although their bytes are close.
TEST(CodePageTest, CaseInsensitiveHashAndEqualAgreeForNamesWithHighBytes) {
    const CaseInsensitiveHash hash;
    const CaseInsensitiveEqual equal;
    // These pairs differ only in case and draw on ASCII, the 0xC0..0xFE letters, the 0x8A..0x9E
    // pairs, 0xFF and an embedded zero byte. Each pair must compare equal and hash alike.
    const std::pair<std::string, std::string> same[] = {
        {"Total", "tOTAL"},
        {"\xE9t\xE9", "\xC9T\xC9"},
        {"\x9A\x9C\x9E", "\x8A\x8C\x8E"},
        {"\xFF", "\x9F"},
        {"a\xF0z\xFE", "A\xD0Z\xDE"},
        {std::string("x\0y", 3), std::string("X\0Y", 3)},
        {"", ""},
    };
    for (const auto& [first, second] : same) {
        EXPECT_TRUE(equal(first, second)) << first << " / " << second;
        EXPECT_EQ(hash(first), hash(second)) << first << " / " << second;
    }
    // "a" against "a " and "a\0" against "a" show that length counts. [ and { and @ and ` sit 0x20
    // apart yet are not letters.
    const std::pair<std::string, std::string> different[] = {
        // 0xDF and 0xB5 have no other case in the code page; 0xF7 and 0xD7 are signs.
        {"\xDF", "SS"},      {"\xB5", "\xCC"}, {"\xF7", "\xD7"}, {"a", "a "},
        {"\xE9", "E"},       {"[", "{"},       {"@", "`"},       {std::string("a\0", 2), "a"},
        {"Total1", "Total"},
    };
    for (const auto& [first, second] : different)
        EXPECT_FALSE(equal(first, second)) << first << " / " << second;
}

// Every pair of bytes: equal exactly when their upper cases are, and hashed alike then.
TEST(CodePageTest, CaseInsensitiveHashAndEqualFollowTheUpperCaseOfEveryByte) {
    const CaseInsensitiveHash hash;
    const CaseInsensitiveEqual equal;
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 256; ++second) {
            // Prefixing v and V also checks ASCII folding in every one of the 65536 pairs. The
            // hashes need to agree only when the two bytes fold together.
            const std::string a = "v" + byteString(first);
            const std::string b = "V" + byteString(second);
            const bool same = upper(static_cast<char>(first)) == upper(static_cast<char>(second));
            EXPECT_EQ(equal(a, b), same) << first << " / " << second;
            if (same) {
                EXPECT_EQ(hash(a), hash(b)) << first << " / " << second;
            }
        }
    }
}

TEST(CodePageTest, ContainsIgnoreCaseFindsWordsWithHighBytesAnywhere) {
    // An empty needle is found anywhere, even in an empty string, and 0xDF does not expand to SS.
    EXPECT_TRUE(containsIgnoreCase("Wait,Loop", "loop"));
    EXPECT_TRUE(containsIgnoreCase("caf\xE9-OPTION", "\xC9-opt"));
    EXPECT_TRUE(containsIgnoreCase("anything", ""));
    EXPECT_TRUE(containsIgnoreCase("", ""));
    EXPECT_FALSE(containsIgnoreCase("", "a"));
    EXPECT_FALSE(containsIgnoreCase("Wai", "wait"));
    EXPECT_FALSE(containsIgnoreCase("Stra\xDF"
                                    "e",
                                    "STRASSE"));
}

class CurrentCodePageTest : public ::testing::Test {
protected:
    // setCurrent changes global state, so each test in this fixture puts windows-1252 back.
    void TearDown() override { CodePage::setCurrent(CodePage::windows1252()); }
};

TEST_F(CurrentCodePageTest, FreeFunctionsFollowTheCurrentCodePage) {
    EXPECT_EQ(CodePage::current().name(), "windows-1252");
    EXPECT_EQ(toUtf8("\x80"), "\u20AC");
    EXPECT_EQ(upper('\xFF'), '\x9F');
    // Under latin1, 0x80 maps to U+0080 and 0xFF has no capital. The 0xFF and 0x9F pair that
    // windows-1252 joined therefore falls apart in every function and functor, while 0xE9 and 0xC9
    // still match.
    CodePage::setCurrent(CodePage::latin1());
    EXPECT_EQ(toUtf8("\x80"), "\u0080");
    EXPECT_EQ(fromUtf8("\u20AC"), "?");
    EXPECT_EQ(upper('\xFF'), '\xFF');
    EXPECT_FALSE(equalsIgnoreCase("\xFF", "\x9F"));
    EXPECT_FALSE(CaseInsensitiveEqual()("\xFF", "\x9F"));
    EXPECT_TRUE(CaseInsensitiveEqual()("\xFF\xE9", "\xFF\xC9"));
    EXPECT_EQ(CaseInsensitiveHash()("\xFF\xE9"), CaseInsensitiveHash()("\xFF\xC9"));
    EXPECT_FALSE(containsIgnoreCase("\xFF", "\x9F"));
}

} // namespace
} // namespace tomelet
