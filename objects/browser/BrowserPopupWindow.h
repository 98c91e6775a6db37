#pragma once

namespace tomelet {

class TTomeletWebBrowser;
class WebView;

// The least a page's new window needs until the window list holds pop-up browsers: a window
// of its own, as large as the opener, showing a browser that receives the new page, titled
// by it, and freed when the user closes it. Returns the browser's view; none when the engine
// cannot give one.
WebView* openBrowserPopup(const TTomeletWebBrowser& opener, bool trapped);

} // namespace tomelet
