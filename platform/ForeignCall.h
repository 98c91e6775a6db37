#pragma once

#include <optional>
#include <string>
#include <type_traits>

namespace tomelet {

// What went wrong in code the player does not own (a plug-in) while the player called it.
struct ForeignFault {
    // "Segmentation fault at address 0x10", or an escaped exception's own message.
    std::string description;
    // A crash rather than an exception: whatever the code was doing was cut off, so its
    // state can no longer be trusted.
    bool crashed = false;
};

// Calls `call` on this thread so that a crash inside it (a bad pointer, a division by zero,
// abort()) or a C++ exception it lets escape comes back as a fault instead of ending the
// process. Calls nest. Code of the player's own that the call reaches back into must run
// inside an OwnCodeScope: a crash there is the player's and ends it as always.
std::optional<ForeignFault> callForeignCode(void (*call)(void* context), void* context);

template <typename Call> std::optional<ForeignFault> callForeignCode(Call&& call) {
    using Callable = std::remove_reference_t<Call>;
    return callForeignCode([](void* context) { (*static_cast<Callable*>(context))(); },
                           const_cast<void*>(static_cast<const void*>(&call)));
}

// The player's own code runs inside a foreign call (a callback): crashes are not caught.
class OwnCodeScope {
public:
    OwnCodeScope();
    ~OwnCodeScope();
    OwnCodeScope(const OwnCodeScope&) = delete;
    OwnCodeScope& operator=(const OwnCodeScope&) = delete;

private:
    bool outerGuarded_;
};

} // namespace tomelet
