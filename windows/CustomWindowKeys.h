#pragma once

#include <QObject>
#include <functional>

namespace tomelet {

// Keys typed in a custom window, seen before the focused control as the publication window
// sees its own: Escape is left to an edit field whose changes do not pass (it abandons them),
// F1 asks for the publication's help, and any other key is offered to the window's objects as
// a hot key.
class CustomWindowKeys final : public QObject {
public:
    // `objectsOf` answers the background holding a custom window's objects, or null for any
    // other window; `help` shows the help and is false when the publication has none.
    CustomWindowKeys(std::function<QWidget*(const QWidget& window)> objectsOf,
                     std::function<bool()> help);
    ~CustomWindowKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QWidget*(const QWidget& window)> objectsOf_;
    std::function<bool()> help_;
};

} // namespace tomelet
