/*
 * Answers GetObjectInfo. The type word is matched, ignoring case, against a fixed table to get a
 * code from 1 to 26, and infoOf turns the object's look, place, font or class-specific state into
 * text for that code. getObjectInfo first finds the object through findOrReport. On an unknown
 * object or type it leaves the variable empty, and an unknown type also gets its own error. Left
 * and Top of an object whose whole content is a window come from that window's place. The
 * class-specific helpers cast the object and give empty text, or 0 for media length, when it is
 * another class.
 */
#include "objects/core/ObjectInfo.h"

#include "engine/CommandCall.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "objects/core/CharsetNames.h"
#include "objects/core/ObjectCommands.h"
#include "objects/core/ObjectLookup.h"
#include "objects/core/TTomeletObj.h"
#include "objects/inputs/TTomeletEditField.h"
#include "objects/media/TTomeletMediaPlayer.h"
#include "objects/pictures/TTomeletPicture.h"
#include "objects/shapes/TTomeletLine.h"
#include "objects/text/TBaseArticle.h"
#include "pages/ColourNames.h"
#include "pages/TTLPageList.h"
#include "platform/CodePage.h"
#include "platform/qt/QtFonts.h"

#include <array>
#include <string_view>

namespace tomelet {
namespace {

// In the order of their codes, from 1.
constexpr std::array<std::string_view, 26> InfoTypes{
    "Visible",   "Enabled",      "Left",           "Top",        "Width",       "Height",
    "FileName",  "SelectedText", "CursorPosition", "ImageWidth", "ImageHeight", "MediaLength",
    "Caption",   "AbsLeft",      "AbsTop",         "FillColor",  "FillStyle",   "FillTransparent",
    "LineColor", "LineStyle",    "LineWidth",      "FontColor",  "FontName",    "FontSize",
    "FontStyle", "FontCharSet",
};

// A linear scan that ignores case, where the code is the table index plus one, so "left" gives 3;
// 0 means no match, which getObjectInfo reports as an invalid type.
int infoCode(std::string_view type) {
    for (std::size_t index = 0; index < InfoTypes.size(); ++index)
        if (equalsIgnoreCase(InfoTypes[index], type)) return int(index) + 1;
    return 0;
}

std::string booleanText(bool value) {
    return value ? "True" : "False";
}

// A named colour gives its name. Otherwise the low byte of the RGB value is printed first:
// 0x00FF8000 gives "0,128,255".
std::string colourText(Colour colour) {
    if (const std::optional<std::string_view> name = colourName(colour)) return std::string(*name);
    const Colour rgb = rgbColour(colour);
    return std::to_string(rgb & 0xFF) + "," + std::to_string((rgb >> 8) & 0xFF) + "," +
           std::to_string((rgb >> 16) & 0xFF);
}

// The names of the set bits are joined with "+" in Bold, Italic, Underline, Strikeout order, so
// bold with underline gives "Bold+Underline". No bits gives "Normal".
std::string fontStyleText(int styleBits) {
    static constexpr std::array<std::pair<int, std::string_view>, 4> Styles{{
        {FontStyleBit::Bold, "Bold"},
        {FontStyleBit::Italic, "Italic"},
        {FontStyleBit::Underline, "Underline"},
        {FontStyleBit::StrikeOut, "Strikeout"},
    }};
    std::string text;
    for (const auto& [bit, name] : Styles)
        if (styleBits & bit) text += (text.empty() ? "" : "+") + std::string(name);
    return text.empty() ? "Normal" : text;
}

// Only 0 and 1 get words; a hatch pattern comes out as its number, so 5 gives "5".
std::string fillStyleText(int pattern) {
    if (pattern == ObjectLook::SolidFill) return "Solid";
    if (pattern == ObjectLook::HollowFill) return "Hollow";
    return std::to_string(pattern);
}

// The loaded picture's size: pictures only.
std::string imageSizeText(const TTomeletObj& object, int code) {
    const auto* picture = dynamic_cast<const TTomeletPicture*>(&object);
    if (!picture) return {};
    // Code 10 asks for the width and code 11 for the height; any other class gives empty text.
    return std::to_string(code == 10 ? picture->ImageWidth() : picture->ImageHeight());
}

// The selection of an edit field: edit fields only.
std::string editSelectionText(const TTomeletObj& object, int code) {
    const auto* edit = dynamic_cast<const TTomeletEditField*>(&object);
    if (!edit) return {};
    // Code 8 asks for the selected text and any other code for the cursor position.
    return code == 8 ? edit->selectedText() : std::to_string(edit->cursorPosition());
}

// The length of what a media player has open.
std::string mediaLengthText(const TTomeletObj& object) {
    const auto* player = dynamic_cast<const TTomeletMediaPlayer*>(&object);
    // An object that is not a player reports "0" rather than empty text.
    return std::to_string(player ? player->mediaLength() : 0);
}

// Where an object lies in its parent: a line by its two end points, not by its control,
// which also holds the pen's width and the arrow heads.
QRect placeOf(const TTomeletObj& object) {
    if (const auto* line = dynamic_cast<const TTomeletLine*>(&object)) return line->segmentBox();
    return object.geometry();
}

// Each case number is the InfoTypes index plus one. Positions and sizes come from placeOf, so a
// line reports its segment, not its control.
std::string infoOf(const TTomeletObj& object, int code) {
    const ObjectLook& look = object.look();
    const QRect place = placeOf(object);
    const ObjectFont& font = object.objectFont();
    switch (code) {
    case 1:
        return booleanText(object.VisibleState());
    case 2:
        return booleanText(object.EnabledState());
    case 3:
        return std::to_string(place.x());
    case 4:
        return std::to_string(place.y());
    case 5:
        return std::to_string(place.width());
    case 6:
        return std::to_string(place.height());
    case 7:
        return object.scriptFileName();
    case 8:
        // Articles answer SelectedText themselves; every other class goes through the edit-field
        // helper.
        if (const auto* article = dynamic_cast<const TBaseArticle*>(&object))
            return article->selectedText();
        return editSelectionText(object, code);
    case 9:
        return editSelectionText(object, code);
    case 10:
    case 11:
        return imageSizeText(object, code);
    case 12:
        return mediaLengthText(object);
    case 13:
        return object.scriptCaption().value_or("");
    case 14:
        // The page origin is added to how far the placed box lies from the widget's own x. For
        // example, an origin of 200, a segment box at 45 and a control at 40 give 205.
        return std::to_string(object.PageOrigin().x() + place.x() - object.x());
    case 15:
        return std::to_string(object.PageOrigin().y() + place.y() - object.y());
    case 16:
        return colourText(look.fillColour);
    case 17:
        return fillStyleText(look.fillPattern);
    case 18:
        return booleanText(look.transparent);
    case 19:
        return colourText(look.lineColour);
    case 20:
        // This is the enum's position, from 0 (solid) to 7 (clear).
        return std::to_string(static_cast<int>(look.lineStyle));
    case 21:
        return std::to_string(look.lineWidth);
    case 22:
        return colourText(font.colour);
    case 23:
        return font.face;
    case 24:
        return std::to_string(font.points);
    case 25:
        return fontStyleText(font.styleBits);
    case 26:
        return charsetIdentifier(font.charset);
    default:
        return {}; // the edit field's and the article's own
    }
}

} // namespace

// Argument 1 names the object, 2 the information type, 3 the variable. On a failed lookup
// findOrReport has already set [LastError].
void getObjectInfo(CommandCall& call, const ObjectPlaces& places) {
    const std::string& type = call.arguments[2];
    const std::string& variable = call.arguments[3];
    const ObjectReference found = findOrReport(call, places);
    if (!found) {
        call.variables.SetVariable(variable, "");
        return;
    }
    const int code = infoCode(type);
    if (code == 0) {
        call.variables.SetVariable(variable, "");
        // The error text is the rejected type, "||", then the message.
        call.variables.SetLastError(type + "||" + GetMessageText(MessageId::InvalidObjectInfoType));
        return;
    }
    constexpr int LeftCode = 3;
    constexpr int TopCode = 4;
    // Only Left and Top take this path. A top-level window maps its frame's global top-left into
    // the publication window. A child window maps its position from its parent widget.
    if (const QWidget* window = windowOfWholeContent(found);
        window && (code == LeftCode || code == TopCode)) {
        // The window's place, in the publication window's client coordinates.
        const QWidget& publication = *places.pages.window();
        const QPoint at = window->isWindow()
                              ? publication.mapFromGlobal(window->frameGeometry().topLeft())
                              : publication.mapFrom(window->parentWidget(), window->pos());
        call.variables.SetVariable(variable, std::to_string(code == LeftCode ? at.x() : at.y()));
        return;
    }
    call.variables.SetVariable(variable, infoOf(*found.object, code));
}

} // namespace tomelet
