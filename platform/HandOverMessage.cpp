#include "platform/HandOverMessage.h"

namespace tomelet {

std::string encodeHandOverMessage(std::string_view commandLineText) {
    std::string message(commandLineText);
    message += '\0';
    return message;
}

std::optional<std::string> HandOverReceiver::receive(std::string_view bytes) {
    received_ += bytes;
    const std::size_t end = received_.find('\0');
    if (end == std::string::npos) return std::nullopt;
    std::string text = received_.substr(0, end);
    received_.clear();
    return text;
}

} // namespace tomelet
