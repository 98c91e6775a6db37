/*
 * Holds the publication a window plays and builds it in steps. The constructor leaves only the
 * master page and configures the timers. takeSettings copies the settings and texts, forcing
 * window values for screen-saver and configuration runs. createPages must come after it, because
 * the page display reads the settings' page-change and startup actions. createObjects then places
 * the objects on those pages.
 */
#include "shell/PlayingPublication.h"

#include "objects/core/PublicationObjects.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "shell/PublicationMenus.h"
#include "windows/TomeletTray.h"

#include <QGuiApplication>

namespace tomelet {
namespace {

// The window settles before the first page shows, except when it shows one already: a
// chained publication's window stays on the screen.
constexpr int SettlingMilliseconds = 150;
// updateTimer repeats, since only the settling timer is set single-shot.
constexpr int UpdateTimerMilliseconds = 1000;

} // namespace

HiddenPointer::HiddenPointer() {
    // Qt's override cursors stack, so each HiddenPointer pushes one blank cursor and its
    // destructor pops it. Emplacing or resetting the optional member shows or hides the pointer.
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
}

HiddenPointer::~HiddenPointer() {
    QGuiApplication::restoreOverrideCursor();
}

PlayingPublication::PlayingPublication(ImageCache& images, std::optional<ChainedStart> chainedStart)
    : pages_(std::make_unique<TTLPageList>(nullptr, images)), chainedStart_(chainedStart) {
    settlingTimer.setSingleShot(true);
    // Never shorter than the settling time.
    settlingTimer.setTimerType(Qt::PreciseTimer);
    // An interval of 0 fires on the next pass of the event loop, so a chained window starts
    // without waiting.
    settlingTimer.setInterval(chainedStart_ ? 0 : SettlingMilliseconds);
    updateTimer.setInterval(UpdateTimerMilliseconds);
}

PlayingPublication::~PlayingPublication() = default;

void PlayingPublication::takeSettings(const PublicationModel& model, RunMode mode) {
    settings = model.settings;
    localisedTexts = model.localisedTexts;
    runMode = mode;
    // These modes overwrite the model's own values for these fields, whatever the publication
    // chose.
    if (runMode == RunMode::ScreenSaver) {
        settings.windowStyle = 1;
        settings.windowOrder = 1;
        settings.noCtrlAltDel = true;
    } else if (runMode == RunMode::Configure || runMode == RunMode::ConfigureOwned) {
        settings.windowStyle = 0;
        settings.windowProperties = 13;
    }
    // Derived after the overrides, so the style matches the run mode.
    style = windowStyleFrom(settings.windowStyle);
}

void PlayingPublication::createPages(const PublicationModel& model, VariableStore& variables,
                                     PageChangeHost& host) {
    // The model's entry 0 is the master page's background. Later entries are inserted at their own
    // index: three entries give the master plus pages 1 and 2. An empty model leaves the master as
    // constructed.
    if (!model.pages.empty()) pages_->masterBackground().applyDefinition(model.pages[0].background);
    for (std::size_t index = 1; index < model.pages.size(); ++index)
        pages_->insertPage(model.pages[index].name, int(index))
            .background()
            .applyDefinition(model.pages[index].background);
    // Built only once every page exists, with the actions from the settings taken earlier.
    pageDisplay_ = std::make_unique<PageDisplay>(*pages_, variables, host,
                                                 settings.pageChangeAction, settings.startupAction);
}

void PlayingPublication::createObjects(const PublicationModel& model,
                                       ObjectEnvironment& environment) {
    objects_ = std::make_unique<PublicationObjects>(*pages_, environment);
    objects_->create(model);
}

} // namespace tomelet
