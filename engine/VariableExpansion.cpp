#include "engine/VariableExpansion.h"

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

namespace {

// The place of the first bracket at or after `from`, or the end of `text`.
std::size_t nextBracket(std::string_view text, std::size_t from) {
    while (from < text.size() && text[from] != '[' && text[from] != ']')
        ++from;
    return from;
}

} // namespace

bool hasOnlyFlatReferences(std::string_view text) {
    std::size_t open = nextBracket(text, 0);
    if (open == text.size()) return false;
    while (open < text.size()) {
        const std::size_t close = nextBracket(text, open + 1);
        if (text[open] == ']' || close == text.size() || close == open + 1 || text[close] == '[')
            return false;
        open = nextBracket(text, close + 1);
    }
    return true;
}

std::string expandVariableReferences(std::string_view text, bool numeric, bool nameOnly,
                                     const VariableValueAppender& appendValue) {
    std::string expanded;
    // The names of all open references, innermost last, share one buffer; each open
    // reference remembers where its name starts. A closed inner reference is replaced in
    // the buffer by its value, which so becomes part of the enclosing name.
    std::string openNames;
    std::vector<std::size_t> nameStarts;
    std::string name;
    const auto closeOutermost = [&](std::string_view closedName) {
        if (nameOnly) {
            expanded += closedName;
            return;
        }
        const std::size_t before = expanded.size();
        appendValue(closedName, expanded);
        if (numeric && expanded.size() == before) expanded += '0';
    };
    std::size_t position = 0;
    while (position < text.size()) {
        // The text up to the next bracket goes, in one piece, where the innermost open
        // reference or the result collects.
        const std::size_t bracket = nextBracket(text, position);
        (nameStarts.empty() ? expanded : openNames).append(text, position, bracket - position);
        if (bracket == text.size()) break;
        position = bracket + 1;
        if (text[bracket] == '[') {
            // Most references hold no other: their name is taken straight from the text.
            const std::size_t end = nextBracket(text, position);
            if (nameStarts.empty() && end > position && end < text.size() && text[end] == ']') {
                closeOutermost(text.substr(position, end - position));
                position = end + 1;
                continue;
            }
            nameStarts.push_back(openNames.size());
            continue;
        }
        if (nameStarts.empty()) break;
        const std::size_t start = nameStarts.back();
        if (start == openNames.size()) continue; // "[]": the name goes on accumulating
        name.assign(openNames, start);
        openNames.resize(start);
        nameStarts.pop_back();
        if (nameStarts.empty())
            closeOutermost(name);
        else
            appendValue(name, openNames);
    }
    return expanded;
}

} // namespace tomelet
