#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QEventLoop;

namespace tomelet {

// The four kinds of floating window, as the window list counts them.
enum class FloatingKind : std::uint8_t { Image = 0, Text = 1, Browser = 2, Custom = 3 };

// Option flags of a floating window.
namespace FloatingOption {
inline constexpr int WordWrap = 1;
inline constexpr int Exclusive = 2;
inline constexpr int NoCloseButton = 4;
inline constexpr int FixedPosition = 8;
// Left open by CloseWindow and CloseCustomWindow ("@"): the user or the publication's end
// closes it.
inline constexpr int KeptOpen = 16;
} // namespace FloatingOption

// A window beside the publication window: a picture, a text file, a web page, or an object
// taken off its page. Its content fills the client area. When it closes (by the user, a
// command or the publication's end) `onClosing` runs once, and the window deletes itself
// after the event that closed it.
class TFloatingWindowForm final : public QWidget {
public:
    TFloatingWindowForm(QWidget* owner, FloatingKind kind, std::string name, int options);
    ~TFloatingWindowForm() override;

    FloatingKind kind() const { return kind_; }
    // The lookup name: the file for image and text windows, the object for custom windows,
    // empty for browser windows.
    const std::string& name() const { return name_; }
    bool has(int option) const { return (options_ & option) != 0; }

    // The content, laid over the whole client area; the window owns it.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    // Opened modally: the command that opened it waits in `loop` until the window closes.
    bool exclusive() const { return exclusiveLoop_ != nullptr; }
    void setExclusiveLoop(QEventLoop* loop) { exclusiveLoop_ = loop; }
    // A close was requested (a close of all windows posts one), so none is requested again.
    bool closing = false;
    bool closedByCommand = false;
    // Set for every window when the publication ends: a custom window then frees its object.
    bool publicationEnding = false;
    // Whether it stays above the publication window; exclusive windows never do.
    void setStayOnTop(bool onTop);
    bool stayOnTop() const { return stayOnTop_; }

    // Closes now: `onClosing` runs, the window hides and deletes itself later.
    void closeNow();
    bool closed() const { return closed_; }
    std::function<void(TFloatingWindowForm&)> onClosing;
    // The window changed size: a custom window lays its objects out again.
    std::function<void(TFloatingWindowForm&)> onResized;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void finish();

    const FloatingKind kind_;
    const std::string name_;
    const int options_;
    QPointer<QWidget> content_;
    QEventLoop* exclusiveLoop_ = nullptr;
    bool stayOnTop_ = false;
    bool finishing_ = false;
    bool closed_ = false;
};

} // namespace tomelet
