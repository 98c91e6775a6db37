/*
 * Builds a PublicationModel from the publication text, one KEY=value line at a time, through
 * PublicationTextLineReader. Each line's key is looked up and dispatched by its section:
 * publication settings, localised texts, page backgrounds, objects and their class keys, or menu
 * blocks. The reader keeps a cursor of state across lines (the selected page, the last created
 * object, the open group and container holders, and the open menu levels), so a key only takes
 * effect in the context that earlier lines set up. Unknown keys and values that do not parse are
 * skipped; only exceptions end the load with an error.
 */
#include "package/PublicationTextReader.h"

#include "package/PublicationTextLineReader.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace tomelet {
namespace {

// The reader keeps pointers to objects while their siblings grow; moving a vector of them
// keeps every nested buffer in place only when the moves cannot throw.
static_assert(std::is_nothrow_move_constructible_v<ObjectDefinition>);
static_assert(std::is_nothrow_move_constructible_v<PageDefinition>);
static_assert(std::is_nothrow_move_constructible_v<MenuItemDefinition>);

using Key = PublicationKey;

// Pairs a key with the member it fills, so each table below maps keys to one field type of one
// record.
template <typename Record, typename Field> struct FieldOfKey {
    Key key;
    Field Record::*field;
};

// Linear search of the table by key; returns the matching member inside `record`, or nullptr when
// the key is not in this table and the caller should try another.
template <typename Record, typename Field>
Field* findField(Record& record, std::span<const FieldOfKey<Record, Field>> fields, Key key) {
    const auto found = std::ranges::find(fields, key, &FieldOfKey<Record, Field>::key);
    return found == fields.end() ? nullptr : &(record.*(found->field));
}

using Settings = PublicationSettings;

// Text settings, each stored through readTextValue with the key's own value type.
constexpr FieldOfKey<Settings, std::string> SettingsTexts[] = {
    {Key::Title, &Settings::title},
    {Key::Author, &Settings::author},
    {Key::PublicationVersion, &Settings::publicationVersion},
    {Key::WindowRegistryKey, &Settings::windowRegistryKey},
    {Key::ShapeFile, &Settings::shapeFile},
    {Key::HelpFile, &Settings::helpFile},
    {Key::ApplicationCursor, &Settings::applicationCursor},
    {Key::HotSpotCursor, &Settings::hotSpotCursor},
    {Key::DragCursor, &Settings::dragCursor},
    {Key::BusyCursor, &Settings::busyCursor},
    {Key::StartPassword, &Settings::startPassword},
    {Key::ExitPassword, &Settings::exitPassword},
    {Key::ReturnAction, &Settings::returnAction},
    {Key::StartupAction, &Settings::startupAction},
    {Key::ShutdownAction, &Settings::shutdownAction},
    {Key::ActivateAction, &Settings::activateAction},
    {Key::DeactivateAction, &Settings::deactivateAction},
    {Key::PageChangeAction, &Settings::pageChangeAction},
    {Key::ResizedAction, &Settings::resizedAction},
    {Key::SubroutineAction, &Settings::subroutineAction},
    {Key::AlertBoxImage, &Settings::alertBoxImage},
    {Key::MessageBoxImage, &Settings::messageBoxImage},
    {Key::ExitBoxImage, &Settings::exitBoxImage},
    {Key::CustomFontName, &Settings::customFontName},
    {Key::ExtractDirectory, &Settings::extractDirectory},
};

// Whole-number settings without range rules; keys that clamp or mask their number are handled
// apart in applyPublicationKey.
constexpr FieldOfKey<Settings, std::int32_t> SettingsIntegers[] = {
    {Key::ScreenWidth, &Settings::screenWidth},
    {Key::ScreenHeight, &Settings::screenHeight},
    {Key::BackgroundColour, &Settings::backgroundColour},
    {Key::WindowStyle, &Settings::windowStyle},
    {Key::WindowOrder, &Settings::windowOrder},
    {Key::WindowProperties, &Settings::windowProperties},
    {Key::WindowPosition, &Settings::windowPosition},
    {Key::MinimumPublicationWidth, &Settings::minimumPublicationWidth},
    {Key::MinimumPublicationHeight, &Settings::minimumPublicationHeight},
    {Key::BidiMode, &Settings::bidiMode},
    {Key::ShapeTransparentColour, &Settings::shapeTransparentColour},
    {Key::ReturnTime, &Settings::returnTime},
    {Key::CustomFontSize, &Settings::customFontSize},
    {Key::LinkColour, &Settings::linkColour},
    {Key::ExtractOptions, &Settings::extractOptions},
};

// Boolean settings, stored from readBooleanValue.
constexpr FieldOfKey<Settings, bool> SettingsBooleans[] = {
    {Key::ScreenAutoSize, &Settings::screenAutoSize},
    {Key::AllowEscape, &Settings::allowEscape},
    {Key::AllowPageUpDown, &Settings::allowPageUpDown},
    {Key::NoCtrlAltDel, &Settings::noCtrlAltDel},
    {Key::NoPrintScreen, &Settings::noPrintScreen},
    {Key::BypassPrintDialog, &Settings::bypassPrintDialog},
    {Key::ShowErrors, &Settings::showErrors},
    {Key::ShowMarquee, &Settings::showMarquee},
    {Key::UseUpdateTimer, &Settings::useUpdateTimer},
    {Key::AutoReturn, &Settings::autoReturn},
    {Key::MouseExit, &Settings::mouseExit},
};

constexpr FieldOfKey<PageBackground, std::string> PageTexts[] = {
    {Key::PageWallpaper, &PageBackground::wallpaperFile},
    {Key::PageEnterAction, &PageBackground::enterAction},
    {Key::PageExitAction, &PageBackground::exitAction},
    {Key::PageEffect, &PageBackground::effect},
    {Key::EffectSpeed, &PageBackground::effectOptions},
};

constexpr FieldOfKey<PageBackground, std::int32_t> PageIntegers[] = {
    {Key::PageStyle, &PageBackground::style},
    {Key::PageColour, &PageBackground::colour},
    {Key::PageGradientColour1, &PageBackground::gradientColour1},
    {Key::PageGradientColour2, &PageBackground::gradientColour2},
    {Key::PageGradientDirection, &PageBackground::gradientAngle},
    {Key::WallpaperStyle, &PageBackground::wallpaperStyle},
};

using OptionalInteger = std::optional<std::int32_t>;
using OptionalBoolean = std::optional<bool>;

// Optional fields stay empty until their key appears, so an object can tell an unset value from a
// zero.
constexpr FieldOfKey<ObjectDefinition, OptionalInteger> ObjectIntegers[] = {
    {Key::Left, &ObjectDefinition::left},
    {Key::Top, &ObjectDefinition::top},
    {Key::Width, &ObjectDefinition::width},
    {Key::Height, &ObjectDefinition::height},
    {Key::LineColour, &ObjectDefinition::lineColour},
    {Key::LineWidth, &ObjectDefinition::lineWidth},
    {Key::FillColour, &ObjectDefinition::fillColour},
    {Key::Anchor, &ObjectDefinition::anchor},
};

// FillMode is stored in `transparent`.
constexpr FieldOfKey<ObjectDefinition, OptionalBoolean> ObjectBooleans[] = {
    {Key::FillMode, &ObjectDefinition::transparent},
    {Key::Visible, &ObjectDefinition::visible},
    {Key::Enabled, &ObjectDefinition::enabled},
};

// Only these colour counts are taken; any other ScreenColours value, e.g. 24, leaves the setting
// as it was.
bool isAcceptedColourCount(std::int32_t count) {
    switch (count) {
    case 2:
    case 16:
    case 256:
    case 32768:
    case 65536:
    case 16777216:
        return true;
    default:
        return false;
    }
}

// Page names stay unique without case. Remembers per stem the first suffix that may still be
// free, so that many pages of one name cost linear time.
class PageNames {
public:
    // A free, non-empty name is kept as it is. Otherwise trailing spaces and digits are cut to a
    // stem and numbered: "Intro" taken gives "Intro1", "Page 2" gives stem "Page" and so "Page1",
    // while "My Page 2" keeps a space, giving "My Page 1". An empty name numbers from an empty
    // stem, giving "1".
    std::string makeUnique(std::string_view name, std::size_t pageCount) {
        if (!name.empty() && !names_.contains(name)) return std::string(name);
        std::string stem(name);
        while (!stem.empty() && (stem.back() == ' ' || (stem.back() >= '0' && stem.back() <= '9')))
            stem.pop_back();
        if (stem.find(' ') != std::string::npos) stem.push_back(' ');
        // A reference into the map, so the suffix reached here is remembered for the next page of
        // the same stem.
        std::size_t& suffix = firstFreeSuffix_.try_emplace(stem, 1).first->second;
        // Tries suffixes only up to the page count; if all of those are taken, the name is
        // returned unchanged even though it is in use.
        for (; suffix <= pageCount; ++suffix) {
            std::string candidate = stem + std::to_string(suffix);
            if (!names_.contains(candidate)) return candidate;
        }
        return std::string(name);
    }

