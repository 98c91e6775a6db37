#pragma once

#include "windows/FloatingWindowHost.h"
#include "windows/TFloatingWindowForm.h"

#include <QPointer>
#include <QSize>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

class CustomWindowKeys;
class MovedObject;
class TSpecialWPRichText;
class TTomeletBackground;
struct TextWindowCall;

// Every floating window of the publication, in the order they opened: found by name (without
// case), closed by name or by kind, and told what concerns them (variables changed, the
// publication window's order, the publication's end). A browser object that traps a page's
// new window asks for one with addBrowserWindow.
class FloatingWindowList final {
public:
    explicit FloatingWindowList(FloatingWindowHost host);
    // Closes what is still open as at the publication's end, without running its scripts.
    ~FloatingWindowList();
    FloatingWindowList(const FloatingWindowList&) = delete;
    FloatingWindowList& operator=(const FloatingWindowList&) = delete;

    // Each opens its window, or brings the open one of that name forward. An empty result
    // is success; otherwise the text for [LastError].
    std::string ImageWindow(std::string_view title, int x, int y, std::string_view file);
    std::string TextWindow(std::string_view title, int x, int y, int width, int height,
                           std::string_view file, std::string_view options);
    // With "Exclusive" it returns once the window has closed; other scripts run meanwhile.
    std::string CustomWindow(std::string_view title, int x, int y, std::string_view objectName,
                             std::string_view options);
    // The text window of a TextWindow line found in the publication's scripts, opened or
    // brought forward; its text, or none when it cannot open.
    TSpecialWPRichText* showTextWindow(const TextWindowCall& call);
    // A window for a page's new window: a browser of `clientSize` goes into it as its content,
    // and the browser shows it.
    TFloatingWindowForm& addBrowserWindow(std::string_view title, QSize clientSize);

    // Closes the window of that name, of any kind, unless it is kept open ("@").
    void closeByName(std::string_view name);
    // Posts a close to every window of those kinds that is not closing and not kept open.
    void closeAll(const std::function<bool(FloatingKind)>& kinds);
    // The publication ends: every window closes now, kept ones too, and custom windows free
    // their objects.
    void closeEverything();

    const FloatingWindowHost& host() const { return host_; }
    // The debugger holds the publication ("0") or lets it go ("1"): the objects of every
    // custom window hear it.
    void timerPause(std::string_view resume);
    TFloatingWindowForm* find(std::string_view name) const;
    std::vector<TFloatingWindowForm*> windows() const;
    // The backgrounds of the custom windows, where FindObject looks first.
    std::vector<QWidget*> customBackgrounds() const;
    int exclusiveCount() const { return exclusiveCount_; }

    // The publication window's order: on top (order 1) makes every window topmost.
    void windowOrderChanged(bool onTop);
    // The publication window, always on top, was minimised or restored: its stay-on-top
    // windows go and come back with it.
    void publicationMinimised(bool minimised);

private:
    struct FloatingWindowRec {
        QPointer<TFloatingWindowForm> form;
        QPointer<TTomeletBackground> background;
        QPointer<MovedObject> moved;
    };

    TFloatingWindowForm& createForm(FloatingKind kind, std::string name, int options,
                                    std::string_view title, Qt::WindowFlags frame);
    void bringForward(TFloatingWindowForm& form);
    void place(TFloatingWindowForm& form, int x, int y);
    void showWindow(TFloatingWindowForm& form);
    void windowClosing(TFloatingWindowForm& form);
    void readTrackSizes(TFloatingWindowForm& form);
    void variableChanged(std::string_view bracketName, std::optional<std::string_view> value);

    FloatingWindowHost host_;
    std::vector<FloatingWindowRec> windows_;
    // Stay-on-top windows hidden while the publication window is minimised.
    std::vector<QPointer<TFloatingWindowForm>> hiddenWithPublication_;
    int exclusiveCount_ = 0;
    int subscription_;
    std::unique_ptr<CustomWindowKeys> keys_;
    bool destroying_ = false;
};

} // namespace tomelet
