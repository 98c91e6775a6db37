/* An effect through tlRenderEffect alone, which answers false for a parameter "refuse". */

#include <tomelet/plugin.h>

#include <string.h>

TOMELET_EXPORT unsigned char tlInitPlugIn(intptr_t window, char **name, char **text2,
                                          char **text3) {
    static const char plain[] = "Plain";
    (void)window;
    (void)text2;
    (void)text3;
    *name = strdup(plain);
    return 1;
}

TOMELET_EXPORT unsigned char tlRegisterEffect(TomeletAddEffect addEffect) {
    addEffect(3, "Fill");
    return 1;
}

TOMELET_EXPORT unsigned char tlRenderEffect(int32_t effect, intptr_t newImage, intptr_t target,
                                            int32_t left, int32_t top, int32_t right,
                                            int32_t bottom, const char *parameter) {
    struct TomeletTarget *into = (struct TomeletTarget *)target;
    (void)newImage;
    if (strcmp(parameter, "refuse") == 0) return 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            ((uint32_t *)((char *)into->pixels + y * into->stride))[x] = 0xFF000000u | (uint32_t)effect;
    into->present(into, left, top, right, bottom);
    return 1;
}
