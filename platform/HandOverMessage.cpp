/*
 * Frames a command line as bytes closed by a zero, and puts such a message back together from
 * pieces split anywhere, refusing one that grows too long.
 */
#include "platform/HandOverMessage.h"

#include <utility>

namespace tomelet {

std::string encodeHandOverMessage(std::string_view commandLineText) {
    std::string message(commandLineText);
    message += '\0';
    return message;
}

std::optional<std::string> HandOverReceiver::receive(std::string_view bytes) {
    if (refused_) return std::nullopt;
    // Only the new bytes are searched: what came before held no zero.
    const std::size_t end = bytes.find('\0');
    const std::size_t taken = end == std::string_view::npos ? bytes.size() : end;
    // Only bytes before the zero count. With 10 bytes short of the limit held, a 20-byte piece
    // without a zero refuses the connection.
    if (received_.size() + taken > MaximumHandOverBytes) {
        refused_ = true;
        received_.clear();
        received_.shrink_to_fit();
        return std::nullopt;
    }
    received_.append(bytes.substr(0, taken));
    if (end == std::string_view::npos) return std::nullopt;
    return std::exchange(received_, std::string());
}

} // namespace tomelet