    // Every name given to a page must be added here, or makeUnique would hand it out again.
    void add(const std::string& name) { names_.insert(name); }

private:
    std::unordered_set<std::string, CaseInsensitiveHash, CaseInsensitiveEqual> names_;
    std::unordered_map<std::string, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual>
        firstFreeSuffix_;
};

// Thrown from inside the reader and turned into the result's error message by readPublicationText.
class NestingTooDeep : public std::runtime_error {
public:
    NestingTooDeep()
        : std::runtime_error("The publication text nests groups, containers or menus more than " +
                             std::to_string(MaximumPublicationNesting) + " levels deep.") {}
};

class LineFeedsAlone : public std::runtime_error {
public:
    LineFeedsAlone()
        : std::runtime_error("The publication text ends its lines with a line feed alone; each "
                             "line must end with a carriage return and a line feed.") {}
};

// A text saved with line feeds alone reads as one long first line holding every key, and would
// play an empty publication without a word. Its first line goes on, after a line feed, with
// another key.
bool endsLinesWithLineFeedsAlone(std::string_view firstLine) {
    // Only the text between the first line feed and the next CR or LF is checked; a value that
    // merely holds a line feed, followed by something that is not a key, still passes.
    const std::size_t lineFeed = firstLine.find('\n');
    if (lineFeed == std::string_view::npos) return false;
    std::string_view next = firstLine.substr(lineFeed + 1);
    next = next.substr(0, next.find_first_of("\r\n"));
    return findPublicationKey(splitPublicationLine(next).key) != nullptr;
}

class PublicationTextReader {
public:
    PublicationTextReader(PublicationModel& model, const PublicationReadOptions& options)
        : model_(model), options_(options) {}

