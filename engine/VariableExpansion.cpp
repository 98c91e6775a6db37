#include "engine/VariableExpansion.h"

#include <array>
#include <cstddef>
#include <memory_resource>
#include <vector>

namespace tomelet {

std::string BracketName(std::string_view text) {
    if (text.empty()) return {};
    std::string name;
    name.reserve(text.size() + 3);
    if (text.front() != '[') name += '[';
    name += text;
    if (name.back() != ']') name += ']';
    // The leading "[" is counted once, whatever the first character of `text` was.
    std::size_t opening = 1;
    std::size_t closing = 0;
    for (std::size_t index = 1; index < name.size(); ++index) {
        if (name[index] == '[') ++opening;
        if (name[index] == ']') ++closing;
    }
    if (opening > closing) name += ']';
    if (closing > opening) name.insert(name.begin(), '[');
    return name;
}

std::string expandVariableReferences(std::string_view text, bool numeric, bool nameOnly,
                                     const VariableValueAppender& appendValue) {
    std::string expanded;
    // The names of all open references, innermost last, share one buffer; each open
    // reference remembers where its name starts. A closed inner reference is replaced in
    // the buffer by its value, which so becomes part of the enclosing name.
    std::string openNames;
    // References rarely nest deeply: the starts of the first few live on the stack, which
    // saves an allocation on every expansion.
    std::array<std::byte, 16 * sizeof(std::size_t)> startsBuffer;
    std::pmr::monotonic_buffer_resource startsArena(startsBuffer.data(), startsBuffer.size());
    std::pmr::vector<std::size_t> nameStarts(&startsArena);
    std::string name;
    std::size_t position = 0;
    while (position < text.size()) {
        // The text up to the next bracket goes, in one piece, where the innermost open
        // reference or the result collects.
        std::size_t bracket = position;
        while (bracket < text.size() && text[bracket] != '[' && text[bracket] != ']')
            ++bracket;
        (nameStarts.empty() ? expanded : openNames).append(text, position, bracket - position);
        if (bracket == text.size()) break;
        position = bracket + 1;
        if (text[bracket] == '[') {
            nameStarts.push_back(openNames.size());
            continue;
        }
        if (nameStarts.empty()) break;
        const std::size_t start = nameStarts.back();
        if (start == openNames.size()) continue; // "[]": the name goes on accumulating
        name.assign(openNames, start);
        openNames.resize(start);
        nameStarts.pop_back();
        if (!nameStarts.empty()) {
            appendValue(name, openNames);
        } else if (nameOnly) {
            expanded += name;
        } else {
            const std::size_t before = expanded.size();
            appendValue(name, expanded);
            if (numeric && expanded.size() == before) expanded += '0';
        }
    }
    return expanded;
}

} // namespace tomelet
