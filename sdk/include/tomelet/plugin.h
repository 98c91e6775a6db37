/*
 * The Tomelet plug-in interface on Linux.
 *
 * A plug-in is an ELF shared object that a publication carries among its embedded files.
 * The player loads it at start, lets it register script commands and page-transition
 * effects, and calls it on the player's one user-interface thread. This header is all a
 * plug-in needs: build one with
 *
 *     cc -shared -fPIC -I<this folder's parent> my_plugin.c -o my_plugin.so
 *
 * Entry points
 *   Export the functions below with C linkage under exactly these names (no decoration).
 *   Only tlInitPlugIn is required; a library without it is not a plug-in. Every entry
 *   returns an unsigned char used as a boolean. The player calls them in this order when it
 *   loads the library:
 *     tlInitPlugIn, then tlRegisterScriptProcessor, tlRegisterInterfaceAccess,
 *     tlRegisterStreamAccess, tlRegisterEffect (each when exported), and last
 *     tlRegisterPlugIn, during which the plug-in registers its commands with AddAction.
 *   tlEditAction, tlEditEffect and tlAbout are looked up but never called by the player.
 *
 * Texts
 *   Zero-terminated, single-byte, in the publication's code page (Windows-1252 unless the
 *   publication says otherwise). Memory is malloc/free on both sides:
 *   - a text the player hands to an entry point is the player's; it is freed when the call
 *     returns, so copy what you keep;
 *   - the three texts tlInitPlugIn returns are allocated by the plug-in with malloc and
 *     freed by the player (only the first, the plug-in's name, is used);
 *   - a text a callback answers (GetVar, InterfaceAccess) is allocated by the player with
 *     malloc and becomes the plug-in's, to free with free().
 *
 * Window handles
 *   Where the display is X11, a window handle is the X11 window id, the number that
 *   [WinHandle], GetObjectHandle and InterfaceAccess code 7 give; elsewhere it is an opaque
 *   number that only identifies the window to the player.
 *
 * Failures
 *   Everything runs in the player's process. When a call into the plug-in crashes (a bad
 *   pointer, a division by zero, abort()) or lets a C++ exception escape, the player shows
 *   what happened, switches the plug-in off for the rest of the run (its commands then fail
 *   through [LastError]) and goes on with the script's next line.
 */

#ifndef TOMELET_PLUGIN_H
#define TOMELET_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define TOMELET_EXPORT __attribute__((visibility("default")))
#else
#define TOMELET_EXPORT
#endif

/* The version InterfaceAccess code 6 answers. */
#define TOMELET_RUNTIME_VERSION "210629"

/* How the player prepares each argument of a command before tlExecAction sees it. */
enum TomeletArgumentKind {
    TOMELET_ARGUMENT_TEXT = 1,      /* variables expanded; a leading "!" removed */
    TOMELET_ARGUMENT_MESSAGE = 2,   /* as Text: a title, message or caption */
    TOMELET_ARGUMENT_NUMBER = 3,    /* expanded and evaluated as a formula */
    TOMELET_ARGUMENT_MIXED = 4,     /* expanded; evaluated when it reads as a formula */
    TOMELET_ARGUMENT_FILE_NAME = 5, /* an embedded file arrives as the path it was written to */
    TOMELET_ARGUMENT_VARIABLE = 6,  /* the bare variable name ("Result", not "[Result]") */
    TOMELET_ARGUMENT_DATA_FILE = 7, /* as FileName; without variables only the file name */
    TOMELET_ARGUMENT_OBJECT_NAME = 8,
    TOMELET_ARGUMENT_MENU_ITEM = 9
};

/* The codes of tlMessage: what happened to the publication. */
enum TomeletMessage {
    TOMELET_MESSAGE_STARTED = 1,        /* value 0 */
    TOMELET_MESSAGE_CLOSING = 2,        /* value 0; RunScript still works here */
    TOMELET_MESSAGE_DEACTIVATED = 3,    /* value 0 */
    TOMELET_MESSAGE_ACTIVATED = 4,      /* value 0 */
    TOMELET_MESSAGE_MOVED_OR_SIZED = 5, /* value 0 */
    TOMELET_MESSAGE_PAGE_CHANGING = 6,  /* value: the index of the page about to show */
    TOMELET_MESSAGE_MINIMIZED = 7,      /* value 0 */
    TOMELET_MESSAGE_RESTORED = 8,       /* value 0 */
    TOMELET_MESSAGE_LOADED = 9          /* value 0: a publication was loaded into the window */
};

/* The requests of InterfaceAccess. */
enum TomeletInterfaceRequest {
    /* Answer: the titles of pages 1 to last, separated by CR LF (none after the last). */
    TOMELET_REQUEST_PAGE_TITLES = 3,
    /* Answer: the labels of the publication's subroutines, sorted ignoring case, CR LF. */
    TOMELET_REQUEST_SUBROUTINES = 5,
    /* Answer: TOMELET_RUNTIME_VERSION. */
    TOMELET_REQUEST_VERSION = 6,
    /* In: an object's name. Answer: its window handle in decimal, "0" when it has none. */
    TOMELET_REQUEST_OBJECT_WINDOW = 7,
    /* In: a text, shown in the player's message dialog. No answer (returns false). */
    TOMELET_REQUEST_SHOW_MESSAGE = 9,
    /* In: a page title. Answer: the address of a struct TomeletImage holding that page,
       in decimal; valid until the next request of this kind. */
    TOMELET_REQUEST_PAGE_IMAGE = 11
};

/* Pixels are 32-bit premultiplied 0xAARRGGBB words in native byte order; stride in bytes. */
struct TomeletImage {
    int32_t width, height, stride;
    const uint32_t* pixels;
};

