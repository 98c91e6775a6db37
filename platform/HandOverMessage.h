#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

// The single-instance hand-over on the wire: a later copy's command-line text as bytes with a
// closing zero, one message a connection.
std::string encodeHandOverMessage(std::string_view commandLineText);

// Collects what a connection delivers, in pieces of any size, until the closing zero.
class HandOverReceiver {
public:
    // The command-line text once its closing zero has arrived. Bytes after that zero are
    // dropped: a later copy sends one message and waits for the acknowledgement.
    std::optional<std::string> receive(std::string_view bytes);

private:
    std::string received_;
};

} // namespace tomelet
