/*
 * Holds the table of publication keys and answers three lookups on it: the class for an
 * OBJECTTYPE= number, the definition for a key text, and whether an object class takes a key. The
 * definitions come from PublicationKeys.def through the TOMELET_PUBLICATION_KEY macro, with one
 * Text definition appended per localised text. The definitions and the case-insensitive index over
 * them are built once, on first use, as function-local statics. The class-key table is built the
 * same way, on the first call of objectClassTakesKey, as one bitset of keys per class number.
 */
#include "package/PublicationKeys.h"

#include "platform/CodePage.h"

#include <array>
#include <bitset>
#include <initializer_list>
#include <unordered_map>
#include <vector>

namespace tomelet {
namespace {

std::vector<KeyDefinition> makeKeyDefinitions() {
    std::vector<KeyDefinition> definitions = {
#define TOMELET_PUBLICATION_KEY(name, text, type, section)                                         \
    {text, KeyValueType::type, KeySection::section, PublicationKey::name, LocalisedText::Ok},
#include "package/PublicationKeys.def"
    };
    // Every localised text gets its own definition, all sharing key LocalisedText. The id goes in
    // localisedText so callers can tell them apart; the definitions from the .def file carry
    // LocalisedText::Ok there instead.
    for (std::size_t index = 0; index < LocalisedTextCount; ++index) {
        const auto id = static_cast<LocalisedText>(index);
        definitions.push_back({localisedTextKey(id), KeyValueType::Text, KeySection::LocalisedText,
                               PublicationKey::LocalisedText, id});
    }
    return definitions;
}

using KeyIndex = std::unordered_map<std::string_view, const KeyDefinition*, CaseInsensitiveHash,
                                    CaseInsensitiveEqual>;

const KeyIndex& keyIndex() {
    // The index stores pointers and string_views into this vector. The vector is therefore a
    // static built before the index and never changed afterwards, which keeps those pointers
    // valid.
    static const std::vector<KeyDefinition> definitions = makeKeyDefinitions();
    static const KeyIndex index = [] {
        KeyIndex built;
        // emplace keeps the first definition when a text repeats in any letter case; later
        // duplicates are dropped.
        for (const KeyDefinition& definition : definitions)
            built.emplace(definition.text, &definition);
        return built;
    }();
    return index;
}

// LocalisedText is the last enumerator, so one more than its value counts every key, and each
// key's value is a valid bit position.
constexpr std::size_t KeyCount = static_cast<std::size_t>(PublicationKey::LocalisedText) + 1;
using KeySet = std::bitset<KeyCount>;

KeySet keySet(std::initializer_list<PublicationKey> keys) {
    KeySet set;
    for (const PublicationKey key : keys)
        set.set(static_cast<std::size_t>(key));
    return set;
}

// The class-key table; classes it does not list take only the keys of every class.
std::array<KeySet, 25> makeClassKeys() {
    using Class = tomelet::ObjectType;
    using enum PublicationKey;
    // The font keys are shared by every class that draws text; they are combined with each class's
    // own set by bitwise or.
    const KeySet font = keySet({TextColour, Font, FontSize, FontStyle, FontCharset});
    // Slots are indexed by the ObjectType number, 2 to 24, hence 25. Slots 0 and 1, and those of
    // Rectangle, Circle, RoundRectangle and Group, which get no set call, stay empty and answer
    // false for every key.
    std::array<KeySet, 25> keys{};
    const auto set = [&keys](Class type, const KeySet& set) {
        keys[static_cast<std::size_t>(type)] = set;
    };
    const KeySet buttonImages =
        keySet({ImageStyle, UpImage, DownImage, OverImage, UpTransparentColour,
                DownTransparentColour, OverTransparentColour, LibraryImage, OverlayText});
    set(Class::PushButton, font | buttonImages |
                               keySet({Text, Action, RightClickAction, EnterAction, ExitAction,
                                       Hint, HotKey, Align, BevelWidth, XpTheme, DepressEffect}));
    // CheckBox and RadioButton take exactly the same keys, so one set serves both.
    const KeySet choice = font | keySet({Text, Action, EnterAction, ExitAction, Hint, HotKey, Align,
                                         VariableName, InitialState, XpTheme, AutoSize});
    set(Class::CheckBox, choice);
    set(Class::RadioButton, choice);
    set(Class::ComboBox, font | keySet({Text, Action, EnterAction, ExitAction, Hint, HotKey,
                                        VariableName, VariableType, Sorted, XpTheme}));
    set(Class::ListBox,
        font | keySet({Text, Action, DoubleClickAction, RightClickAction, EnterAction, ExitAction,
                       Hint, HotKey, VariableName, VariableType, Sorted, MultiSelect, XpTheme}));
    set(Class::EditField,
        font | keySet({Text, Action, EnterAction, ExitAction, SetFocusAction, LoseFocusAction, Hint,
                       HotKey, VariableName, Align, WordWrap, ScrollBar, EditLength, EditMask,
                       EditMultiLine, EditCase, EditPassword, EditNumber, EditCharacters}));
    set(Class::Text,
        font | keySet({Text, Action, RightClickAction, EnterAction, ExitAction, DragMode,
                       DropAction, DropTarget, HorizontalMargin, VerticalMargin}));
    set(Class::Article, font | keySet({FileName, WordWrap, ScrollBar, Hint, EnterAction, ExitAction,
                                       AllowCopy, OverrideFont}));
    set(Class::LinkedArticle,
        font | keySet({FileName, Text, EnterAction, ExitAction, AllowCopy, OverrideFont}));
    set(Class::Picture, keySet({FileName, Action, RightClickAction, EnterAction, ExitAction, Hint,
                                ScrollBar, PictureStyle, PictureTransparentColour, PictureMousePan,
                                PictureZoomFactor, Centered, Opacity, Resample}));
    set(Class::Animator, keySet({FileName, Action, EnterAction, ExitAction, Hint, DoneAction,
                                 AutoStart, AutoRewind, LoopTimes, AutoSize}));
    set(Class::Line, keySet({LineX1, LineY1, LineX2, LineY2, EndCaps}));
    set(Class::Polygon, keySet({Points, FileName, PictureStyle, PictureTransparentColour, Opacity,
                                Action, RightClickAction, EnterAction, ExitAction, Hint, DragMode,
                                DropAction, DropTarget}));
    set(Class::Container,
        keySet({Action, EnterAction, ExitAction, HorizontalMargin, VerticalMargin}));
    set(Class::Timer, keySet({Interval, Action, VariableName, AutoStart, AutoStop, RunOnce}));
    set(Class::TrackBar,
        keySet({Minimum, Maximum, Align, InitialState, VariableName, ThumbSize, TrackSize,
                ThumbImage, TrackImage, ThumbTransparentColour, TrackTransparentColour, Action,
                ChangingAction, EnterAction, ExitAction, Hint}));
    set(Class::WebBrowser,
        font | keySet({FileName, Action, NavigationCompleteAction, EnterAction, ExitAction,
                       VariableName, TitleVariableName, UrlVariableName, ScrollBar, ContextMenu,
                       SilentMode, TrapPopups, ShowToolBar, ShowStatusBar, EnhancedSecurity}));
    set(Class::MediaPlayer,
        keySet({FileName, Action, PlayAction, DoneAction, CancelAction, EnterAction, ExitAction,
                VariableName, PictureStyle, ShowControls, LoopPlayback}));
    set(Class::Flash, keySet({FileName, ImageStyle, AutoStart, LoopPlayback, AutoRewind,
                              UseInternalLoop, UseBackgroundColour, ContextMenu, EnhancedSecurity,
                              NavigationCompleteAction, DoneAction, CancelAction}));
    return keys;
}

} // namespace

std::optional<ObjectType> objectTypeFromNumber(std::int32_t number) {
    // The enumerators run without a gap from Article (2) to LinkedArticle (24), so any number in
    // that range names a class. For example, 8 gives Text, while 1 or 25 give none.
    if (number < static_cast<std::int32_t>(ObjectType::Article) ||
        number > static_cast<std::int32_t>(ObjectType::LinkedArticle))
        return std::nullopt;
    return static_cast<ObjectType>(number);
}

const KeyDefinition* findPublicationKey(std::string_view keyText) {
    const KeyIndex& index = keyIndex();
    const auto found = index.find(keyText);
    // The lookup ignores case, so "title=" finds the "TITLE=" definition; an unknown text yields
    // null.
    return found == index.end() ? nullptr : found->second;
}

bool objectClassTakesKey(ObjectType type, PublicationKey key) {
    static const std::array<KeySet, 25> classKeys = makeClassKeys();
    // The class number indexes the array directly. Timer with Interval answers true; Rectangle
    // answers false for any key.
    return classKeys[static_cast<std::size_t>(type)].test(static_cast<std::size_t>(key));
}

} // namespace tomelet