    // An empty stream returns at once and leaves an empty model that still counts as a success.
    void read(InputStream& stream) {
        PublicationTextLineReader lines(stream, options_.progress);
        std::string line;
        if (!lines.readLine(line)) return;
        // Checked on the first line only, since in such a text that line holds every key.
        if (endsLinesWithLineFeedsAlone(line)) throw LineFeedsAlone();
        do {
            // Stops at an end marker that closes the top level; any lines after it are never read.
            if (!applyLine(line)) return;
        } while (lines.readLine(line));
    }

private:
    // False when the line ends reading.
    bool applyLine(std::string_view line) {
        // Unknown keys are skipped; a non-marker key with an empty value is skipped too, so an
        // empty value never clears a field set by an earlier line.
        const PublicationLine split = splitPublicationLine(line);
        const KeyDefinition* definition = findPublicationKey(split.key);
        if (definition == nullptr) return true;
        if (definition->type != KeyValueType::Marker && split.value.empty()) return true;
        // While a menu block is open, every line goes to the menu handling, which drops the keys
        // of other sections.
        if (!menuLevels_.empty()) {
            applyMenuLine(*definition, split.value);
            return true;
        }
        switch (definition->section) {
        case KeySection::Publication:
            applyPublicationKey(*definition, split.value);
            break;
        case KeySection::LocalisedText:
            // Each localised text key names its slot in the table; a later line of the same key
            // replaces the earlier text.
            model_.localisedTexts[static_cast<std::size_t>(definition->localisedText)] =
                split.value;
            break;
        case KeySection::Page:
            applyPageKey(*definition, split.value);
            break;
        case KeySection::Object:
            // Object keys are the only ones that can end reading.
            return applyObjectKey(*definition, split.value);
        case KeySection::ObjectClass:
            applyClassKey(*definition, split.value);
            break;
        case KeySection::Menu:
            beginMenu(definition->key);
            break;
        case KeySection::Ignored:
            break;
        }
        return true;
    }

