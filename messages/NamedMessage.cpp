/*
 * Joins a quoted name, an empty line and a text, given directly or by message id.
 */
#include "messages/NamedMessage.h"

namespace tomelet {

std::string namedMessage(std::string_view name, std::string_view text) {
    std::string message;
    // Four: two quotes, two bars.
    message.reserve(name.size() + text.size() + 4);
    message.append("\"").append(name).append("\"||").append(text);
    return message;
}

std::string namedMessage(std::string_view name, MessageId id) {
    return namedMessage(name, GetMessageText(id));
}

} // namespace tomelet
