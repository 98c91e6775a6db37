#pragma once

#include "package/PublicationModel.h"
#include "pages/PageDisplay.h"
#include "shell/RunMode.h"
#include "shell/WindowFrame.h"

#include <QPoint>
#include <QRect>
#include <QTime>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace tomelet {

class ImageCache;
class ObjectEnvironment;
class PublicationMenus;
class TTomeletTrayIcon;
class PublicationObjects;
class TTLPageList;
class VariableStore;

// Where the playing publication is in its life in the window. The order is the order of
// that life: a later phase never goes back to an earlier one.
enum class PublicationPhase : std::uint8_t {
    Loading,  // its text is being read: no pages or objects yet
    Hidden,   // built, its start page chosen (without its scripts); the window is hidden
    Shown,    // the window shows; the first paint has not come
    Settling, // painted once: the window settles before the start page shows
    Playing,  // the start page shows; scripts and input run
    Closing,  // the close query passed and the close steps ran: no script starts
    Closed,   // the window closed with it: the player ends
};

// A publication started by RunTomelet from the one before it in the same window.
struct ChainedStart {
    // The window stays where it is, unless the publication before covered the monitor.
    bool keepsWindowPlace = false;
};

// The pointer hidden while it is over the screen saver that a mouse move ends.
class HiddenPointer final {
public:
    HiddenPointer();
    ~HiddenPointer();
    HiddenPointer(const HiddenPointer&) = delete;
    HiddenPointer& operator=(const HiddenPointer&) = delete;
};

// The publication the window plays: its settings and texts, its pages with their display
// and objects, its timers, and its phase. Chaining replaces it whole, so nothing of one
// publication is left over for the next.
class PlayingPublication final {
public:
    // The pages hold only the master page.
    PlayingPublication(ImageCache& images, std::optional<ChainedStart> chainedStart);
    ~PlayingPublication();
    PlayingPublication(const PlayingPublication&) = delete;
    PlayingPublication& operator=(const PlayingPublication&) = delete;

    // The settings as the run mode changes them (a screen saver covers the screen on top;
    // its configuration shows in a plain window), and the texts.
    void takeSettings(const PublicationModel& model, RunMode runMode);
    // Every page with its background, and the page display that runs their scripts.
    void createPages(const PublicationModel& model, VariableStore& variables, PageChangeHost& host);
    void createObjects(const PublicationModel& model, ObjectEnvironment& environment);

    PublicationPhase phase() const { return phase_; }
    void enter(PublicationPhase phase) { phase_ = phase; }
    // From the start of its loading to its start, and again once it closes.
    bool loading() const { return phase_ != PublicationPhase::Playing; }
    bool shuttingDown() const { return phase_ >= PublicationPhase::Closing; }
    // The window's first paint has come.
    bool painted() const { return phase_ >= PublicationPhase::Settling; }
    bool chained() const { return chainedStart_.has_value(); }
    // Until it starts, a publication chained in a window that did not cover the monitor
    // keeps the window where it is.
    bool keepsWindowPlace() const {
        return chainedStart_ && chainedStart_->keepsWindowPlace &&
               phase_ < PublicationPhase::Playing;
    }

    TTLPageList& pages() const { return *pages_; }
    // Null until the pages are created.
    PageDisplay* pageDisplay() const { return pageDisplay_.get(); }
    PublicationObjects* objects() const { return objects_.get(); }

    PublicationSettings settings;
    LocalisedTextTable localisedTexts;
    RunMode runMode = RunMode::Normal;
    WindowStyle style = WindowStyle::Normal;
    WindowFrame frame;
    QRect pageArea;
    int startPage = 0;
    // Where the window was first shown: an immovable window goes back there.
    QPoint shownPosition;
    // A screen saver that a mouse move ends: the box around the pointer's first position.
    std::optional<QRect> mouseExitBox;
    std::optional<HiddenPointer> hiddenPointer;
    // A left press on a window that the drag moves: the next move starts the system's move.
    bool dragMoveArmed = false;

    // The wait between the first paint and the start.
    QTimer settlingTimer;
    // The clock variables' tick, and the auto-return script's wait.
    QTimer updateTimer;
    QTimer autoReturnTimer;
    // The last script line, input or page shown while the auto-return wait ran: noted instead
    // of restarting the timer, which, when it fires, waits on for the rest.
    std::chrono::steady_clock::time_point lastActivity;
    QTime previousTick;

    // The main and tray menus; the tray icon of a tray publication, which shows the tray menu.
    std::unique_ptr<PublicationMenus> menus;
    std::unique_ptr<TTomeletTrayIcon> trayIcon;

private:
    // First, so that the page display and the objects go before the pages they live on.
    std::unique_ptr<TTLPageList> pages_;
    std::unique_ptr<PageDisplay> pageDisplay_;
    std::unique_ptr<PublicationObjects> objects_;
    PublicationPhase phase_ = PublicationPhase::Loading;
    std::optional<ChainedStart> chainedStart_;
};

} // namespace tomelet
