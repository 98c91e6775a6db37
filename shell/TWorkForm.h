#pragma once

#include "objects/core/ObjectEnvironment.h"
#include "package/Package.h"
#include "package/PublicationModel.h"
#include "pages/PageDisplay.h"
#include "platform/qt/PostedWork.h"
#include "shell/PlayingPublication.h"
#include "shell/RunMode.h"
#include "shell/WindowFrame.h"
#include "shell/WorkFormHost.h"
#include "windows/DialogPublication.h"

#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QScrollArea;

namespace tomelet {

class EmulatedRegistry;
class PublicationMenus;
class TTomeletTrayIcon;
class ImageCache;
class TTLPageList;
class VariableStore;

// Who asked the window to close, as [ShutdownSource] tells the shut-down script.
enum class ShutdownSource : std::uint8_t { Windows = 0, Tomelet = 1, CloseButton = 2 };

// The publication window: plays one publication at a time (chaining replaces it whole),
// hosts its pages in the page area, applies its window settings, handles its keys and runs
// the window's scripts. Its parts are implemented in the files the sections below name.
class TWorkForm final : public QWidget, private PageChangeHost, private ObjectEnvironment {
public:
    // TWorkForm.cpp: creation, the start and the scripts.

    TWorkForm(VariableStore& variables, ImageCache& images);
    ~TWorkForm() override;

    // What the command line and the package directory decide about the start.
    struct StartOptions {
        RunMode runMode = RunMode::Normal;
        std::vector<std::string> parameters;
        int directoryStartPage = 1;
        // A tray publication lives in the notification area.
        bool trayPublication = false;
    };

    // The part of the window's creation that follows reading the publication: the settings,
    // the pages with their backgrounds, the window's size and place, the start page selected
    // (without its scripts). The window is still hidden.
    void createFromPublication(const PublicationModel& model, const StartOptions& start);
    // The scripting that plays in the window, set once it is made and cleared (null) before
    // it goes.
    void setHost(WorkFormHost* host);
    // Shows the window as its style asks (full screen for style 1); the start follows the
    // first paint.
    void present();

    // Starts `script` unless the publication is shutting down.
    void RunAction(std::string_view script, std::string_view parameter, std::uint8_t flags,
                   std::uint8_t source);
    // Work that runs after the current message, from the window's queue: a script of an
    // object or of the window, a call of a subroutine, a page change with scripts.
    void postScript(std::string script, std::string name, std::uint8_t flags, std::uint8_t source);
    void postSubroutineCall(std::string label);
    void postPageChange(int target);
    // The auto-return script waits for a pause in the user's input and the scripts' work:
    // every key, click, page display and script line starts its wait again.
    void restartAutoReturn();

    TTLPageList& pageList() const { return publication_->pages(); }
    // Null until the publication's objects are made.
    PublicationObjects* objects() const { return publication_->objects(); }
    PageDisplay& pageDisplay() const { return *publication_->pageDisplay(); }
    const PublicationSettings& settings() const { return publication_->settings; }
    // A screen saver on show that ends on the user's first key or mouse move (MOUSEEXIT).
    bool inputEndsScreenSaver() const;
    const LocalisedTextTable& localisedTexts() const { return publication_->localisedTexts; }
    // What the dialogs of this publication use: its settings, texts, pictures and window.
    DialogPublication dialogPublication() {
        return {publication_->settings, publication_->localisedTexts, images_, this};
    }
    const QRect& pageArea() const { return publication_->pageArea; }
    // The menu bar's height (0 without one) and the client area below it.
    int menuBarHeight() const;
    QRect clientRect() const { return rect().adjusted(0, menuBarHeight(), 0, 0); }
    WindowStyle style() const { return publication_->style; }
    const WindowFrame& frame() const { return publication_->frame; }
    // From the start of the publication's loading to its start, and again once it closes.
    bool loading() const { return publication_->loading(); }
    bool shuttingDown() const override { return publication_->shuttingDown(); }
    // The playing publication's menus; its tray icon, null unless it is a tray publication.
    PublicationMenus* menus() const { return publication_->menus.get(); }
    TTomeletTrayIcon* trayIcon() const { return publication_->trayIcon.get(); }

    // TWorkFormGeometry.cpp: size, place, saved position, order and shape.

    // Sizes and places the window for a page area of the given size.
    void SizeWindow(int width, int height);
    // The window's place and size under WINDOWREGKEY: written when the window closes, read
    // back when it is sized. Nothing happens without the key.
    void SaveWindowPosition();
    void RestoreWindowPosition();
    // Where the position is kept; the user's emulated registry unless told otherwise.
    void setPositionRegistry(EmulatedRegistry& registry) { positionRegistry_ = &registry; }
    // Script-driven changes of the window ([ClientWidth], [PubWidth], [WindowOrder], ...).
    // A change of the client size runs the size-changed script.
    void setClientSize(int width, int height);
    // The page area's new size: the window sized to its pages grows or shrinks with it; a
    // window that covers the monitor keeps its size and lays the pages out anew.
    void setPageAreaSize(int width, int height);
    // 0 normal, 1 on top, 2 at the bottom.
    void setWindowOrder(int order);
    int windowOrder() const { return publication_->settings.windowOrder; }
    // Restores a minimized window, or brings it to the front: another start of the
    // publication handed its command line over.
    void bringToFront();

