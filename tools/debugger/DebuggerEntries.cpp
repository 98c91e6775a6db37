// The entry points the player calls: the debugger on the player's contract. With an
// application that shows windows it opens its own window; on a terminal (TOMELET_DEBUGGER=text,
// or a player without windows) it writes to standard output and reads its answers from
// standard input.

#include "tools/debugger/DebuggerSession.h"
#include "tools/debugger/TextDebuggerView.h"
#include "tools/debugger/WindowDebuggerView.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <tomelet/debugger.h>

namespace {

// Both live from Debug_Start to Debug_Stop. The session holds a reference to *view, so it must be
// released first.
std::unique_ptr<tomelet::debugger::DebuggerView> view;
std::unique_ptr<tomelet::debugger::DebuggerSession> session;

// Text mode when TOMELET_DEBUGGER is exactly "text", or when the running application is not a
// QApplication, including when there is no application at all.
bool textMode() {
    const char* mode = std::getenv("TOMELET_DEBUGGER");
    if (mode && std::strcmp(mode, "text") == 0) return true;
    return qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr;
}

} // namespace

extern "C" {

// Only testRunMode is used, and the other arguments are ignored. Always returns 1.
TOMELET_EXPORT unsigned char Debug_Start(intptr_t, intptr_t, unsigned char testRunMode,
                                         TomeletListKeywords, TomeletInterfaceAccess,
                                         TomeletRunScript, TomeletSetVar, TomeletGetVar) {
    if (textMode())
        view = std::make_unique<tomelet::debugger::TextDebuggerView>(std::cin, std::cout);
    else
        view = std::make_unique<tomelet::debugger::WindowDebuggerView>();
    session = std::make_unique<tomelet::debugger::DebuggerSession>(*view);
    session->started(testRunMode);
    return 1;
}

// Calls made before Debug_Start or after Debug_Stop are dropped, because session is null then.
TOMELET_EXPORT void Debug_AddAction(int32_t serial, const char* text, int32_t kind) {
    if (session) session->addAction(serial, text, kind);
}

TOMELET_EXPORT void Debug_ActionStart(int32_t serial, const char* name, int32_t objectType,
                                      unsigned char actionSource) {
    if (session) session->actionStart(serial, name, objectType, actionSource);
}

// Nothing is shown when an action completes.
TOMELET_EXPORT void Debug_ActionComplete(struct TomeletDebugRun*) {}

TOMELET_EXPORT void Debug_SetVar(int32_t kind, const char* name, const char* value,
                                 unsigned char local, unsigned char typeLetter) {
    if (session) session->setVariable(kind, name, value, local != 0, static_cast<char>(typeLetter));
}

TOMELET_EXPORT void Debug_Message(int32_t code, intptr_t value) {
    if (session) session->message(code, value);
}

// Without a session the player is told to go on, and no one is asked.
TOMELET_EXPORT int32_t Debug_ErrorReport(const char*, const char* message, const char* runName,
                                         unsigned char breakpoint, int32_t line,
                                         unsigned char actionSource) {
    return session ? session->errorReport(message, runName, breakpoint != 0, line, actionSource)
                   : TOMELET_DEBUG_CONTINUE;
}

// The session reports the end of the run, then both are released, the session before the view it
// refers to.
TOMELET_EXPORT void Debug_Stop(void) {
    if (session) session->stopped();
    session.reset();
    view.reset();
}

} // extern "C"
