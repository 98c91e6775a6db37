#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// An edit field's input mask as the publication writes it ("!99/99/0000;1;_"), turned into
// the toolkit's mask syntax, which names the same kinds of positions with other letters.
struct EditMask {
    // The toolkit's mask: positions, then ";" and the blank character. Empty: no mask.
    std::string toolkitMask;
    // Whether the literal characters belong to the text the variable receives.
    bool keepsLiterals = true;
    char blank = '_';
    // For every position of the shown text: whether it is a literal.
    std::vector<bool> literalPositions;
};

// Nothing when the mask does not read: an escape at its very end, a literal-saving flag
// other than 0 or 1, a blank field longer than one character, or a fourth field.
std::optional<EditMask> parseEditMask(std::string_view text);

} // namespace tomelet
