/*
 * Translates a publication mask into the toolkit's mask one character at a time, up to the first
 * ';' that is not escaped. It then reads at most two more ';' fields: the literal-saving flag and
 * the blank character. literalPositions gets one entry for each shown position. Case markers add
 * to the toolkit mask but not to literalPositions.
 */
#include "objects/inputs/EditMask.h"

namespace tomelet {
namespace {

// Characters the toolkit reads as mask letters; as literals they need an escape.
bool isToolkitMeta(char character) {
    return std::string_view("AaNnXx90Dd#HhBb><!\\[]{};").find(character) != std::string_view::npos;
}

// The toolkit's letter for a position of the publication's mask; none for a literal.
char toolkitPosition(char character) {
    switch (character) {
    case '0':
        return '9';
    case '9':
        return '0';
    case '#':
        return '#';
    case 'L':
        return 'A';
    case 'l':
        return 'a';
    case 'A':
        return 'N';
    case 'a':
        return 'n';
    case 'C':
        return 'X';
    case 'c':
        return 'x';
    default:
        return 0;
    }
}

void addLiteral(EditMask& mask, char character) {
    // An escape keeps a meta character literal in the toolkit mask.
    if (isToolkitMeta(character)) mask.toolkitMask += '\\';
    mask.toolkitMask += character;
    mask.literalPositions.push_back(true);
}

} // namespace

std::optional<EditMask> parseEditMask(std::string_view text) {
    EditMask mask;
    std::size_t at = 0;
    // An escaped ';' is taken as a literal by the branch below, so only a plain ';' ends the
    // positions.
    for (; at < text.size() && text[at] != ';'; ++at) {
        const char character = text[at];
        if (character == '\\') {
            // A backslash with nothing after it is refused.
            if (++at == text.size()) return std::nullopt;
            addLiteral(mask, text[at]);
        } else if (const char position = toolkitPosition(character)) {
            mask.toolkitMask += position;
            mask.literalPositions.push_back(false);
        } else if (character == '<' && at + 1 < text.size() && text[at + 1] == '>') {
            mask.toolkitMask += '!';
            ++at;
        } else if (character == '>' || character == '<') {
            mask.toolkitMask += character;
        } else if (character != '!') {
            // "!" only moves the blanks of a short entry to the front; the toolkit keeps
            // them at the end.
            addLiteral(mask, character);
        }
    }
    std::vector<std::string_view> fields;
    while (at < text.size()) {
        // Example: "99;0;*" gives the fields "0" and "*". "99;" gives one empty field, and an
        // empty flag is accepted.
        const std::size_t end = text.find(';', at + 1);
        fields.push_back(text.substr(at + 1, end == std::string_view::npos ? end : end - at - 1));
        at = end;
    }
    // Three or more fields after the positions are refused.
    if (fields.size() > 2) return std::nullopt;
    if (!fields.empty()) {
        if (fields[0] == "0")
            mask.keepsLiterals = false;
        else if (fields[0] != "1" && !fields[0].empty())
            return std::nullopt;
    }
    if (fields.size() == 2) {
        if (fields[1].size() > 1) return std::nullopt;
        if (fields[1].size() == 1) mask.blank = fields[1][0];
    }
    // A mask with no positions, such as one made only of case markers, gives the empty mask with
    // its defaults. Any flag or blank read before is dropped.
    if (mask.literalPositions.empty()) return EditMask{};
    mask.toolkitMask += ';';
    mask.toolkitMask += mask.blank;
    return mask;
}

} // namespace tomelet
