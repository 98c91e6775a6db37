#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

// The single-instance hand-over on the wire: a later copy's command-line text as bytes with a
// closing zero, one message a connection.
std::string encodeHandOverMessage(std::string_view commandLineText);

// The longest message taken: a command line cannot be longer (Linux's usual limit on all of a
// program's arguments together), and a sender that goes on without the closing zero must not
// make the player hold whatever it streams.
inline constexpr std::size_t MaximumHandOverBytes = std::size_t(2) << 20;

// Collects what a connection delivers, in pieces of any size, until the closing zero.
class HandOverReceiver {
public:
    // The command-line text once its closing zero has arrived. Bytes after that zero are
    // dropped: a later copy sends one message and waits for the acknowledgement.
    std::optional<std::string> receive(std::string_view bytes);
    // True once more than MaximumHandOverBytes came without a closing zero: the connection is
    // to be dropped, and nothing more is taken from it.
    bool refused() const { return refused_; }

private:
    std::string received_;
    bool refused_ = false;
};

} // namespace tomelet