    // Order matters: the embedded file map first, then text and boolean fields, and only then is
    // the value parsed as a number, which any remaining key needs.
    void applyPublicationKey(const KeyDefinition& definition, std::string_view value) {
        PublicationSettings& settings = model_.settings;
        if (definition.key == Key::EmbeddedFiles) {
            // Outside a test run the key is read and dropped.
            if (options_.testRun) model_.embeddedFiles = EmbeddedFileMap::parse(value);
            return;
        }
        if (std::string* text =
                findField<Settings, std::string>(settings, SettingsTexts, definition.key)) {
            *text = readTextValue(definition.type, value);
            return;
        }
        if (bool* flag = findField<Settings, bool>(settings, SettingsBooleans, definition.key)) {
            *flag = readBooleanValue(value);
            return;
        }
        const std::optional<std::int32_t> number = readIntegerValue(value);
        if (!number) return;
        switch (definition.key) {
        case Key::ScreenColours:
            if (isAcceptedColourCount(*number)) settings.screenColours = *number;
            return;
        case Key::CustomFontStyle:
            // Keeps the low four bits: 18 gives 2.
            settings.customFontStyle = *number & 15;
            return;
        case Key::CustomCharset:
            // Keeps the low byte: 300 gives 44.
            settings.customCharset = *number & 0xFF;
            return;
        case Key::CacheSize:
            // At least 1: 0 or -5 gives 1.
            settings.cacheSize = std::max(*number, 1);
            return;
        default:
            if (std::int32_t* field =
                    findField<Settings, std::int32_t>(settings, SettingsIntegers, definition.key))
                *field = *number;
        }
    }

    // Page keys apply to the page selected by the last NewPage or MasterPage; before either, they
    // are ignored.
    void applyPageKey(const KeyDefinition& definition, std::string_view value) {
        if (definition.key == Key::MasterPage) {
            // The master page is the model's first page.
            currentPage_ = 0;
            return;
        }
        if (definition.key == Key::NewPage) {
            // The count of pages so far bounds the suffixes makeUnique tries.
            std::string name = pageNames_.makeUnique(value, model_.pages.size());
            pageNames_.add(name);
            // Growing the page vector may move pages, but their nothrow moves keep each object
            // vector's buffer in place, so currentObject_ and the group holders stay valid.
            model_.pages.push_back(PageDefinition{std::move(name), {}, {}});
            currentPage_ = model_.pages.size() - 1;
            return;
        }
        if (!currentPage_) return;
        PageBackground& background = model_.pages[*currentPage_].background;
        if (definition.key == Key::ShowMasterPage) {
            background.showMasterPage = readBooleanValue(value);
        } else if (definition.key == Key::PagePalette) {
            background.palette = readPaletteValue(value);
        } else if (std::string* text = findField<PageBackground, std::string>(background, PageTexts,
                                                                              definition.key)) {
            *text = readTextValue(definition.type, value);
        } else if (const std::optional<std::int32_t> number = readIntegerValue(value)) {
            if (std::int32_t* field = findField<PageBackground, std::int32_t>(
                    background, PageIntegers, definition.key))
                *field = *number;
        }
    }

