#include "engine/BrowserOrigin.h"

namespace tomelet {
namespace {

// Every script runs on the one user-interface thread, whichever window started it.
bool commandFromBrowser = false;

} // namespace

bool browserOriginatedCommandRunning() {
    return commandFromBrowser;
}

BrowserOriginScope::BrowserOriginScope(bool fromBrowser) : before_(commandFromBrowser) {
    commandFromBrowser = fromBrowser;
}

BrowserOriginScope::~BrowserOriginScope() {
    commandFromBrowser = before_;
}

} // namespace tomelet
