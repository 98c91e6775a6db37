/*
 * Opens a page's new window as a top-level window that holds one web browser filling it edge to
 * edge. The browser gets the opener's name and environment. Its title and geometry callbacks drive
 * the window's title and position.
 */
#include "objects/browser/BrowserPopupWindow.h"

#include "objects/browser/TTomeletWebBrowser.h"
#include "objects/core/PlayerText.h"

#include <QVBoxLayout>
#include <QWidget>

namespace tomelet {

WebView* openBrowserPopup(const TTomeletWebBrowser& opener, bool trapped) {
    auto* window = new QWidget(nullptr, Qt::Window);
    // Closing the window deletes it, and the browser as its child goes with it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(opener.size());
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new TTomeletWebBrowser(window, opener.environment());
    browser->setName(opener.name());
    layout->addWidget(browser);
    browser->onTitleChanged = [window](const std::string& title) {
        window->setWindowTitle(toQString(title));
    };
    browser->onGeometryRequested = [window](const QRect& geometry) {
        window->setGeometry(geometry);
    };
    browser->openAsPopup(opener, trapped);
    // Without a view the window is deleted here. It was never shown, so the user could not close
    // it.
    if (!browser->view()) {
        delete window;
        return nullptr;
    }
    window->show();
    return browser->view();
}

} // namespace tomelet