/* Where an effect draws: draw a step into `pixels`, then call present() for the rectangle
   that changed (right and bottom exclusive); pace the frames yourself. */
struct TomeletTarget {
    int32_t width, height, stride;
    uint32_t* pixels;
    void (*present)(struct TomeletTarget* target, int32_t left, int32_t top, int32_t right,
                    int32_t bottom);
    void* context; /* the player's; leave it alone */
};

/* Callbacks the player hands out. */

/* Registers a command: `kinds` holds `count` TomeletArgumentKind bytes (may be null when
   `count` is 0); `highestIndex` is the last valid index of `kinds`. A count above 10 or above
   highestIndex + 1, or an id of 0 registers nothing. A built-in command of the same name
   wins over the plug-in's. */
typedef void (*TomeletAddAction)(int32_t id, const char* name, const char* ignored,
                                 const unsigned char* kinds, int32_t highestIndex, int32_t count);
/* Does nothing. */
typedef void (*TomeletReserved)(int32_t, int32_t);
/* *value receives the variable's value (brackets around the name optional), malloc'ed: free
   it. What *value held before is left alone. */
typedef void (*TomeletGetVar)(const char* name, char** value);
/* Assigns the variable as SetVar does. */
typedef void (*TomeletSetVar)(const char* name, const char* value);
/* Runs script lines (separated by CR LF) to their end before returning. */
typedef void (*TomeletRunScript)(const char* script);
/* Answers a TomeletInterfaceRequest: on true, the old *text was freed and *text holds the
   malloc'ed answer; on false *text is unchanged. */
typedef unsigned char (*TomeletInterfaceAccess)(int32_t code, char** text);
/* Opens an embedded file (or a file the publication names) for reading: *fd receives a
   readable, seekable descriptor at the file's start, which the plug-in closes. */
typedef unsigned char (*TomeletStreamAccess)(const char* name, int* fd);
/* Registers a page-transition effect under `name`. */
typedef void (*TomeletAddEffect)(int32_t id, const char* name);

/* Entry points a plug-in exports. */

/* `window`: the publication window. Set *name to your plug-in's name (malloc'ed); *text2
   and *text3 may receive malloc'ed texts, which the player only frees. */
TOMELET_EXPORT unsigned char tlInitPlugIn(intptr_t window, char** name, char** text2, char** text3);
TOMELET_EXPORT unsigned char tlRegisterPlugIn(TomeletAddAction addAction, TomeletReserved reserved,
                                              TomeletGetVar getVar, TomeletSetVar setVar);
TOMELET_EXPORT unsigned char tlRegisterScriptProcessor(TomeletRunScript runScript);
TOMELET_EXPORT unsigned char tlRegisterInterfaceAccess(TomeletInterfaceAccess interfaceAccess);
TOMELET_EXPORT unsigned char tlRegisterStreamAccess(TomeletStreamAccess streamAccess);
TOMELET_EXPORT unsigned char tlRegisterEffect(TomeletAddEffect addEffect);
/* Carries out command `id`: `arguments` has 10 slots, the command's arguments first and
   null beyond. Results go back through SetVar. */
TOMELET_EXPORT unsigned char tlExecAction(int32_t id, char** arguments);
TOMELET_EXPORT unsigned char tlMessage(int32_t code, int32_t value);
/* Draws effect `effect` from `oldImage` (0 when there is none) to `newImage` into the
   rectangle of `target` (right and bottom exclusive). The images are as large as the target,
   and the rectangle lies at the same place in all three. `pageStep` is the new page's index
   minus the old one's (0 without a page change); `parameter` is the page's effect
   parameter. Returns false to let the player show the new image without a transition. */
TOMELET_EXPORT unsigned char tlRenderEffectEx(int32_t effect, intptr_t oldImage, intptr_t newImage,
                                              intptr_t target, int32_t left, int32_t top,
                                              int32_t right, int32_t bottom, int32_t pageStep,
                                              const char* parameter);
/* Called only when tlRenderEffectEx is not exported. */
TOMELET_EXPORT unsigned char tlRenderEffect(int32_t effect, intptr_t newImage, intptr_t target,
                                            int32_t left, int32_t top, int32_t right,
                                            int32_t bottom, const char* parameter);

/* The entry points as the player finds them. */
typedef unsigned char (*TomeletInitPlugInEntry)(intptr_t, char**, char**, char**);
typedef unsigned char (*TomeletRegisterPlugInEntry)(TomeletAddAction, TomeletReserved,
                                                    TomeletGetVar, TomeletSetVar);
typedef unsigned char (*TomeletRegisterScriptProcessorEntry)(TomeletRunScript);
typedef unsigned char (*TomeletRegisterInterfaceAccessEntry)(TomeletInterfaceAccess);
typedef unsigned char (*TomeletRegisterStreamAccessEntry)(TomeletStreamAccess);
typedef unsigned char (*TomeletRegisterEffectEntry)(TomeletAddEffect);
typedef unsigned char (*TomeletExecActionEntry)(int32_t, char**);
typedef unsigned char (*TomeletMessageEntry)(int32_t, int32_t);
typedef unsigned char (*TomeletRenderEffectExEntry)(int32_t, intptr_t, intptr_t, intptr_t, int32_t,
                                                    int32_t, int32_t, int32_t, int32_t,
                                                    const char*);
typedef unsigned char (*TomeletRenderEffectEntry)(int32_t, intptr_t, intptr_t, int32_t, int32_t,
                                                  int32_t, int32_t, const char*);

#ifdef __cplusplus
}
#endif

#endif /* TOMELET_PLUGIN_H */
