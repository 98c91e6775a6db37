/*
 * Binds commands that change a named page's background, effect and master-page showing. namedPage
 * finds the page and clears [LastError] first, and each command then edits that page's
 * TTomeletBackground. refreshIfShown reapplies the master layer and repaints only when the edited
 * page is the one on show.
 */
#include "shell/PageCommands.h"

#include "engine/CommandRegistry.h"
#include "engine/ScriptRun.h"
#include "engine/VariableStore.h"
#include "pages/ColourNames.h"
#include "pages/PageDisplay.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "platform/CodePage.h"
#include "shell/TWorkForm.h"

namespace tomelet {
namespace {

// Page 1..n named by the first argument, with [LastError] cleared; none, with the
// interpreter's error reported, for any other name.
TTomeletBackground* namedPage(CommandCall& call, const TWorkForm& window) {
    call.variables.SetLastError("");
    const std::string& name = call.arguments[1];
    const int index = window.pageList().indexOfName(name);
    if (index < 1) {
        call.run.ReportError(PageNotFoundCode, name);
        return nullptr;
    }
    return &window.pageList().page(index)->background();
}

// A changed page that is on show gets the master layer anew and is repainted.
void refreshIfShown(const TWorkForm& window, const TTomeletBackground& page) {
    TTLPageList& pages = window.pageList();
    const TTLPage* shown = pages.page(pages.PageIndex());
    // Pages are matched by background object, not by index; when no page is shown, nothing is
    // refreshed.
    if (!shown || &shown->background() != &page) return;
    pages.applyMasterPage(pages.PageIndex());
    window.pageDisplay().RefreshPage();
}

void setColour(Colour& colour, std::string_view text) {
    // Text that colourFromText cannot read leaves the colour as it was.
    if (const std::optional<Colour> value = colourFromText(text)) colour = *value;
}

void changeLook(BackgroundLook& look, const ScriptArguments& arguments) {
    // Argument 2 names the style, 3 and 4 the colours, 5 the wallpaper file and 6 the options; a
    // style other than the three below leaves the look unchanged.
    const std::string& style = arguments[2];
    const std::string& options = arguments[6];
    if (equalsIgnoreCase(style, "Wallpaper")) {
        look.style = BackgroundStyle::Wallpaper;
        if (!arguments[5].empty()) look.wallpaperFile = arguments[5];
        // Options are tested in this order and the first one found wins: "Stretch Tile" gives a
        // tiled wallpaper, and options that name none of the three keep the wallpaper style.
        if (containsIgnoreCase(options, "Tile"))
            look.wallpaperStyle = WallpaperStyle::Tiled;
        else if (containsIgnoreCase(options, "Center"))
            look.wallpaperStyle = WallpaperStyle::Centred;
        else if (containsIgnoreCase(options, "Stretch"))
            look.wallpaperStyle = WallpaperStyle::Stretched;
    } else if (equalsIgnoreCase(style, "Gradient")) {
        look.style = BackgroundStyle::Gradient;
        setColour(look.gradientColour1, arguments[3]);
        setColour(look.gradientColour2, arguments[4]);
        // Horizontal sets angle 0 and Vertical sets 1; Horizontal wins when both are named, and
        // other options keep the angle.
        if (containsIgnoreCase(options, "Horizontal"))
            look.gradientAngle = 0;
        else if (containsIgnoreCase(options, "Vertical"))
            look.gradientAngle = 1;
    } else if (equalsIgnoreCase(style, "Solid")) {
        look.style = BackgroundStyle::Solid;
        setColour(look.colour, arguments[3]);
    }
}

void setShowMasterPage(CommandCall& call, const TWorkForm& window, bool show) {
    TTomeletBackground* page = namedPage(call, window);
    // Asking for the state the page already has does nothing, so the shown page is not redrawn.
    if (!page || page->ShowMasterPage() == show) return;
    page->setShowMasterPage(show);
    refreshIfShown(window, *page);
}

} // namespace

void bindPageCommands(CommandRegistry& registry, TWorkForm& window) {
    registry.bind(CommandId::SetPageBackground, [&window](CommandCall& call) {
        TTomeletBackground* page = namedPage(call, window);
        if (!page) return;
        // The look is copied, changed and stored whole, so fields the arguments do not touch keep
        // their values.
        BackgroundLook look = page->look();
        changeLook(look, call.arguments);
        page->setLook(look);
        refreshIfShown(window, *page);
    });
    registry.bind(CommandId::SetPageEffect, [&window](CommandCall& call) {
        TTomeletBackground* page = namedPage(call, window);
        if (!page) return;
        // Empty arguments keep the current effect or options, and unlike the other commands this
        // one does not refresh the page.
        if (!call.arguments[2].empty()) page->setEffect(call.arguments[2]);
        if (!call.arguments[3].empty()) page->setEffectOptions(call.arguments[3]);
    });
    registry.bind(CommandId::ShowMasterPage,
                  [&window](CommandCall& call) { setShowMasterPage(call, window, true); });
    registry.bind(CommandId::HideMasterPage,
                  [&window](CommandCall& call) { setShowMasterPage(call, window, false); });
}

} // namespace tomelet
