#include "services/programs/KeySequence.h"

#include "engine/ScriptErrors.h"

#include <gtest/gtest.h>

namespace tomelet {

void PrintTo(const KeyStroke& stroke, std::ostream* out) {
    *out << (stroke.control ? "^" : "") << (stroke.alt ? "%" : "") << (stroke.shift ? "+" : "")
         << (stroke.keyName.empty() ? "U+" + std::to_string(stroke.character) : stroke.keyName);
}

namespace {

KeyStroke key(std::string name, std::string_view modifiers = {}) {
    KeyStroke stroke;
    stroke.keyName = std::move(name);
    stroke.shift = modifiers.find('+') != std::string_view::npos;
    stroke.control = modifiers.find('^') != std::string_view::npos;
    stroke.alt = modifiers.find('%') != std::string_view::npos;
    return stroke;
}

KeyStroke character(char32_t c, std::string_view modifiers = {}) {
    KeyStroke stroke = key({}, modifiers);
    stroke.character = c;
    return stroke;
}

TEST(KeySequenceTest, ReadsKeysNamesCountsAndModifierGroups) {
    const std::vector<std::pair<std::string, std::vector<KeyStroke>>> cases = {
        {"{ENTER 3}", {key("Return"), key("Return"), key("Return")}},
        {"{F13 2}x", {key("F13"), key("F13"), character('x')}},
        {"a~{tab}{pgdn}{N7}{bksp}",
         {character('a'), key("Return"), key("Tab"), key("Next"), key("KP_7"), key("BackSpace")}},
        // The characters the key language gives a meaning are typed as they stand.
        {"1+2=(3)^%",
         {character('1'), character('+'), character('2'), character('='), character('('),
          character('3'), character(')'), character('^'), character('%')}},
        {"{{}{}}", {character('{'), character('}')}},
        {"{x 2}{  2}", {character('x'), character('x'), character(' '), character(' ')}},
        {"{ShiftDn}ab{SHIFTUP}c", {character('a', "+"), character('b', "+"), character('c')}},
        {"{CTRLDN}{ALTDN}{DEL}{ALTUP}s", {key("Delete", "^%"), character('s', "^")}},
        // A group left open closes at the end.
        {"{ALTDN}f", {character('f', "%")}},
        {"caf\xE9 \x80",
         {character('c'), character('a'), character('f'), character(U'\u00E9'), character(' '),
          character(U'\u20AC')}},
        {"{ENTER 0}", {}},
        {"", {}},
    };
    for (const auto& [keys, strokes] : cases) {
        const KeySequence sequence = parseKeySequence(keys);
        EXPECT_EQ(sequence.errorCode, 0) << keys;
        EXPECT_EQ(sequence.strokes, strokes) << keys;
    }
}

TEST(KeySequenceTest, FaultsTypeNothing) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"ab{NOSUCHKEY}", InvalidKeyCode},
        {"{F17}", InvalidKeyCode},
        {"{F0}", InvalidKeyCode},
        {"{}", InvalidKeyCode},
        {"{ENTER x}", InvalidKeyCode},
        {"{ENTER 99999999999}", InvalidKeyCode},
        {"{ENTER -1}", InvalidKeyCode},
        {"bell\x07", InvalidKeyCode},
        {"ab{ENTER", MissingClosingBraceCode},
        {"{", MissingClosingBraceCode},
    };
    for (const auto& [keys, code] : cases) {
        const KeySequence sequence = parseKeySequence(keys);
        EXPECT_EQ(sequence.errorCode, code) << keys;
        EXPECT_TRUE(sequence.strokes.empty()) << keys;
    }
}

} // namespace
} // namespace tomelet
