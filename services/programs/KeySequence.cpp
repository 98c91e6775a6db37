/*
 * Turns a publication's key text into strokes in two passes. withModifierGroups first rewrites the
 * text into a bracket language: the text's own special characters are put in braces, and the
 * {SHIFTDN}-style names become "+(" ... ")". KeyParser then reads that language from left to
 * right. It carries the modifiers held by enclosing groups into each group and appends every key,
 * repeated by its count, to one sequence. On the first fault the parser empties the sequence,
 * records the error code and stops.
 */
#include "services/programs/KeySequence.h"

#include "engine/ScriptErrors.h"
#include "platform/CodePage.h"

#include <array>
#include <charconv>

namespace tomelet {
namespace {

struct NamedKey {
    std::string_view name;
    std::string_view keyName;
};

// Lookup compares against the upper-cased name, so each accepted spelling (BS, BKSP, BACKSPACE)
// needs its own entry.
constexpr std::array NamedKeys = {
    NamedKey{"BKSP", "BackSpace"},
    NamedKey{"BS", "BackSpace"},
    NamedKey{"BACKSPACE", "BackSpace"},
    NamedKey{"BREAK", "Break"},
    NamedKey{"CAPSLOCK", "Caps_Lock"},
    NamedKey{"CLEAR", "Clear"},
    NamedKey{"DEL", "Delete"},
    NamedKey{"DELETE", "Delete"},
    NamedKey{"DOWN", "Down"},
    NamedKey{"END", "End"},
    NamedKey{"ENTER", "Return"},
    NamedKey{"ESC", "Escape"},
    NamedKey{"ESCAPE", "Escape"},
    NamedKey{"HELP", "Help"},
    NamedKey{"HOME", "Home"},
    NamedKey{"INS", "Insert"},
    NamedKey{"LEFT", "Left"},
    NamedKey{"NUMLOCK", "Num_Lock"},
    NamedKey{"PGDN", "Next"},
    NamedKey{"PGUP", "Prior"},
    NamedKey{"PRTSC", "Print"},
    NamedKey{"RIGHT", "Right"},
    NamedKey{"SCROLLLOCK", "Scroll_Lock"},
    NamedKey{"TAB", "Tab"},
    NamedKey{"UP", "Up"},
};

// A repeat count beyond this is taken for a typing error rather than typed for minutes.
constexpr int MaximumRepeat = 10000;

// "F1" to "F16" and "N0" to "N9" (the keypad's digits) by their X names.
std::string functionOrKeypadKey(const std::string& name) {
    // Example: "N7" gives "KP_7".
    if (name.size() == 2 && name[0] == 'N' && name[1] >= '0' && name[1] <= '9')
        return std::string("KP_") + name[1];
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return {};
    int number = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
    // Rejects a leading zero ("F0", "F01") and numbers outside 1 to 16, so "F16" passes and "F17"
    // gives an empty name. A valid name is already its X name and is returned as it stands.
    if (error != std::errc() || end != name.data() + name.size() || number < 1 || number > 16 ||
        name[1] == '0')
        return {};
    return name;
}

std::string keyNameFor(std::string_view name) {
    // Upper-cased through the current code page, so names in braces match in any case.
    const std::string upper = CodePage::current().upper(name);
    for (const NamedKey& key : NamedKeys)
        if (key.name == upper) return std::string(key.keyName);
    return functionOrKeypadKey(upper);
}

// The publication's modifier names and the characters the key language gives a meaning are
// rewritten so that only the names make modifiers: the text types "+" and "(" as they stand.
std::string withModifierGroups(std::string_view keys) {
    std::string escaped;
    for (const char c : keys) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes beyond ASCII are braced as well, so the parser reads each as a one-character key
        // and types it through the code page.
        if (byte >= 128 || c == '%' || c == '(' || c == ')' || c == '+' || c == '^')
            escaped.append("{").append(1, c).append("}");
        else
            escaped += c;
    }
    struct Name {
        std::string_view name;
        std::string_view replacement;
    };
    static constexpr std::array Names = {
        Name{"{SHIFTDN}", "+("}, Name{"{SHIFTUP}", ")"}, Name{"{CTRLDN}", "^("},
        Name{"{CTRLUP}", ")"},   Name{"{ALTDN}", "%("},  Name{"{ALTUP}", ")"},
    };
    std::string text;
    // Names are matched without regard to case on the escaped text. Their braces survive escaping
    // because only the listed characters are wrapped. Example: "{ctrldn}c{ctrlup}" becomes "^(c)".
    for (std::size_t position = 0; position < escaped.size();) {
        bool replaced = false;
        for (const Name& name : Names) {
            if (equalsIgnoreCase(std::string_view(escaped).substr(position, name.name.size()),
                                 name.name)) {
                text += name.replacement;
                position += name.name.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) text += escaped[position++];
    }
    // Parentheses are counted over the whole rewritten text, and a surplus of openings is closed
    // at the end: "{SHIFTDN}a" becomes "+(a)".
    int open = 0;
    for (const char c : text)
        open += c == '(' ? 1 : c == ')' ? -1 : 0;
    text.append(std::size_t(std::max(open, 0)), ')');
    return text;
}

// One instance serves one parse: position_ only moves forward through text_, and sequence_
// collects the strokes.
class KeyParser {
public:
    explicit KeyParser(std::string text) : text_(std::move(text)) {}

