#pragma once

#include <tomelet/plugin.h>

namespace tomelet {

// The C functions handed to plug-ins; each reaches PlugIns::current().
struct PlugInCallbacks {
    TomeletAddAction addAction;
    TomeletReserved reserved;
    TomeletGetVar getVar;
    TomeletSetVar setVar;
    TomeletRunScript runScript;
    TomeletInterfaceAccess interfaceAccess;
    TomeletStreamAccess streamAccess;
    TomeletAddEffect addEffect;
};

const PlugInCallbacks& plugInCallbacks();

} // namespace tomelet
