#pragma once

#include "package/LocalisedTexts.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tomelet {

// The object classes of the publication format, by the number OBJECTTYPE= gives them.
enum class ObjectType : std::uint8_t {
    Article = 2,
    PushButton = 3,
    Picture = 4,
    Rectangle = 5,
    Circle = 6,
    Line = 7,
    Text = 8,
    EditField = 9,
    ListBox = 10,
    ComboBox = 11,
    CheckBox = 12,
    RadioButton = 13,
    WebBrowser = 14,
    Timer = 15,
    TrackBar = 16,
    RoundRectangle = 17,
    MediaPlayer = 18,
    Animator = 19,
    Group = 20,
    Container = 21,
    Flash = 22,
    Polygon = 23,
    LinkedArticle = 24,
};

// The class for an OBJECTTYPE= number, or none for numbers that create no object.
std::optional<ObjectType> objectTypeFromNumber(std::int32_t number);

// How a key's value is read.
enum class KeyValueType : std::uint8_t {
    Text,         // unchanged
    Lines,        // 0xB6 separates lines; becomes CR LF when taken into the model
    Integer,      // decimal or "$", "x", "0x" hexadecimal
    Colour,       // an integer holding blue*65536 + green*256 + red, or a system colour
    Boolean,      // true exactly for "Yes", without case
    VariableName, // text, brackets completed and balanced
    Marker,       // a line without "=" and without value
};

// Where a key applies: the section opened most recently of that kind.
enum class KeySection : std::uint8_t {
    Publication,   // the publication settings
    LocalisedText, // one entry of the localised text table
    Page,          // the current page
    Object,        // the current object, whatever its class
    ObjectClass,   // the current object, only when its class takes the key
    Menu,          // the last menu item, inside menu blocks
    Ignored,       // known, read and ignored
};

// The identity of every key and marker the publication text may contain, one for each line of
// package/PublicationKeys.def. The L_* keys share the identity LocalisedText and name their
// entry in KeyDefinition::localisedText.
enum class PublicationKey : std::uint16_t {
#define TOMELET_PUBLICATION_KEY(name, text, type, section) name,
#include "package/PublicationKeys.def"
    LocalisedText,
};

struct KeyDefinition {
    std::string_view text; // as the publication text writes it: "TITLE=", "MASTERPAGE"
    KeyValueType type;
    KeySection section;
    PublicationKey key;
    ::tomelet::LocalisedText localisedText; // the entry, for the L_* keys only
};

// The key for a key text with its "=" (or a marker text), without case; none for a text
// the publication format does not know.
const KeyDefinition* findPublicationKey(std::string_view keyText);

// Whether objects of the class take a key of the ObjectClass section.
bool objectClassTakesKey(ObjectType type, PublicationKey key);

} // namespace tomelet
