#include "engine/ParsedScript.h"

namespace tomelet {

ParsedScript::ParsedScript(std::string_view text)
    : lines_(SplitScript(text)), announced_(!beginsWithDebugOff(text)), parsed_(lines_.size()) {
    outside_.parsed = true;
}

const ParsedLine& ParsedScript::line(int number, const CommandRegistry& registry) const {
    if (number < 1 || number > lineCount()) return outside_;
    ParsedLine& entry = parsed_[static_cast<std::size_t>(number - 1)];
    if (entry.parsed) return entry;
    const std::string_view text = GetLine(lines_, number);
    ClassifiedLine classified = ClassifyLine(text);
    entry.kind = classified.kind;
    entry.word = std::move(classified.word);
    if (entry.kind == LineKind::Command) {
        entry.lookup = registry.FindAction(entry.word);
        if (entry.lookup) entry.arguments = SplitArguments(text);
    }
    entry.parsed = true;
    return entry;
}

} // namespace tomelet
