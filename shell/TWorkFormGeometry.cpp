// The publication window's size, place, saved position, order and shape.

#include "commands/RegistryValueText.h"
#include "imaging/Region.h"
#include "package/imagecache/ImageCache.h"
#include "pages/ActionSources.h"
#include "pages/TTLPageList.h"
#include "platform/EmulatedRegistry.h"
#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtRegion.h"
#include "platform/qt/QtScreens.h"
#include "shell/PublicationMenus.h"
#include "shell/SavedWindowPosition.h"
#include "shell/TWorkForm.h"
#include "shell/WindowPlacement.h"
#include "windows/TomeletTray.h"

#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>
#include <tomelet/plugin.h>

namespace tomelet {
namespace {

// Painting under a window mask of about a million rectangles crashes the toolkit's raster
// painter, and the display server takes a shape in one request of bounded size. Real shapes
// need a few thousand; a picture beyond this is refused and the window stays rectangular.
constexpr std::size_t MaximumShapeRectangles = std::size_t(1) << 18;

// The opaque pixels of a picture with an alpha channel: those whose alpha is not zero.
// None when there are none, or more runs than a window shape may have.
std::optional<Region> regionFromAlpha(const Bitmap& bitmap) {
    std::vector<Rectangle> runs;
    // Each row yields one rectangle one pixel high per run of opaque pixels. For example, alphas
    // 0,255,255,0,255 give [1,3) and [4,5). The outer test stops the scan at the first row that
    // takes the count past the limit; that count then fails the test below.
    for (int y = 0; y < bitmap.height() && runs.size() <= MaximumShapeRectangles; ++y) {
        int x = 0;
        while (x < bitmap.width()) {
            while (x < bitmap.width() && bitmap.pixel(x, y)[3] == 0)
                ++x;
            const int start = x;
            while (x < bitmap.width() && bitmap.pixel(x, y)[3] != 0)
                ++x;
            if (x > start) runs.push_back({start, y, x, y + 1});
        }
    }
    if (runs.empty() || runs.size() > MaximumShapeRectangles) return std::nullopt;
    return Region(runs);
}

} // namespace

void TWorkForm::applyWindowFlags() {
    const WindowFrame& frame = publication_->frame;
    Qt::WindowFlags flags = Qt::Window;
    // Every style but Normal is frameless. For Normal, CustomizeWindowHint keeps only the
    // decorations added here, and the close, minimize and maximize buttons come only with the
    // system menu.
    if (publication_->style != WindowStyle::Normal) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint;
        if (frame.titleBar) flags |= Qt::WindowTitleHint;
        if (frame.systemMenu) {
            flags |= Qt::WindowSystemMenuHint;
            if (!frame.closeDisabled) flags |= Qt::WindowCloseButtonHint;
            if (frame.minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
            if (frame.maximizeButton) flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (publication_->settings.windowOrder == 1) flags |= Qt::WindowStaysOnTopHint;
    if (publication_->settings.windowOrder == 2) flags |= Qt::WindowStaysOnBottomHint;
    setWindowFlags(flags);
}

void TWorkForm::SizeWindow(int width, int height) {
    PlayingPublication& publication = *publication_;
    const PublicationSettings& settings = publication.settings;
    const WindowStyle style = publication.style;
    TTLPageList& pages = publication.pages();
    // A window without area never paints, and the publication would wait for its first paint
    // for ever: an area of no size, or a negative one, is one pixel.
    width = std::max(1, width);
    height = std::max(1, height);
    publication.pageArea = QRect(0, 0, width, height);
    // The frame is recomputed from the style before the flags, because applyWindowFlags reads it.
    publication.frame = windowFrameFor(style, settings.windowProperties);
    applyWindowFlags();
    const MonitorAreas areas = monitorAreasOf(*this);

    QPalette colours = scroller_->viewport()->palette();
    const bool coversMonitor = style == WindowStyle::FullScreen || style == WindowStyle::WorkArea;
    // This colour shows where the pages do not fill the viewport. Windows that cover the monitor
    // use the publication's background colour; others use the palette's button colour.
    colours.setColor(QPalette::Window, coversMonitor
                                           ? toQColor(settings.backgroundColour)
                                           : QApplication::palette().color(QPalette::Button));
    scroller_->viewport()->setPalette(colours);

    // Auto-sized pages follow the viewport and never scroll; a shaped window never scrolls.
    // Otherwise the pages keep the asked size, and scroll bars appear when the client is smaller.
    const bool fillsClient = settings.screenAutoSize && style != WindowStyle::Shaped;
    scroller_->setWidgetResizable(fillsClient);
    const Qt::ScrollBarPolicy scrollBars = fillsClient || style == WindowStyle::Shaped
                                               ? Qt::ScrollBarAlwaysOff
                                               : Qt::ScrollBarAsNeeded;
    scroller_->setHorizontalScrollBarPolicy(scrollBars);
    scroller_->setVerticalScrollBarPolicy(scrollBars);
    if (!fillsClient) pages.setFixedSize(width, height);

    if (coversMonitor) {
        scroller_->setAlignment(Qt::AlignCenter);
        // When the pages fill the client, the page area becomes the whole monitor area or work
        // area rather than the asked size.
        const QRect target = style == WindowStyle::FullScreen ? areas.full : areas.work;
        setGeometry(target);
        if (fillsClient) publication.pageArea = QRect(QPoint(0, 0), target.size());
    } else {
        scroller_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The client is limited to the work area. For example, a 2000×900 page area on a 1920×1040
        // work area gives a 1920×900 client, and the window is taller by the menu bar.
        const QSize client(std::min(width, areas.work.width()),
                           std::min(height, areas.work.height()));
        const QSize window = client + QSize(0, menuBarHeight());
        resize(window);
        if (style == WindowStyle::Normal && !publication.frame.sizeable) setFixedSize(window);
        // A chained start that keeps the window's place skips both placing and the saved position.
        // Otherwise placeWindow sets a default place, and a saved position, when there is one,
        // overrides it.
        if (!publication.keepsWindowPlace()) {
            const WindowPoint place =
                placeWindow(settings.windowPosition, areas.work.width(), areas.work.height(),
                            client.width(), client.height());
            move(place.x, place.y);
            RestoreWindowPosition();
        }
    }
    // The layout and the page area come last, after the resize and any restored size, so both use
    // the final client.
    layOutClientArea();
    pages.setPageArea(publication.pageArea);
}

int TWorkForm::menuBarHeight() const {
    const QMenuBar* bar = menus() ? menus()->menuBar() : nullptr;
    return bar ? bar->sizeHint().height() : 0;
}

void TWorkForm::layOutClientArea() {
    const QRect client = clientRect();
    if (QMenuBar* bar = menus() ? menus()->menuBar() : nullptr)
        bar->setGeometry(0, 0, width(), client.top());
    scroller_->setGeometry(client);
}

void TWorkForm::RestoreWindowPosition() {
    PlayingPublication& publication = *publication_;
    const std::optional<WindowPositionValue> address =
        windowPositionValue(publication.settings.windowRegistryKey);
    // Nothing is restored when the key names no value, the read fails or the value is absent.
    if (!address) return;
    const RegistryOutcome read =
        positionRegistry_->read(address->root, address->keyPath, address->valueName);
    if (read.status != RegistryStatus::Done || !read.value) return;
    const SavedWindowPosition saved = readWindowPosition(registryValueText(*read.value));
    // The size is restored only for a sizeable frame with both width and height saved. A missing
    // left or top keeps the current coordinate, and keptOnDesktop uses the frame's outer size to
    // keep the window on the desktop.
    if (publication.frame.sizeable && saved.width && saved.height)
        resize(*saved.width, *saved.height);
    const QRect desktop = monitorAreasOf(*this).desktop;
    move(keptOnDesktop(saved.left.value_or(x()), desktop.width(), frameGeometry().width()),
         keptOnDesktop(saved.top.value_or(y()), desktop.height(), frameGeometry().height()));
    if (saved.maximized) setWindowState(windowState() | Qt::WindowMaximized);
    // A sizeable normal window's pages take the client size the restore left, maximized included.
    if (publication.style == WindowStyle::Normal && publication.frame.sizeable) {
        publication.pageArea = QRect(QPoint(), clientRect().size());
        publication.pages().setPageArea(publication.pageArea);
    }
}

void TWorkForm::SaveWindowPosition() {
    const std::optional<WindowPositionValue> address =
        windowPositionValue(publication_->settings.windowRegistryKey);
    if (!address) return;
    // A maximized window saves its normal geometry with the maximized flag, so a restore sizes it
    // before maximizing again.
    const QRect restored = isMaximized() ? normalGeometry() : QRect(pos(), size());
    const std::string text = windowPositionText(restored.x(), restored.y(), restored.width(),
                                                restored.height(), isMaximized());
    // A value that exists keeps its type; the store's failures are not the user's concern.
    const RegistryOutcome before =
        positionRegistry_->read(address->root, address->keyPath, address->valueName);
    if (before.status == RegistryStatus::StoreFailure) return;
    positionRegistry_->write(address->root, address->keyPath, address->valueName,
                             registryValueToWrite(text, before.value));
}

void TWorkForm::runResizedActionIfClientChanged(const QSize& before) {
    // An unchanged size runs no resized script.
    if (size() != before)
        RunAction(publication_->settings.resizedAction, {}, 0, ActionSource::Resized);
}

void TWorkForm::setClientSize(int width, int height) {
    const QSize before = size();
    // Negative sizes become 0. A fixed-size window, where minimum equals maximum, gets a new fixed
    // size, since resize alone would be held to the old one.
    const QSize wanted(std::max(0, width), std::max(0, height));
    if (minimumSize() == maximumSize()) setFixedSize(wanted);
    resize(wanted);
    runResizedActionIfClientChanged(before);
}

void TWorkForm::setPageAreaSize(int width, int height) {
    PlayingPublication& publication = *publication_;
    const QSize before = size();
    publication.pageArea = QRect(0, 0, std::max(0, width), std::max(0, height));
    if (!scroller_->widgetResizable())
        publication.pages().setFixedSize(publication.pageArea.size());
    publication.pages().setPageArea(publication.pageArea);
    // Only normal and shaped windows follow the page area; windows covering the monitor keep their
    // size.
    if (publication.style == WindowStyle::Normal || publication.style == WindowStyle::Shaped) {
        const QSize window = publication.pageArea.size() + QSize(0, menuBarHeight());
        if (minimumSize() == maximumSize()) setFixedSize(window);
        resize(window);
    }
    runResizedActionIfClientChanged(before);
}

void TWorkForm::setWindowOrder(int order) {
    // Returning on the same order avoids hiding and showing the window for nothing.
    if (order == publication_->settings.windowOrder) return;
    publication_->settings.windowOrder = order;
    // Read before the flags change, because applying them hides the window.
    const bool visible = isVisible();
    // New window flags hide a shown window until it is shown again.
    applyWindowFlags();
    if (visible) show();
    host_->windowOrderChanged(order);
}

void TWorkForm::bringToFront() {
    if (isMinimized())
        showNormal();
    else {
        raise();
        activateWindow();
    }
}

void TWorkForm::applyShape() {
    const PublicationSettings& settings = publication_->settings;
    const std::optional<CachedImage> shape = images_.GetImage(
        settings.shapeFile, nullptr, false, settings.shapeTransparentColour, -1, -1);
    // No picture means the window stays rectangular.
    if (!shape) return;
    const Bitmap& image = *shape->image;
    const std::optional<Region> region =
        image.hasAlpha() ? regionFromAlpha(image)
                         : (shape->region ? std::optional<Region>(*shape->region) : std::nullopt);
    if (!region || region->rectangleCount() > MaximumShapeRectangles) return;
    // The window takes the picture's size so the mask covers it exactly.
    setFixedSize(image.width(), image.height());
    setMask(toQRegion(*region));
}

void TWorkForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutClientArea();
    PlayingPublication& publication = *publication_;
    // A normal auto-sized window's pages follow each new client size.
    if (publication.style == WindowStyle::Normal && publication.settings.screenAutoSize) {
        publication.pageArea = QRect(QPoint(), clientRect().size());
        publication.pages().setPageArea(publication.pageArea);
    }
    // While loading, size changes reach neither the variables' watchers nor the plug-ins.
    if (publication.phase() == PublicationPhase::Loading) return;
    for (const char* name :
         {"WindowWidth", "WindowHeight", "ClientWidth", "ClientHeight", "WindowState"})
        notifyChanged(name);
    tellPlugIns(TOMELET_MESSAGE_MOVED_OR_SIZED);
}

void TWorkForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (publication_->phase() == PublicationPhase::Loading || !isVisible()) return;
    // An immovable window stays where it was shown, whoever moves it.
    const QPoint shown = publication_->shownPosition;
    // Minimized and maximized windows are left where the system puts them.
    if (!publication_->frame.movable && !isMinimized() && !isMaximized() && pos() != shown) {
        move(shown);
        return;
    }
    notifyChanged("WindowLeft");
    notifyChanged("WindowTop");
    tellPlugIns(TOMELET_MESSAGE_MOVED_OR_SIZED);
}

void TWorkForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A minimized tray publication leaves the task bar: only its icon remains.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && trayIcon() &&
        trayIcon()->hidesToTray())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized() && trayIcon()) trayIcon()->HideApplication();
        });
    if (event->type() == QEvent::WindowStateChange) {
        const bool wasMinimized =
            static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
        // Only a change into or out of minimized is told, not one between normal and maximized.
        if (isMinimized() != wasMinimized) {
            tellPlugIns(isMinimized() ? TOMELET_MESSAGE_MINIMIZED : TOMELET_MESSAGE_RESTORED);
            host_->minimisedChanged(isMinimized());
        }
    }
    // Maximizing a normal window runs the resized script.
    if (event->type() == QEvent::WindowStateChange && publication_->style == WindowStyle::Normal &&
        isMaximized())
        RunAction(publication_->settings.resizedAction, {}, 0, ActionSource::Resized);
}

void TWorkForm::mousePressEvent(QMouseEvent* event) {
    // Armed only by a left press on a frame that moves by dragging.
    publication_->dragMoveArmed =
        event->button() == Qt::LeftButton && publication_->frame.dragMoves;
    QWidget::mousePressEvent(event);
}

void TWorkForm::mouseMoveEvent(QMouseEvent* event) {
    // The first move after the press hands the drag to the window system and disarms, so a drag
    // starts once per press.
    if (publication_->dragMoveArmed) {
        publication_->dragMoveArmed = false;
        if (QWindow* window = windowHandle()) window->startSystemMove();
    }
    QWidget::mouseMoveEvent(event);
}

void TWorkForm::mouseReleaseEvent(QMouseEvent* event) {
    // Release disarms, so a later move without a press starts no drag.
    publication_->dragMoveArmed = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace tomelet
