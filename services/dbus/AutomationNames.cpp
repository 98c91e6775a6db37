/*
 * Turns a program path into bus names. The service name is the file name cut at its first dot. The
 * bus name lowers that name, makes it a single valid element and puts it under the prefix, within
 * the bus's length limit.
 */
#include "services/dbus/AutomationNames.h"

#include <algorithm>

namespace tomelet {
namespace {

// The bus allows 255 bytes in a name.
constexpr std::size_t MaximumBusNameLength = 255;

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

std::string automationServiceName(std::string_view programPath) {
    const std::size_t slash = programPath.find_last_of('/');
    std::string_view name =
        slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
    // "/opt/my.book.bin" gives "my", a name with no dot is kept whole, and "/opt/.hidden" gives
    // "".
    return std::string(name.substr(0, name.find('.')));
}

std::string automationBusName(std::string_view programPath) {
    std::string element = automationServiceName(programPath);
    for (char& c : element) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        // Letters are lowered first, so only other bytes, such as "-" or bytes above ASCII, turn
        // into "_": "My-Book" gives "my_book".
        if (!isNameCharacter(c)) c = '_';
    }
    // An element may not start with a digit, nor be empty.
    if (element.empty() || (element.front() >= '0' && element.front() <= '9'))
        element.insert(element.begin(), '_');
    std::string busName = AutomationBusPrefix + element;
    // The limit counts the prefix too, so a long file name loses its tail.
    busName.resize(std::min(busName.size(), MaximumBusNameLength));
    return busName;
}

std::string busNameOfService(std::string_view service) {
    // Unique names and prefixed names pass as they are; anything else is taken as a program name
    // or path and goes through the same mapping.
    if (service.starts_with(':') || service.starts_with(AutomationBusPrefix))
        return std::string(service);
    return automationBusName(service);
}

} // namespace tomelet
