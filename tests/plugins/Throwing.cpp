// A plug-in written in C++ whose command lets an exception escape.

#include <cstring>
#include <stdexcept>
#include <tomelet/plugin.h>

extern "C" TOMELET_EXPORT unsigned char tlInitPlugIn(intptr_t, char** name, char**, char**) {
    *name = strdup("Throwing");
    return 1;
}

extern "C" TOMELET_EXPORT unsigned char
tlRegisterPlugIn(TomeletAddAction addAction, TomeletReserved, TomeletGetVar, TomeletSetVar) {
    addAction(1, "ThrowNow", "", nullptr, -1, 0);
    return 1;
}

extern "C" TOMELET_EXPORT unsigned char tlExecAction(int32_t, char**) {
    throw std::runtime_error("the plug-in's own complaint");
}
