/* A shared library without tlInitPlugIn: the player refuses it. */

#include <tomelet/plugin.h>

TOMELET_EXPORT unsigned char tlMessage(int32_t code, int32_t value) {
    return (unsigned char)(code + value > 0);
}
