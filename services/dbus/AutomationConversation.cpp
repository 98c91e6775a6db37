/*
 * Splits a macro into lines and handles each in turn. A line opening with "[" has its variable
 * read into the item text, and the listener is told. Any other non-empty line goes to the line
 * runner. request returns the item text only when asked under the item's name.
 */
#include "services/dbus/AutomationConversation.h"

#include "platform/CodePage.h"
#include "services/dbus/AutomationNames.h"

namespace tomelet {

void AutomationConversation::execute(std::string_view macro) {
    while (!macro.empty()) {
        // A line ends at CR, LF or CR LF: "a\r\nb" gives "a" then "b", while "a\n\rb" gives "a",
        // an empty line that is skipped, then "b".
        const std::size_t end = macro.find_first_of("\r\n");
        std::string_view line = macro.substr(0, end);
        if (end == std::string_view::npos) {
            macro = {};
        } else {
            const bool crLf =
                macro[end] == '\r' && end + 1 < macro.size() && macro[end + 1] == '\n';
            macro.remove_prefix(end + (crLf ? 2 : 1));
        }
        if (line.empty()) continue;
        if (line.front() == '[') {
            itemText_ = readVariable_(line);
            // The listener hears the value of every bracketed line, even one equal to the value
            // before it.
            if (onItemChanged) onItemChanged(itemText_);
        } else {
            runLine_(line);
        }
    }
}

std::optional<std::string> AutomationConversation::request(std::string_view item) const {
    // The name is matched without regard to case.
    if (!equalsIgnoreCase(item, AutomationItemName)) return std::nullopt;
    return itemText_;
}

} // namespace tomelet
