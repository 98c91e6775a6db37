#include "platform/ForeignCall.h"

#include <array>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>

namespace tomelet {
namespace {

constexpr std::array GuardedSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Plain data only: read inside the signal handler.
struct sigaction previousActions[NSIG];
thread_local sigjmp_buf* activeJump = nullptr;
thread_local bool guarded = false;
thread_local int caughtSignal = 0;
thread_local void* caughtAddress = nullptr;

void onFatalSignal(int number, siginfo_t* info, void* context) {
    if (guarded && activeJump != nullptr) {
        guarded = false;
        caughtSignal = number;
        caughtAddress = info ? info->si_addr : nullptr;
        siglongjmp(*activeJump, 1);
    }
    // Not a plug-in's: whoever handled the signal before us (a sanitizer) or the default
    // ending of the process.
    const struct sigaction& before = previousActions[number];
    if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction != nullptr) {
        before.sa_sigaction(number, info, context);
        return;
    }
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(number);
        return;
    }
    signal(number, SIG_DFL);
    raise(number);
}

void installHandlers() {
    // A plug-in that overflows its stack needs a stack of its own for the handler.
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        static std::array<char, 64 * 1024> alternateStack;
        stack_t stack{};
        stack.ss_sp = alternateStack.data();
        stack.ss_size = alternateStack.size();
        sigaltstack(&stack, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    sigemptyset(&action.sa_mask);
    // Without SA_NODEFER the signal would stay blocked after the jump out of the handler,
    // since the jump does not restore the signal mask (which would cost a system call on
    // every plug-in call).
    action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    for (int number : GuardedSignals)
        sigaction(number, &action, &previousActions[number]);
}

std::string describeSignal(int number, void* address) {
    std::string text = strsignal(number);
    if (number == SIGSEGV || number == SIGBUS) {
        char where[40];
        std::snprintf(where, sizeof where, " at address %p", address);
        text += where;
    }
    return text;
}

// Sets `escaped` to the call's escaped exception, if any. Kept out of the frame that sets the
// jump, whose locals a jump back could find clobbered.
[[gnu::noinline]] void callCatchingExceptions(void (*call)(void* context), void* context,
                                              std::optional<ForeignFault>& escaped) {
    try {
        call(context);
    } catch (const std::exception& exception) {
        guarded = false;
        escaped = ForeignFault{exception.what(), false};
    } catch (...) {
        guarded = false;
        escaped = ForeignFault{"an exception of unknown type", false};
    }
}

// False when the call crashed. Nothing of this frame changes after the jump is set, so the jump
// back finds every local as it was.
bool callUnderJump(void (*call)(void* context), void* context,
                   std::optional<ForeignFault>& escaped) {
    sigjmp_buf jump;
    activeJump = &jump;
    if (sigsetjmp(jump, 0) != 0) return false;
    guarded = true;
    callCatchingExceptions(call, context, escaped);
    return true;
}

} // namespace

std::optional<ForeignFault> callForeignCode(void (*call)(void* context), void* context) {
    static std::once_flag installed;
    std::call_once(installed, installHandlers);
    sigjmp_buf* const outerJump = activeJump;
    const bool outerGuarded = guarded;
    std::optional<ForeignFault> fault;
    if (!callUnderJump(call, context, fault))
        fault = ForeignFault{describeSignal(caughtSignal, caughtAddress), true};
    activeJump = outerJump;
    guarded = outerGuarded;
    return fault;
}

OwnCodeScope::OwnCodeScope() : outerGuarded_(guarded) {
    guarded = false;
}

OwnCodeScope::~OwnCodeScope() {
    guarded = outerGuarded_;
}

} // namespace tomelet
