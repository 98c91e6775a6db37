#include "engine/ScriptBlocks.h"

#include "engine/ScriptCommandWord.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <limits>

namespace tomelet {

bool opensBlock(BlockKind kind, std::string_view word) {
    switch (kind) {
    case BlockKind::If:
        return equalsIgnoreCase(word, "IF") || equalsIgnoreCase(word, "IFEX");
    case BlockKind::While:
        return equalsIgnoreCase(word, "WHILE") || equalsIgnoreCase(word, "WHILEEX");
    case BlockKind::Loop:
        return equalsIgnoreCase(word, "LOOP");
    }
    return false;
}

bool closesBlock(BlockKind kind, std::string_view word) {
    switch (kind) {
    case BlockKind::If:
        return equalsIgnoreCase(word, "ENDIF");
    case BlockKind::While:
        return equalsIgnoreCase(word, "ENDWHILE");
    case BlockKind::Loop:
        return equalsIgnoreCase(word, "ENDLOOP");
    }
    return false;
}

std::optional<int> MatchBackward(const ScriptLines& lines, int from, BlockKind kind) {
    if (from <= 1) return std::nullopt;
    const int last =
        static_cast<int>(std::min<std::size_t>(lines.size(), std::numeric_limits<int>::max()));
    long long depth = 0;
    for (int number = std::min(from - 1, last); number >= 1; --number) {
        const std::string_view line = GetLine(lines, number);
        if (line.empty()) continue;
        const std::string_view word = CommandWord(line);
        if (closesBlock(kind, word)) {
            ++depth;
        } else if (opensBlock(kind, word)) {
            if (depth == 0) return number;
            --depth;
        }
    }
    return std::nullopt;
}

} // namespace tomelet
