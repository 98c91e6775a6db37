/*
 * The Tomelet debugger interface on Linux.
 *
 * A debugger is an ELF shared object named TLDebug.so. When the player plays a test run
 * whose package names a debugger folder, it loads TLDebug.so from that folder (the current
 * folder is that folder while the library loads and starts) and reports to it every script
 * run, every line passed, every variable change and every error; on errors and break points
 * the debugger's answer decides whether the script goes on. Build one with
 *
 *     cc -shared -fPIC -I<this folder's parent> my_debugger.c -o TLDebug.so
 *
 * Everything is called on the player's one user-interface thread. Texts are zero-terminated,
 * single-byte, in the publication's code page, and belong to the player: they are freed when
 * the call returns, so copy what you keep. The callbacks are those of plug-ins (plugin.h).
 *
 * Entry points (C linkage, exactly these names). Only Debug_Start is required; each other
 * entry the library does not export is simply not called.
 *
 *   Debug_Start      once, when the publication window is made. Return true when the
 *                    debugger started; false (or a library that cannot be loaded, or has no
 *                    Debug_Start) makes the player show "Unable to initialize debugger." and
 *                    end.
 *   Debug_Stop       once, when the publication window goes; the library is unloaded after.
 *   Debug_AddAction  a traced event of a run. `kind`:
 *                      4  a run starts while no other runs (text null): a new event began;
 *                      1  a line executed: a command, or a block keyword that leaves or ends
 *                         a skip;
 *                      0  a line passed over while skipping (a false If, a finished While ...);
 *                      3  a comment or label line;
 *                      2  an error text given to [LastError]; `serial` is then the number of
 *                         runs alive.
 *                    Lines are not traced between DebugOff and DebugOn, nor empty lines.
 *   Debug_ActionStart  a run starts: its serial (the number of runs alive, 1 for the
 *                    outermost), name, object type and action source. A script whose text
 *                    begins with "DebugOff" is not announced.
 *   Debug_ActionComplete  after each traced line, with the run; see struct TomeletDebugRun.
 *   Debug_SetVar     a variable of the global or a local list: `kind` 0 created, 1 deleted,
 *                    2 changed, 3 every global cleared (name and value null, letter 'U').
 *                    Locals also report 1 when a nested run hides them and 0 when they are
 *                    visible again. `typeLetter`: U Undefined, S String, I Integer,
 *                    C Currency, P Decimal, B Boolean, D Date.
 *   Debug_Message    0: the page with index `value` shows; 3: the window order changed
 *                    (value 0); 4: an exclusive window opened (its handle) or closed (0).
 *   Debug_ErrorReport  a script error, or a break point (DebugBreakPoint, `breakpoint` true):
 *                    the whole script, the message, the run's name, the line number and the
 *                    action source (62 for an error of a function in a script language).
 *                    The answer: 1 stops the run; 3 stops every run and closes the
 *                    publication; any other value lets the run go on with its next line.
 *
 * Action sources: object events 1 to 26, 50 page enter, 51 page exit, 52 start-up,
 * 53 shut-down, 54 activate, 55 deactivate, 56 page change, 57 auto-return, 58 subroutine,
 * 59 macro from another program, 60 function, 61 plug-in, 63 resized, 0 PlayAction.
 * Object types: 25 page, 26 publication, 27 PlayAction and plug-in scripts.
 */

#ifndef TOMELET_DEBUGGER_H
#define TOMELET_DEBUGGER_H

#include <stdint.h>
#include <tomelet/plugin.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the debugger learns of a run after each traced line. Only skipLines is read back. */
struct TomeletDebugRun {
    int32_t serial;
    /* The line just passed (1-based) and the script's line count. */
    int32_t line;
    int32_t lineCount;
    const char* name;
    unsigned char actionSource;
    /* Set it to n > 0 to pass over the n lines that follow the next one read. */
    int32_t skipLines;
};

/* Adds one word to the debugger's `list`. */
typedef void (*TomeletAddKeyword)(void* list, const char* word);
/* Calls `add` with "ELSE", "ENDIF", "ENDWHILE", "ENDLOOP", "DEBUGOFF", "DEBUGON" and then
   every command name the player knows, plug-ins' included. */
typedef void (*TomeletListKeywords)(void* list, TomeletAddKeyword add);

/* The values Debug_ErrorReport answers with. */
enum TomeletDebugAnswer {
    TOMELET_DEBUG_CONTINUE = 0,
    TOMELET_DEBUG_STOP_RUN = 1,
    TOMELET_DEBUG_STOP_ALL = 3
};

TOMELET_EXPORT unsigned char
Debug_Start(intptr_t applicationWindow, intptr_t publicationWindow, unsigned char testRunMode,
            TomeletListKeywords listKeywords, TomeletInterfaceAccess interfaceAccess,
            TomeletRunScript runScript, TomeletSetVar setVar, TomeletGetVar getVar);
TOMELET_EXPORT void Debug_AddAction(int32_t serial, const char* text, int32_t kind);
TOMELET_EXPORT void Debug_ActionStart(int32_t serial, const char* name, int32_t objectType,
                                      unsigned char actionSource);
TOMELET_EXPORT void Debug_ActionComplete(struct TomeletDebugRun* run);
TOMELET_EXPORT void Debug_SetVar(int32_t kind, const char* name, const char* value,
                                 unsigned char local, unsigned char typeLetter);
TOMELET_EXPORT void Debug_Message(int32_t code, intptr_t value);
TOMELET_EXPORT int32_t Debug_ErrorReport(const char* script, const char* message,
                                         const char* runName, unsigned char breakpoint,
                                         int32_t line, unsigned char actionSource);
TOMELET_EXPORT void Debug_Stop(void);

/* The entry points as the player finds them. */
typedef unsigned char (*TomeletDebugStartEntry)(intptr_t, intptr_t, unsigned char,
                                                TomeletListKeywords, TomeletInterfaceAccess,
                                                TomeletRunScript, TomeletSetVar, TomeletGetVar);
typedef void (*TomeletDebugAddActionEntry)(int32_t, const char*, int32_t);
typedef void (*TomeletDebugActionStartEntry)(int32_t, const char*, int32_t, unsigned char);
typedef void (*TomeletDebugActionCompleteEntry)(struct TomeletDebugRun*);
typedef void (*TomeletDebugSetVarEntry)(int32_t, const char*, const char*, unsigned char,
                                        unsigned char);
typedef void (*TomeletDebugMessageEntry)(int32_t, intptr_t);
typedef int32_t (*TomeletDebugErrorReportEntry)(const char*, const char*, const char*,
                                                unsigned char, int32_t, unsigned char);
typedef void (*TomeletDebugStopEntry)(void);

#ifdef __cplusplus
}
#endif

#endif /* TOMELET_DEBUGGER_H */
