#pragma once

#include <QDialog>
#include <QSize>

class QFontMetrics;

namespace tomelet {

// What the player's own modal dialogs share: owned by the active window (a minimised
// application is restored first), the dialog font applied before anything is measured, the
// mouse pointer visible while open even where the publication hides it, a close box and no
// other border icons, the middle of the screen, and the front of the desktop when shown.
class DialogForm : public QDialog {
public:
    DialogForm(const QFont& font, const QString& title);
    ~DialogForm() override;
    DialogForm(const DialogForm&) = delete;
    DialogForm& operator=(const DialogForm&) = delete;

    // Buttons are as high as a line of the dialog font with a margin, and at least 25.
    static int buttonHeight(const QFontMetrics& metrics);
    // The room a text with "\n" between its lines takes: its widest line by width, its lines
    // by height.
    static QSize textSize(const QFontMetrics& metrics, const QString& text);

protected:
    // The space between the dialog's edge and its contents.
    static constexpr int Margin = 12;
    // What a button's width adds to its label's.
    static constexpr int ButtonPadding = 16;
    // An edit field below its prompt: its least width and the space above it.
    static constexpr int MinimumEditWidth = 269;
    static constexpr int EditGap = 8;

    // Fixes the client area's size and centres the dialog on the screen.
    void setClientSize(int width, int height);
    void showEvent(QShowEvent* event) override;

private:
    bool pointerShown_ = false;
};

} // namespace tomelet
