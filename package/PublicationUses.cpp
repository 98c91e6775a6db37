/*
 * Walks a read PublicationModel and lists where it uses scripts, files, fonts, effects and
 * objects, each use tagged with a UsePlace naming its page, holder and key. collectUses visits the
 * publication settings first, then each page with its objects and their children depth first, then
 * the main and tray menus recursively. Empty scripts and names are never listed. Script uses keep
 * the address of the model's own string, so they stay meaningful only while the model lives
 * unchanged.
 */
#include "package/PublicationUses.h"

#include "package/ObjectScriptKeys.h"

#include <string_view>

namespace tomelet {
namespace {

struct KeyName {
    PublicationKey key;
    std::string_view text;
};

// The object keys that name files to read.
constexpr KeyName ObjectFileKeys[] = {
    {PublicationKey::UpImage, "UPIMAGE"},       {PublicationKey::DownImage, "DOWNIMAGE"},
    {PublicationKey::OverImage, "OVERIMAGE"},   {PublicationKey::FileName, "FILENAME"},
    {PublicationKey::ThumbImage, "THUMBIMAGE"}, {PublicationKey::TrackImage, "TRACKIMAGE"},
    {PublicationKey::LibraryImage, "LIBIMAGE"},
};

// Linear search; nullptr when the key names no file.
const KeyName* findKey(const auto& table, PublicationKey key) {
    for (const KeyName& entry : table)
        if (entry.key == key) return &entry;
    return nullptr;
}

class UseCollector {
public:
    explicit UseCollector(PublicationUses& uses) : uses_(uses) {}

    void settings(const PublicationSettings& settings) {
        const UsePlace publication;
        const std::pair<const std::string&, std::string_view> scripts[] = {
            {settings.startupAction, "STARTUPACTION"},
            {settings.shutdownAction, "SHUTDOWNACTION"},
            {settings.activateAction, "ACTIVATEACTION"},
            {settings.deactivateAction, "DEACTIVATEACTION"},
            {settings.pageChangeAction, "PAGECHANGEACTION"},
            {settings.resizedAction, "RESIZEDACTION"},
            {settings.returnAction, "RETURNACTION"},
            {settings.subroutineAction, "SUBROUTINEACTION"},
        };
        for (const auto& [script, key] : scripts)
            addScript(publication, key, script);
        const std::pair<const std::string&, std::string_view> files[] = {
            {settings.shapeFile, "SHAPEFILE"},         {settings.helpFile, "HELPFILE"},
            {settings.applicationCursor, "APPCURSOR"}, {settings.hotSpotCursor, "HOTSPOTCURSOR"},
            {settings.dragCursor, "DRAGCURSOR"},       {settings.busyCursor, "BUSYCURSOR"},
            {settings.alertBoxImage, "ALERTBOXIMAGE"}, {settings.messageBoxImage, "MSGBOXIMAGE"},
            {settings.exitBoxImage, "EXITBOXIMAGE"},
        };
        for (const auto& [file, key] : files)
            addNamed(uses_.files, publication, key, file);
        addNamed(uses_.fonts, publication, "CUSTOMFONTNAME", settings.customFontName);
    }

    // Page 0 shows as the master page in UsePlace::text, the others by their name.
    void page(int index, const PageDefinition& page) {
        UsePlace place{index, page.name, {}, {}};
        addScript(place, "PGENTERACTION", page.background.enterAction);
        addScript(place, "PGEXITACTION", page.background.exitAction);
        addNamed(uses_.files, place, "PAGEWALLPAPER", page.background.wallpaperFile);
        addNamed(uses_.effects, place, "PAGEEFFECT", page.background.effect);
        for (const ObjectDefinition& object : page.objects)
            this->object(place, object);
    }

    void menu(const std::vector<MenuItemDefinition>& items) {
        for (const MenuItemDefinition& item : items) {
            // Page -1, so the place text shows no page, only the item.
            const UsePlace place{-1, {}, "menu item " + item.name, {}};
            addScript(place, "MENUACTION", item.action);
            addNamed(uses_.files, place, "MENUIMAGE", item.imageFile);
            menu(item.children);
        }
    }

private:
    void object(const UsePlace& pagePlace, const ObjectDefinition& object) {
        UsePlace place = pagePlace;
        // Nested objects get the page's place again, so their holder names only the object itself,
        // not its holders.
        place.holder = "object " + object.name;
        // Every object is listed, nested ones included, whether or not it uses anything.
        uses_.objects.push_back({place, object.type});
        for (const ObjectKeyValue& value : object.classKeys) {
            // Script keys are checked first, then file keys, then the font.
            if (const std::optional<std::string_view> script = objectScriptKeyName(value.key))
                addScript(place, *script, value.value);
            // A web browser's file is as often an address as a file.
            else if (const KeyName* file = findKey(ObjectFileKeys, value.key);
                     file && object.type != ObjectType::WebBrowser)
                addNamed(uses_.files, place, file->text, value.value);
            else if (value.key == PublicationKey::Font)
                addNamed(uses_.fonts, place, "FONT", value.value);
        }
        for (const ObjectDefinition& child : object.children)
            this->object(pagePlace, child);
    }

    // The place is taken by value, so each use gets its own key.
    void addScript(UsePlace place, std::string_view key, const std::string& script) {
        if (script.empty()) return;
        place.key = key;
        uses_.scripts.push_back({std::move(place), &script});
    }

    static void addNamed(std::vector<NamedUse>& uses, UsePlace place, std::string_view key,
                         const std::string& name) {
        if (name.empty()) return;
        place.key = key;
        uses.push_back({std::move(place), name});
    }

    PublicationUses& uses_;
};

} // namespace

std::string UsePlace::text(int line) const {
    std::string text;
    const auto add = [&text](std::string_view part) {
        if (!text.empty()) text += ", ";
        text += part;
    };
    if (page == 0) add("master page");
    if (page > 0) add("page " + pageName);
    if (!holder.empty()) add(holder);
    if (!key.empty()) add(key);
    if (line != 0) add("line " + std::to_string(line));
    return text;
}

// The order of visits fixes the order of uses in each list: settings, pages by index, main menu,
// tray menu.
PublicationUses collectUses(const PublicationModel& model) {
    PublicationUses uses;
    UseCollector collector(uses);
    collector.settings(model.settings);
    for (std::size_t index = 0; index < model.pages.size(); ++index)
        collector.page(static_cast<int>(index), model.pages[index]);
    collector.menu(model.mainMenu);
    collector.menu(model.trayMenu);
    return uses;
}

} // namespace tomelet