    // False when an end marker closes the top level, which ends reading.
    bool applyObjectKey(const KeyDefinition& definition, std::string_view value) {
        // Group and container markers share branches, so a group opened with GroupBegin can be
        // closed by ContainerEnd and the other way round.
        switch (definition.key) {
        case Key::ObjectType:
            createObject(value);
            return true;
        case Key::GroupBegin:
        case Key::ContainerBegin:
            // A begin marker needs an object to hold the level; without one it is ignored.
            if (currentObject_ == nullptr) return true;
            // The check comes before the push: with 256 levels open, the next begin throws.
            if (levels_.size() >= MaximumPublicationNesting) throw NestingTooDeep();
            // The last created object becomes the holder; objects created until the matching end
            // marker go into its children.
            levels_.push_back(currentObject_);
            return true;
        case Key::GroupEnd:
        case Key::ContainerEnd:
            // An end marker with no open level closes the top level and ends reading.
            if (levels_.empty()) return false;
            levels_.pop_back();
            return true;
        default:
            if (currentObject_ != nullptr) applyCommonObjectKey(*currentObject_, definition, value);
            return true;
        }
    }

    // The value must parse to a number that objectTypeFromNumber knows; otherwise no object is
    // made and later object keys still go to the previous object.
    void createObject(std::string_view value) {
        const std::optional<std::int32_t> number = readIntegerValue(value);
        const std::optional<ObjectType> type =
            number ? objectTypeFromNumber(*number) : std::nullopt;
        if (!type) return;
        std::vector<ObjectDefinition>* siblings = nullptr;
        // New objects go to the innermost open holder, else to the selected page; with neither,
        // the object is dropped.
        if (!levels_.empty())
            siblings = &levels_.back()->children;
        else if (currentPage_)
            siblings = &model_.pages[*currentPage_].objects;
        if (siblings == nullptr) return;
        // Growing the sibling vector may move earlier siblings, but the only pointer kept into it
        // is the one replaced here; holders live one level further out.
        currentObject_ = &siblings->emplace_back();
        currentObject_->type = *type;
        // Cleared so one line object's end points never carry over to the next.
        pendingEndPoints_ = {};
    }

    static void applyCommonObjectKey(ObjectDefinition& object, const KeyDefinition& definition,
                                     std::string_view value) {
        if (definition.key == Key::Name) {
            object.name = value;
            return;
        }
        if (OptionalBoolean* flag = findField<ObjectDefinition, OptionalBoolean>(
                object, ObjectBooleans, definition.key)) {
            *flag = readBooleanValue(value);
            return;
        }
        const std::optional<std::int32_t> number = readIntegerValue(value);
        if (!number) return;
        switch (definition.key) {
        case Key::LineStyle:
            // Only line styles 0 to 7 are taken; others leave the style unchanged.
            if (*number >= 0 && *number <= 7) object.lineStyle = *number;
            return;
        case Key::FillPattern:
            // Keeps the low byte.
            object.fillPattern = *number & 0xFF;
            return;
        case Key::TabOrder:
            // Keeps the low 16 bits: 70000 gives 4464.
            object.tabOrder = *number & 0xFFFF;
            return;
        default:
            if (OptionalInteger* field = findField<ObjectDefinition, OptionalInteger>(
                    object, ObjectIntegers, definition.key))
                *field = *number;
        }
    }

    // Class keys need a current object whose type takes the key; all others are skipped.
    void applyClassKey(const KeyDefinition& definition, std::string_view value) {
        if (currentObject_ == nullptr || !objectClassTakesKey(currentObject_->type, definition.key))
            return;
        switch (definition.key) {
        case Key::LineX1:
        case Key::LineY1:
        case Key::LineX2:
        case Key::LineY2:
            applyLineEndPoint(definition.key, value);
            return;
        default:
            // Kept in text order; a key given twice is stored twice.
            currentObject_->classKeys.push_back(
                {definition.key, readTextValue(definition.type, value)});
        }
    }

    // End points build up in pendingEndPoints_ and reach the object only when LineY2 arrives, so
    // values given after LineY2 stay pending until another LineY2.
    void applyLineEndPoint(Key key, std::string_view value) {
        const std::optional<std::int32_t> number = readIntegerValue(value);
        if (!number) return;
        switch (key) {
        case Key::LineX1:
            pendingEndPoints_.x1 = *number;
            return;
        case Key::LineY1:
            pendingEndPoints_.y1 = *number;
            return;
        case Key::LineX2:
            pendingEndPoints_.x2 = *number;
            return;
        default:
            // Only LineY2 reaches this branch, since applyClassKey sends just the four end point
            // keys.
            pendingEndPoints_.y2 = *number;
            currentObject_->lineEndPoints = pendingEndPoints_;
        }
    }

