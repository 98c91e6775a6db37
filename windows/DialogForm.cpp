/*
 * Gives the player's modal dialogs a common base. Subclasses create their widgets, measure them
 * with the dialog font through buttonHeight and textSize, then call setClientSize to fix the size
 * and centre the dialog. The override cursor pushed in the constructor is popped in the
 * destructor, so the two stay paired.
 */
#include "windows/DialogForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

namespace tomelet {
namespace {

constexpr int MinimumButtonHeight = 25;

// Restores every visible minimised top-level window before choosing the owner, then returns the
// active window, which may be null.
QWidget* restoredOwner() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isMinimized()) window->showNormal();
    return QApplication::activeWindow();
}

} // namespace

DialogForm::DialogForm(const QFont& font, const QString& title)
    : QDialog(restoredOwner(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowCloseButtonHint) {
    setWindowTitle(title);
    setFont(font);
    setModal(true);
    // Only a blank override cursor is replaced. The flag records that one cursor was pushed, so
    // the destructor pops exactly one.
    const QCursor* override = QGuiApplication::overrideCursor();
    if (override && override->shape() == Qt::BlankCursor) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        pointerShown_ = true;
    }
}

DialogForm::~DialogForm() {
    if (pointerShown_) QGuiApplication::restoreOverrideCursor();
}

int DialogForm::buttonHeight(const QFontMetrics& metrics) {
    // A font line height of 15 gives max(25, 19) = 25, and 24 gives 28.
    return std::max(MinimumButtonHeight, metrics.height() + 4);
}

QSize DialogForm::textSize(const QFontMetrics& metrics, const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // The height counts every line, empty ones included: "a\n\nb" is three lines tall.
    return {width, static_cast<int>(lines.size()) * metrics.height()};
}

void DialogForm::setClientSize(int width, int height) {
    setFixedSize(width, height);
    // Centres on the primary screen's whole geometry. With no primary screen, the position stays
    // as it was.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
    }
}

void DialogForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

} // namespace tomelet
