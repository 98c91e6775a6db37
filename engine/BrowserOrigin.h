#pragma once

namespace tomelet {

namespace detail {
// Every script runs on the one user-interface thread, whichever window started it. Inline:
// it is set and read around every command a script runs.
inline bool commandFromBrowser = false;
} // namespace detail

// Whether a command of a run that came from a web page is being carried out right now. What
// such a command starts — a PlayAction, a GoSub, an object's script, a posted script — came
// from the web page too, and takes on its restrictions. Messages handled between two lines
// come from the user, not from the page, and start their runs as they always would.
inline bool browserOriginatedCommandRunning() {
    return detail::commandFromBrowser;
}

// Sets the answer for its lifetime, and puts the one before back after it.
class BrowserOriginScope {
public:
    explicit BrowserOriginScope(bool fromBrowser) : before_(detail::commandFromBrowser) {
        detail::commandFromBrowser = fromBrowser;
    }
    ~BrowserOriginScope() { detail::commandFromBrowser = before_; }
    BrowserOriginScope(const BrowserOriginScope&) = delete;
    BrowserOriginScope& operator=(const BrowserOriginScope&) = delete;

private:
    bool before_;
};

} // namespace tomelet
