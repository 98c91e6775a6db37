#include "tools/TerminalAlert.h"

#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"

#include <ostream>

namespace tomelet {

std::string terminalLines(std::string_view text) {
    std::string lines;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char byte = text[index];
        if (byte == '\r') {
            lines += '\n';
            if (index + 1 < text.size() && text[index + 1] == '\n') ++index;
        } else if (byte == '|') {
            lines += '\n';
        } else {
            lines += byte;
        }
    }
    return lines;
}

// Each alert is flushed at once, so that it keeps its place among the error reports when both
// streams go to one terminal or file.
void bindTerminalAlert(CommandRegistry& registry, std::ostream& output) {
    registry.bind(CommandId::AlertBox, [&output](CommandCall& call) {
        const std::string& title = call.arguments[1];
        if (!title.empty()) output << terminalLines(title) << ": ";
        output << terminalLines(call.arguments[2]) << std::endl;
    });
}

} // namespace tomelet
