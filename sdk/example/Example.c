/*
 * An example Tomelet plug-in: two script commands and a page-transition effect.
 *
 *     cc -std=c99 -shared -fPIC -I../include Example.c -o Example.so
 *
 * Embed Example.so in a publication as a plug-in library; its scripts can then say
 *
 *     Greet "[UserName]" "[Greeting]"          -> [Greeting] is "Hello, <name>!"
 *     CountWords "[Text]" "[Count]"            -> [Count] is the number of words
 *
 * and its pages can use the transition "Example Fade".
 */

#define _POSIX_C_SOURCE 199309L

#include <tomelet/plugin.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { GreetCommand = 1, CountWordsCommand = 2, FadeEffect = 1 };

static TomeletSetVar setVariable;

static char *copyText(const char *text) {
    char *copy = malloc(strlen(text) + 1);
    if (copy != NULL) strcpy(copy, text);
    return copy;
}

TOMELET_EXPORT unsigned char tlInitPlugIn(intptr_t window, char **name, char **text2,
                                          char **text3) {
    (void)window;
    (void)text2;
    (void)text3;
    /* The player frees the name with free(). */
    *name = copyText("Example");
    return 1;
}

TOMELET_EXPORT unsigned char tlRegisterPlugIn(TomeletAddAction addAction, TomeletReserved reserved,
                                              TomeletGetVar getVar, TomeletSetVar setVar) {
    static const unsigned char textAndVariable[] = {TOMELET_ARGUMENT_TEXT,
                                                    TOMELET_ARGUMENT_VARIABLE};
    (void)reserved;
    (void)getVar;
    setVariable = setVar;
    addAction(GreetCommand, "Greet", "", textAndVariable, 1, 2);
    addAction(CountWordsCommand, "CountWords", "", textAndVariable, 1, 2);
    return 1;
}

TOMELET_EXPORT unsigned char tlRegisterEffect(TomeletAddEffect addEffect) {
    addEffect(FadeEffect, "Example Fade");
    return 1;
}

static void greet(char **arguments) {
    const size_t size = strlen(arguments[0]) + sizeof "Hello, !";
    char *greeting = malloc(size);
    if (greeting == NULL) return;
    snprintf(greeting, size, "Hello, %s!", arguments[0]);
    /* arguments[1] is the variable's bare name. */
    setVariable(arguments[1], greeting);
    free(greeting);
}

static void countWords(char **arguments) {
    int count = 0, inWord = 0;
    for (const char *character = arguments[0]; *character != '\0'; ++character) {
        const int blank = *character == ' ' || *character == '\t';
        if (!blank && !inWord) ++count;
        inWord = !blank;
    }
    char text[16];
    snprintf(text, sizeof text, "%d", count);
    setVariable(arguments[1], text);
}

TOMELET_EXPORT unsigned char tlExecAction(int32_t id, char **arguments) {
    switch (id) {
    case GreetCommand:
        greet(arguments);
        return 1;
    case CountWordsCommand:
        countWords(arguments);
        return 1;
    default:
        return 0;
    }
}

static uint32_t blend(uint32_t from, uint32_t to, unsigned step, unsigned steps) {
    uint32_t result = 0;
    for (unsigned shift = 0; shift < 32; shift += 8) {
        const unsigned a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        result |= (uint32_t)((a * (steps - step) + b * step) / steps) << shift;
    }
    return result;
}

/* Fades from the old page to the new one in eight frames of 20 milliseconds. */
TOMELET_EXPORT unsigned char tlRenderEffectEx(int32_t effect, intptr_t oldImage,
                                              intptr_t newImage, intptr_t target, int32_t left,
                                              int32_t top, int32_t right, int32_t bottom,
                                              int32_t pageStep, const char *parameter) {
    const struct TomeletImage *from = (const struct TomeletImage *)oldImage;
    const struct TomeletImage *to = (const struct TomeletImage *)newImage;
    struct TomeletTarget *into = (struct TomeletTarget *)target;
    const unsigned steps = 8;
    const struct timespec pause = {0, 20 * 1000 * 1000};
    (void)pageStep;
    (void)parameter;
    if (effect != FadeEffect || from == NULL) return 0; /* the player shows the new page */
    for (unsigned step = 1; step <= steps; ++step) {
        for (int32_t y = top; y < bottom; ++y) {
            const uint32_t *a = (const uint32_t *)((const char *)from->pixels + y * from->stride);
            const uint32_t *b = (const uint32_t *)((const char *)to->pixels + y * to->stride);
            uint32_t *row = (uint32_t *)((char *)into->pixels + y * into->stride);
            for (int32_t x = left; x < right; ++x) row[x] = blend(a[x], b[x], step, steps);
        }
        into->present(into, left, top, right, bottom);
        if (step < steps) nanosleep(&pause, NULL);
    }
    return 1;
}
