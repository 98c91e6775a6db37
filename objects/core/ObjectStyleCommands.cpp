/*
 * Carries out the SetObject commands. Each finds the named object, which clears [LastError], and
 * takes a copy of its look or font. Only the parts whose arguments read are changed, and the whole
 * copy goes back through setLook or setObjectFont. Caption and file name go to the object's own
 * setters, whose false result means the object has no such property and sets [LastError].
 */
#include "objects/core/ObjectStyleCommands.h"

#include "engine/BooleanWords.h"
#include "engine/CommandCall.h"
#include "engine/IntegerArgument.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "objects/core/CharsetNames.h"
#include "objects/core/ObjectCommands.h"
#include "objects/core/ObjectLookup.h"
#include "objects/core/TTomeletObj.h"
#include "pages/ColourNames.h"
#include "platform/CodePage.h"
#include "platform/qt/QtFonts.h"

namespace tomelet {
namespace {

// The named object with [LastError] cleared; none, with the name reported, when not found.
TTomeletObj* foundObject(CommandCall& call, const ObjectPlaces& places) {
    // [LastError] is cleared only after a successful lookup, so a failed one keeps the not-found
    // message.
    const ObjectReference found = findOrReport(call, places);
    if (!found) return nullptr;
    call.variables.SetLastError("");
    return found.object;
}

// Text that names no colour leaves the colour as it was.
void readColour(Colour& colour, std::string_view text) {
    if (const std::optional<Colour> value = colourFromText(text)) colour = *value;
}

// These are substring tests, so both "Bold+Italic" and "italicbold" set two bits. Text containing
// none of the words gives 0, the normal style.
int styleBitsFrom(std::string_view text) {
    int bits = 0;
    if (containsIgnoreCase(text, "BOLD")) bits |= FontStyleBit::Bold;
    if (containsIgnoreCase(text, "ITALIC")) bits |= FontStyleBit::Italic;
    if (containsIgnoreCase(text, "UNDERLINE")) bits |= FontStyleBit::Underline;
    if (containsIgnoreCase(text, "STRIKEOUT")) bits |= FontStyleBit::StrikeOut;
    return bits;
}

} // namespace

void setObjectFill(CommandCall& call, const ObjectPlaces& places) {
    TTomeletObj* object = foundObject(call, places);
    if (!object) return;
    ObjectLook look = object->look();
    readColour(look.fillColour, call.arguments[2]);
    const std::string& style = call.arguments[3];
    std::optional<std::int32_t> pattern;
    // The words Solid and Hollow map to 0 and 1; any other text is read as an integer.
    if (equalsIgnoreCase(style, "Solid"))
        pattern = ObjectLook::SolidFill;
    else if (equalsIgnoreCase(style, "Hollow"))
        pattern = ObjectLook::HollowFill;
    else
        pattern = readIntegerArgument(style);
    // Values from 0 to 48 are kept, so 0 and 1 also work as numbers. A value such as 49 or -1, or
    // text that does not read, leaves the pattern unchanged.
    if (pattern && *pattern >= 0 && *pattern <= LastFillPattern) look.fillPattern = *pattern;
    if (const std::optional<bool> transparent = parseBooleanWord(call.arguments[4]))
        look.transparent = *transparent;
    object->setLook(look);
}

void setObjectLine(CommandCall& call, const ObjectPlaces& places) {
    TTomeletObj* object = foundObject(call, places);
    if (!object) return;
    ObjectLook look = object->look();
    readColour(look.lineColour, call.arguments[2]);
    const std::int32_t width = integerArgument(call.arguments[3]);
    // A width outside 0..100 keeps the old width.
    if (width >= 0 && width <= 100) look.lineWidth = width;
    // Only styles 0..6 are accepted, so the clear style (7) cannot be set by this command. A dash
    // or dot style then forces the width to 1, even when 5 was just given.
    if (const std::optional<std::int32_t> style = readIntegerArgument(call.arguments[4]);
        style && *style >= 0 && *style <= 6)
        look.lineStyle = static_cast<TTomeletPenStyle>(*style);
    // Dashes and dots exist for thin lines only.
    if (look.lineStyle >= TTomeletPenStyle::tlpsDash &&
        look.lineStyle <= TTomeletPenStyle::tlpsDashDotDot)
        look.lineWidth = 1;
    object->setLook(look);
}

void setObjectFont(CommandCall& call, const ObjectPlaces& places) {
    TTomeletObj* object = foundObject(call, places);
    if (!object) return;
    ObjectFont font = object->objectFont();
    readColour(font.colour, call.arguments[2]);
    const std::string& name = call.arguments[3];
    const std::int32_t size = integerArgument(call.arguments[4]);
    const std::string& style = call.arguments[5];
    const std::string& charset = call.arguments[6];
    // When name, style and charset are all empty and the size is not positive, only the colour
    // changes. Otherwise the style bits are always replaced, so giving only a name with an empty
    // style clears bold and the rest.
    if (!name.empty() || !style.empty() || !charset.empty() || size > 0) {
        if (!name.empty()) font.face = name;
        if (size > 0) font.points = size;
        font.styleBits = styleBitsFrom(style);
        // The charset is tried first as an identifier, then as a number, and falls back to 1.
        if (!charset.empty())
            font.charset =
                charsetFromIdentifier(charset).value_or(readIntegerArgument(charset).value_or(1));
    }
    object->setObjectFont(font);
}

void setObjectCaption(CommandCall& call, const ObjectPlaces& places) {
    TTomeletObj* object = foundObject(call, places);
    // A missing object is reported by the lookup; a false result from the setter reports that the
    // object has no caption.
    if (object && !object->setScriptCaption(call.arguments[2]))
        call.variables.SetLastError(GetMessageText(MessageId::ObjectHasNoCaption));
}

void setObjectFileName(CommandCall& call, const ObjectPlaces& places) {
    TTomeletObj* object = foundObject(call, places);
    if (object && !object->setScriptFileName(call.arguments[2]))
        call.variables.SetLastError(GetMessageText(MessageId::ObjectHasNoFileName));
}

} // namespace tomelet