    // Outside menu blocks only the block markers count.
    void beginMenu(Key key) {
        if (key == Key::MenuBegin) {
            // A second main menu block replaces the first one's items.
            model_.mainMenu.clear();
            menuLevels_.push_back(&model_.mainMenu);
        } else if (key == Key::TrayMenuBegin) {
            // A tray block in another kind of publication is skipped as a whole, so that its
            // submenus cannot be taken for a main menu.
            if (options_.trayPublication) model_.trayMenu.clear();
            // A null level marks the block to be read and dropped.
            menuLevels_.push_back(options_.trayPublication ? &model_.trayMenu : nullptr);
        }
    }

    // Inside a menu block. A level without items (nullptr) is read and dropped.
    void applyMenuLine(const KeyDefinition& definition, std::string_view value) {
        // Keys of other sections inside a menu block are dropped.
        if (definition.section != KeySection::Menu) return;
        std::vector<MenuItemDefinition>* items = menuLevels_.back();
        switch (definition.key) {
        case Key::MenuBegin:
            if (menuLevels_.size() >= MaximumPublicationNesting) throw NestingTooDeep();
            // A nested block becomes the submenu of the last item; with no item, or inside a
            // dropped level, it is read and dropped.
            menuLevels_.push_back(items != nullptr && !items->empty() ? &items->back().children
                                                                      : nullptr);
            return;
        case Key::MenuEnd:
            // Closing the outermost level empties menuLevels_, and lines are then dispatched by
            // section again.
            menuLevels_.pop_back();
            return;
        case Key::MenuName:
            // A new item takes the name as its caption too, until a MenuText line replaces it.
            if (items != nullptr) {
                MenuItemDefinition item;
                item.name = value;
                item.caption = value;
                items->push_back(std::move(item));
            }
            return;
        default:
            // Other menu keys apply to the last item; before any item they are dropped.
            if (items != nullptr && !items->empty())
                applyMenuItemKey(items->back(), definition, value);
        }
    }

    // Text keys are stored as they stand; the rest need a number, and an unparsed value leaves the
    // item unchanged.
    static void applyMenuItemKey(MenuItemDefinition& item, const KeyDefinition& definition,
                                 std::string_view value) {
        switch (definition.key) {
        case Key::MenuText:
            item.caption = value;
            return;
        case Key::MenuAction:
            item.action = readLinesValue(value);
            return;
        case Key::MenuVariable:
            item.checkVariable = value;
            return;
        case Key::MenuImage:
            item.imageFile = value;
            return;
        default:
            break;
        }
        const std::optional<std::int32_t> number = readIntegerValue(value);
        if (!number) return;
        if (definition.key == Key::MenuState)
            item.state = *number;
        else if (definition.key == Key::MenuKey)
            item.shortcut = *number & 0xFFFF;
        else if (definition.key == Key::MenuImageTransparentColour)
            item.imageTransparentColour = *number;
    }

    PublicationModel& model_;
    const PublicationReadOptions& options_;
    PageNames pageNames_;
    // Empty until a NewPage or MasterPage line selects a page.
    std::optional<std::size_t> currentPage_;
    // Points into a page's object list or a holder's children; stays at the last created object
    // until the next one is made.
    ObjectDefinition* currentObject_ = nullptr;
    LineEndPoints pendingEndPoints_;
    // The holders of the open group and container levels; empty at the top level.
    std::vector<ObjectDefinition*> levels_;
    // The item lists of the open menu levels; empty outside menu blocks.
    std::vector<std::vector<MenuItemDefinition>*> menuLevels_;
};

} // namespace

// Every std::exception ends the load, stream errors from the line reader included; the model keeps
// what was read before it, and success stays false.
PublicationReadResult readPublicationText(InputStream& stream,
                                          const PublicationReadOptions& options) {
    PublicationReadResult result;
    try {
        PublicationTextReader(result.model, options).read(stream);
        // A read ended early by a top level end marker still counts as a success.
        result.success = true;
    } catch (const std::exception& error) {
        result.errorMessage = error.what();
    }
    return result;
}

} // namespace tomelet
