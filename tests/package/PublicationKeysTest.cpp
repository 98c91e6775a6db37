/*
 * Checks the table that maps publication key texts to a key, a value type and a section. It also
 * checks the table of which object classes accept which keys. Key texts ending in = take a value,
 * texts without it are markers, and matching ignores case. The rows pick one key of each section
 * and type, followed by texts that must not match.
 */
#include "package/PublicationKeys.h"

#include <gtest/gtest.h>
#include <string_view>

namespace tomelet {
namespace {

// One key or marker of each section and value type, as the publication text may write them.
TEST(PublicationKeysTest, KeyTextsFindTheirKeyWithItsTypeAndSection) {
    struct Case {
        std::string_view text;
        PublicationKey key;
        KeyValueType type;
        KeySection section;
    };
    using Key = PublicationKey;
    using Type = KeyValueType;
    using Section = KeySection;
    // TITLE= and title= give the same key, so matching ignores case. Keys of the Ignored section
    // are still found.
    const Case cases[] = {
        {"TITLE=", Key::Title, Type::Text, Section::Publication},
        {"title=", Key::Title, Type::Text, Section::Publication},
        {"BKNDCOLOR=", Key::BackgroundColour, Type::Colour, Section::Publication},
        {"RETURNACTION=", Key::ReturnAction, Type::Lines, Section::Publication},
        {"EMBEDDEDFILES=", Key::EmbeddedFiles, Type::Text, Section::Publication},
        {"TOMELETVER=", Key::ToolVersion, Type::Text, Section::Ignored},
        {"IE7COMPMODE=", Key::CompatibilityMode, Type::Boolean, Section::Ignored},
        {"MASTERPAGE", Key::MasterPage, Type::Marker, Section::Page},
        {"PAGEPALETTE=", Key::PagePalette, Type::Text, Section::Page},
        {"OBJECTTYPE=", Key::ObjectType, Type::Integer, Section::Object},
        {"X=", Key::Left, Type::Integer, Section::Object},
        {"ContainerEnd", Key::ContainerEnd, Type::Marker, Section::Object},
        {"TEXTCOLOR=", Key::TextColour, Type::Colour, Section::ObjectClass},
        {"VARNAME=", Key::VariableName, Type::VariableName, Section::ObjectClass},
        {"USEBKNDCOLOR=", Key::UseBackgroundColour, Type::Boolean, Section::ObjectClass},
        {"EDITSCROLLBAR=", Key::EditScrollBar, Type::Text, Section::Ignored},
        {"MENUBEGIN", Key::MenuBegin, Type::Marker, Section::Menu},
        {"MENUIMTRANSCLR=", Key::MenuImageTransparentColour, Type::Colour, Section::Menu},
        {"L_CANCEL=", Key::LocalisedText, Type::Text, Section::LocalisedText},
    };
    for (const Case& expected : cases) {
        const KeyDefinition* found = findPublicationKey(expected.text);
        ASSERT_NE(found, nullptr) << expected.text;
        EXPECT_EQ(found->key, expected.key) << expected.text;
        EXPECT_EQ(found->type, expected.type) << expected.text;
        EXPECT_EQ(found->section, expected.section) << expected.text;
    }
    // A localised key also names which text it sets.
    EXPECT_EQ(findPublicationKey("L_CANCEL=")->localisedText, LocalisedText::Cancel);
    // The key text must match whole: the = cannot be left off, a marker cannot carry extra
    // letters, and empty text or a bare = finds nothing.
    for (const std::string_view unknown : {"", "=", "TITLE", "NOSUCHKEY=", "MASTERPAGEX"})
        EXPECT_EQ(findPublicationKey(unknown), nullptr) << unknown;
}

TEST(PublicationKeysTest, ClassKeysApplyToTheClassesThatTakeThem) {
    struct Case {
        ObjectType type;
        PublicationKey key;
        bool takes;
    };
    using Key = PublicationKey;
    // One class can take a key that another refuses, as with UseInternalLoop for Flash and
    // MediaPlayer, or FontSize for PushButton and Line.
    const Case cases[] = {
        {ObjectType::PushButton, Key::BevelWidth, true},
        {ObjectType::PushButton, Key::FontSize, true},
        {ObjectType::CheckBox, Key::InitialState, true},
        {ObjectType::Line, Key::LineX2, true},
        {ObjectType::Line, Key::FontSize, false},
        {ObjectType::Flash, Key::UseInternalLoop, true},
        {ObjectType::MediaPlayer, Key::UseInternalLoop, false},
        {ObjectType::Rectangle, Key::Text, false},
        {ObjectType::EditField, Key::VerticalAlign, false},
    };
    for (const Case& expected : cases) {
        // The failure message prints both enum values as numbers.
        EXPECT_EQ(objectClassTakesKey(expected.type, expected.key), expected.takes)
            << static_cast<int>(expected.type) << " " << static_cast<int>(expected.key);
    }
}

} // namespace
} // namespace tomelet
