/*
 * Decides which large parts of the player a publication needs from what the publication uses. Web
 * browser and Flash objects turn on the web engine, and media player objects turn on media. Any
 * script line classified as a command whose upper-cased command word names one of the media
 * commands also turns on media. isMediaCommand looks that word up in the built-in command table.
 */
#include "tools/StandaloneParts.h"

#include "engine/BuiltInCommands.h"
#include "engine/ScriptCommandWord.h"
#include "engine/ScriptLineKind.h"
#include "engine/ScriptText.h"
#include "package/PublicationUses.h"

#include <algorithm>
#include <cctype>

namespace tomelet {
namespace {

constexpr CommandId MediaCommands[] = {
    CommandId::PlayCartoonFile, CommandId::PlaySoundFile, CommandId::PlayVideoFile,
    CommandId::MCICommand,      CommandId::PlayTone,      CommandId::SoundBuzzer,
    CommandId::SystemSound,
};

// The word must already be upper case, since only the table's name is upper-cased before
// comparing. A lower-case word never matches. The two-range std::equal also requires equal
// lengths, so a prefix of a name does not match it.
bool isMediaCommand(std::string_view upperWord) {
    for (const BuiltInCommand& command : BuiltInCommands) {
        if (std::find(std::begin(MediaCommands), std::end(MediaCommands), command.id) ==
            std::end(MediaCommands))
            continue;
        if (std::equal(upperWord.begin(), upperWord.end(), command.name.begin(), command.name.end(),
                       [](char upper, char named) {
                           return upper == static_cast<char>(
                                               std::toupper(static_cast<unsigned char>(named)));
                       }))
            return true;
    }
    return false;
}

} // namespace

StandaloneParts standalonePartsOf(const PublicationModel& model) {
    StandaloneParts parts;
    const PublicationUses uses = collectUses(model);
    for (const ObjectUse& object : uses.objects) {
        if (object.type == ObjectType::WebBrowser || object.type == ObjectType::Flash)
            parts.webEngine = true;
        if (object.type == ObjectType::MediaPlayer) parts.media = true;
    }
    for (const ScriptUse& script : uses.scripts) {
        const ScriptLines lines(*script.script);
        // Lines are numbered from 1. Each script's loop ends as soon as media is found, because
        // nothing later can change the result.
        for (int number = 1; number <= static_cast<int>(lines.size()) && !parts.media; ++number) {
            const std::string_view line = GetLine(lines, number);
            if (ClassifyLine(line).kind == LineKind::Command &&
                isMediaCommand(UpperCommandWord(line)))
                parts.media = true;
        }
    }
    return parts;
}

} // namespace tomelet
