#pragma once

#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

class QEventLoop;

namespace tomelet {

// How a pop-up was dismissed.
enum class PopUpResult { Open = 0, Chosen = 1, Cancelled = 2 };

// The base of the pop-ups: a window that floats above the publication without taking the
// keyboard focus, and runs a loop of its own until it is dismissed. While it is open, a press
// outside it cancels it, Escape cancels and Enter chooses, and other keys come to it.
class TPopUpPalette : public QWidget {
public:
    explicit TPopUpPalette(QWidget* owner);
    ~TPopUpPalette() override;

    // Shows the pop-up at `geometry` (kept inside the work area of its monitor) and waits:
    // `displayTime` above 0 cancels after that many milliseconds; 0 waits for the user; -1
    // shows it once and returns Chosen at once. A pop-up already open is cancelled instead.
    // Nobody could dismiss a waiting pop-up on a headless display: it is reported on standard
    // error and answered as Escape.
    PopUpResult execute(QRect geometry, int displayTime);
    void dismiss(PopUpResult result);
    PopUpResult result() const { return result_; }
    // Mouse moves outside the pop-up, in screen coordinates (the menu un-highlights).
    std::function<void(QPoint)> onOutsideMove;
    // A screen saver that ends on the user's input: the first key or mouse move beyond the
    // start area cancels the pop-up and goes on to the publication, which then ends.
    bool leaveOnInput = false;
    // What the headless report says the pop-up showed.
    virtual QString description() const = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isOwnWidget(QObject* object) const;

    // Whether the user's input cancels the pop-up; `startArea_` is recorded on the first move.
    bool inputLeaves(const QEvent& event);

    PopUpResult result_ = PopUpResult::Open;
    std::optional<QRect> startArea_;
    QEventLoop* loop_ = nullptr;
};

} // namespace tomelet