    // TWorkFormInput.cpp: keys and the input lock.

    // The input lock, nested: the first lock disables the pages and the program's other
    // windows and holds the auto-return script back; the last unlock undoes it.
    void SetInputEnabled(bool enabled);
    bool inputEnabled() const { return inputLocks_ == 0; }

    // TWorkFormClosing.cpp: the close sequence.

    // A close request with its source; the close query may refuse it.
    void requestClose(ShutdownSource source);
    // Set once the window has closed: the value of [AppExitCode] at that moment.
    int exitCode() const { return exitCode_; }

    // TWorkFormChaining.cpp: another publication in this window.

    // The close query first (false: it refused, and the publication goes on); then, once
    // the scripts have ended, the close and destroy steps without ending the player: the
    // publication goes whole, the variables too with `clearVariables`, and the window waits
    // for createFromPublication and present() with the next publication.
    // `closeWindows`: the floating windows close too; otherwise they stay open for the next.
    bool beginChaining(bool closeWindows);
    void closeForChaining(bool clearVariables);

protected:
    // TWorkForm.cpp
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // TWorkFormGeometry.cpp
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // TWorkFormClosing.cpp
    void closeEvent(QCloseEvent* event) override;

private:
    // TWorkForm.cpp
    // Puts `publication` in the window in place of the one before, which goes.
    void installPublication(std::unique_ptr<PlayingPublication> publication);
    // The first paint has come: the start follows once the window has settled.
    void firstPaintDue();
    void firstPaintStart();
    void beforeFirstShow();
    void applicationStateChanged(Qt::ApplicationState state);
    void autoReturnDue();
    void updateTimerTick();
    void notifyChanged(std::string_view name);
    void createMenus(const PublicationModel& model, bool trayPublication);
    // A tray publication goes to the tray once it has started, unless its start-up script
    // set [StartInSystemTray] to false.
    void startInTray();
    void tellPlugIns(std::int32_t code, std::int32_t value = 0);

    void runPageScript(std::string_view script, std::uint8_t source, std::string_view parameter,
                       bool navigationRefusedInRun) override;
    void pageAboutToChange(int target) override;
    void pageDisplayed(int index) override;

    VariableStore& variables() override { return variables_; }
    ImageCache& images() override { return images_; }
    Package& package() override { return Package::instance(); }
    Colour linkColour() const override { return publication_->settings.linkColour; }
    std::string localisedText(LocalisedText id) const override {
        return publication_->localisedTexts[std::size_t(id)];
    }
    void runObjectScript(std::string_view script, std::uint8_t flags, std::uint8_t source,
                         int objectType, std::string_view name) override;
    bool hasSubroutine(std::string_view label) const override;
    void runSubroutine(std::string_view label, std::uint8_t flags) override;
    bool objectEventsSuppressed() const override { return publication_->loading(); }
    bool showMarquee() const override { return publication_->settings.showMarquee; }
    bool chainedStart() const override { return publication_->chained(); }

    // TWorkFormGeometry.cpp
    void applyWindowFlags();
    void runResizedActionIfClientChanged(const QSize& before);
    void applyShape();
    // The menu bar at the top, the page area's scroller below it.
    void layOutClientArea();

    // TWorkFormInput.cpp
    // The input events of this window's widgets: the publication's keys, and the
    // auto-return's restart.
    bool filterInput(QObject* watched, QEvent* event);
    // A screen saver shown with MOUSEEXIT closes on a key, a button, the wheel, or a move
    // out of the small box around the first position the pointer was seen at. True when
    // the event closed the window.
    bool mouseExitCloses(const QEvent& event);
    // The page keys and Esc; true when the key was taken.
    bool handleKey(QKeyEvent& key);

    // TWorkFormClosing.cpp
    bool closeQuery();
    // Asks whether to keep the publication open while its mail is being sent.
    bool keepOpenForMail();
    void closeSteps(bool closeWindows = true);
    void destroySteps();

    VariableStore& variables_;
    ImageCache& images_;
    EmulatedRegistry* positionRegistry_;
    WorkFormHost* host_;
    QScrollArea* scroller_;
    std::unique_ptr<PlayingPublication> publication_;
    bool applicationActive_ = false;
    int inputLocks_ = 0;
    ShutdownSource shutdownSource_ = ShutdownSource::Windows;
    int exitCode_ = 0;
    // Page changes wait here for the queue to be pumped.
    PostedWorkQueue postedWork_;
};

} // namespace tomelet
