/*
 * Embeds another program's window inside a rectangle object. It first checks that the object is a
 * rectangle and that Qt runs on the xcb (X) platform, then puts a native child panel in the
 * rectangle. The panel is inset by the rectangle's line width and filled with its fill colour. An
 * event filter on the rectangle refits the panel on each resize and then calls `resized` when it
 * is set. An optional cover widget sits in the panel's bottom-right corner, and `embedded` raises
 * it above whatever the panel now holds.
 */
#include "shell/ProgramHostPanel.h"

#include "objects/core/TTomeletObj.h"
#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace tomelet {
namespace {

class ProgramHostPanel final : public QObject, public ProgramHost {
public:
    ProgramHostPanel(TTomeletObj& rectangle, bool coverSizeGrip)
        : rectangle_(&rectangle), panel_(new QWidget(&rectangle)) {
        // Only the panel needs a window of its own; the page around it keeps drawing as one.
        panel_->setAttribute(Qt::WA_DontCreateNativeAncestors);
        // The panel gets a native window of its own, whose id window() hands out.
        panel_->setAttribute(Qt::WA_NativeWindow);
        fill(*panel_);
        if (coverSizeGrip) {
            cover_ = new QWidget(panel_);
            cover_->setAttribute(Qt::WA_NativeWindow);
            fill(*cover_);
        }
        fitPanel();
        panel_->show();
        rectangle.installEventFilter(this);
    }
    // The panel is a child of the rectangle and may already have been destroyed with it. The
    // QPointer then reads null and the delete does nothing.
    ~ProgramHostPanel() override { delete panel_.data(); }

    // Zero once the panel has gone with the rectangle.
    ForeignWindow window() override { return panel_ ? ForeignWindow(panel_->winId()) : 0; }
    WindowGeometry area() const override {
        if (!panel_) return {};
        return {0, 0, panel_->width(), panel_->height()};
    }
    void embedded() override {
        // The program's window went in above everything the panel held. Qt restacks only
        // among its own widgets, and the cover is the panel's only one.
        if (cover_ && cover_->windowHandle()) cover_->windowHandle()->raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == rectangle_ && event->type() == QEvent::Resize) {
            fitPanel();
            if (resized) resized();
        }
        // Returning false lets the rectangle handle its own resize as usual.
        return false;
    }

private:
    void fill(QWidget& widget) const {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, toQColor(rgbColour(rectangle_->look().fillColour)));
        widget.setPalette(palette);
        widget.setAutoFillBackground(true);
    }

    void fitPanel() {
        if (!panel_ || !rectangle_) return;
        // A negative line width counts as no inset. For example, a rectangle at 0,0 of 200x100
        // with line width 2 gives a panel at 2,2 of 196x96.
        const int inset = std::max(0, rectangle_->look().lineWidth);
        panel_->setGeometry(rectangle_->rect().adjusted(inset, inset, -inset, -inset));
        if (cover_) {
            // The cover is a square one scroll bar wide at the panel's bottom-right corner. With
            // an extent of 16 and a 196x96 panel, it covers 180,80 to 196,96.
            const int extent = panel_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            cover_->setGeometry(panel_->width() - extent, panel_->height() - extent, extent,
                                extent);
        }
    }

    QPointer<TTomeletObj> rectangle_;
    QPointer<QWidget> panel_;
    QPointer<QWidget> cover_;
};

} // namespace

std::shared_ptr<ProgramHost> createProgramHostPanel(TTomeletObj& rectangle, bool coverSizeGrip,
                                                    std::string& error) {
    if (rectangle.ObjType() != ObjectType::Rectangle) {
        error = "\"" + rectangle.name() +
                "\" is not a rectangle: only a rectangle object can hold a program.";
        return nullptr;
    }
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        error = "A program can only run inside the page when the player's window is on an X "
                "display.";
        return nullptr;
    }
    return std::make_shared<ProgramHostPanel>(rectangle, coverSizeGrip);
}

} // namespace tomelet