    KeySequence parse() {
        parseItems({}, false);
        return std::move(sequence_);
    }

private:
    // held is the set of modifiers in force from enclosing groups. pending adds the prefixes read
    // since the last key and falls back to held after each key or group, so "+ab" shifts only a. A
    // ")" ends the current group and is skipped at top level. Returns false once a fault is
    // recorded, which unwinds every enclosing group.
    bool parseItems(const KeyStroke& held, bool inGroup) {
        KeyStroke pending = held;
        while (position_ < text_.size()) {
            const char c = text_[position_];
            if (c == ')') {
                ++position_;
                if (inGroup) return true;
                continue;
            }
            if (c == '+' || c == '^' || c == '%') {
                (c == '+' ? pending.shift : c == '^' ? pending.control : pending.alt) = true;
                ++position_;
                continue;
            }
            if (c == '(') {
                ++position_;
                if (!parseItems(pending, true)) return false;
            } else if (!parseKey(pending)) {
                return false;
            }
            pending = held;
        }
        return true;
    }

    bool parseKey(KeyStroke stroke) {
        const char c = text_[position_];
        int count = 1;
        if (c == '{') {
            // A closing brace is written "{}}" and is checked first. Otherwise the search for '}'
            // below would stop at its first brace, leave the name empty and fail.
            if (text_.compare(position_, 3, "{}}") == 0) {
                position_ += 3;
                stroke.character = U'}';
                return add(stroke, count);
            }
            const std::size_t close = text_.find('}', position_ + 1);
            if (close == std::string::npos) return fail(MissingClosingBraceCode);
            std::string_view inside =
                std::string_view(text_).substr(position_ + 1, close - position_ - 1);
            position_ = close + 1;
            // A count follows the last blank: "{LEFT 3}" gives three Left strokes, and "{a 0}"
            // gives none. A lone blank is no separator, so "{ }" types a blank.
            if (const std::size_t blank = inside.rfind(' ');
                inside.size() > 1 && blank != std::string_view::npos && blank > 0) {
                const std::string_view digits = inside.substr(blank + 1);
                const auto [end, error] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), count);
                if (digits.empty() || error != std::errc() ||
                    end != digits.data() + digits.size() || count < 0 || count > MaximumRepeat)
                    return fail(InvalidKeyCode);
                inside = inside.substr(0, blank);
            }
            // One character in braces is typed as itself; this is how the escaped special
            // characters come through.
            if (inside.size() == 1) return typeCharacter(stroke, inside[0], count);
            stroke.keyName = keyNameFor(inside);
            if (stroke.keyName.empty()) return fail(InvalidKeyCode);
            return add(stroke, count);
        }
        ++position_;
        if (c == '~') {
            stroke.keyName = "Return";
            return add(stroke, count);
        }
        return typeCharacter(stroke, c, count);
    }

    bool typeCharacter(KeyStroke stroke, char c, int count) {
        if (c == '\t') {
            stroke.keyName = "Tab";
        } else if (c == '\r' || c == '\n') {
            stroke.keyName = "Return";
        } else {
            stroke.character = CodePage::current().toUnicode(static_cast<unsigned char>(c));
            // Control characters and bytes the code page leaves empty are on no keyboard.
            if (stroke.character < 0x20 || stroke.character == 0x7F || stroke.character == 0xFFFD)
                return fail(InvalidKeyCode);
        }
        return add(stroke, count);
    }

    bool add(const KeyStroke& stroke, int count) {
        // Appends count copies; a count of 0 adds nothing and still succeeds.
        sequence_.strokes.insert(sequence_.strokes.end(), std::size_t(count), stroke);
        return true;
    }

    // Returning false here stops every enclosing parseItems, so parsing ends at the first fault.
    bool fail(int code) {
        sequence_.strokes.clear();
        sequence_.errorCode = code;
        return false;
    }

    std::string text_;
    std::size_t position_ = 0;
    KeySequence sequence_;
};

} // namespace

// The parser only ever sees the rewritten text, never the publication's own.
KeySequence parseKeySequence(std::string_view keys) {
    return KeyParser(withModifierGroups(keys)).parse();
}

} // namespace tomelet
