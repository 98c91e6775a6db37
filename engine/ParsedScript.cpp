#include "engine/ParsedScript.h"

#include "engine/ArgumentPreparation.h"
#include "engine/ScriptBlocks.h"

namespace tomelet {

ParsedScript::ParsedScript(std::string_view text)
    : lines_(SplitScript(text)), announced_(!beginsWithDebugOff(text)), parsed_(lines_.size()) {
    outside_.parsed = true;
}

const ParsedLine& ParsedScript::line(int number, const CommandRegistry& registry) const {
    if (number < 1 || number > lineCount()) return outside_;
    ParsedLine& entry = parsed_[static_cast<std::size_t>(number - 1)];
    if (!entry.parsed) parse(entry, number);
    if (entry.kind == LineKind::Command && entry.lookupRevision != registry.revision()) {
        entry.lookup = registry.FindAction(entry.word);
        entry.lookupRevision = registry.revision();
        entry.settledArguments = entry.arguments;
        entry.settledMask = entry.lookup
                                ? settleArguments(*entry.lookup.action, entry.lookup.group->kind,
                                                  entry.settledArguments)
                                : 0;
    }
    return entry;
}

void ParsedScript::parse(ParsedLine& entry, int number) const {
    const std::string_view text = GetLine(lines_, number);
    ClassifiedLine classified = ClassifyLine(text);
    entry.kind = classified.kind;
    entry.word = std::move(classified.word);
    if (entry.kind == LineKind::Command) entry.arguments = SplitArguments(text);
    if (entry.kind == LineKind::EndWhile || entry.kind == LineKind::EndLoop) {
        entry.opener = MatchBackward(
            lines_, number, entry.kind == LineKind::EndLoop ? BlockKind::Loop : BlockKind::While);
    }
    entry.parsed = true;
}

} // namespace tomelet
