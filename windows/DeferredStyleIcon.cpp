/*
 * Makes an icon whose engine asks a style for a standard icon only when the icon is first drawn or
 * measured, then keeps that icon for every later call. The style is the widget's while the widget
 * lives and the application's after it is destroyed, since the engine holds the widget through a
 * QPointer that becomes null.
 */
#include "windows/DeferredStyleIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace tomelet {
namespace {

class DeferredStyleIconEngine final : public QIconEngine {
public:
    DeferredStyleIconEngine(QWidget& widget, QStyle::StandardPixmap which)
        : widget_(&widget), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        resolved().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return resolved().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return resolved().pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return resolved().availableSizes(mode, state);
    }
    QString iconName() override { return resolved().name(); }
    // Before the first resolution the icon does not count as null, so checking it does not make
    // the engine pick a style.
    bool isNull() override { return resolved_ && resolved_->isNull(); }
    QString key() const override { return QStringLiteral("tomelet.deferredStyleIcon"); }
    // A copy keeps whatever icon was already resolved and follows the same widget.
    QIconEngine* clone() const override { return new DeferredStyleIconEngine(*this); }

private:
    const QIcon& resolved() {
        if (!resolved_) {
            // The widget may be gone by the time the icon is drawn: the application's style.
            QStyle* style = widget_ ? widget_->style() : QApplication::style();
            resolved_ = style->standardIcon(which_);
        }
        return *resolved_;
    }

    QPointer<QWidget> widget_;
    QStyle::StandardPixmap which_;
    std::optional<QIcon> resolved_;
};

} // namespace

QIcon deferredStyleIcon(QWidget& widget, QStyle::StandardPixmap which) {
    return QIcon(new DeferredStyleIconEngine(widget, which));
}

} // namespace tomelet
