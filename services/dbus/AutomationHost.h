#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

// What the automation service asks of the playing publication. Texts are UTF-8, as on the
// bus; the player converts them to and from the publication's code page.
class AutomationHost {
public:
    virtual ~AutomationHost() = default;

    // Runs the lines of a macro; see AutomationConversation.
    virtual void execute(std::string_view macro) = 0;
    // The text of the item of that name; none for another name.
    virtual std::optional<std::string> request(std::string_view item) = 0;
    // Runs `script` at once as a script of its own; false when the publication runs no more
    // scripts (it is closing).
    virtual bool execAction(std::string_view script) = 0;
    // The variable `name` (brackets optional); none, with the reason in `error`, on failure.
    virtual std::optional<std::string> getVariable(std::string_view name, std::string& error) = 0;
    // Assigns as a script would; false, with the reason in `error`, on failure.
    virtual bool setVariable(std::string_view name, std::string_view value, std::string& error) = 0;
    // Every program that called the service has left the bus since the last one came.
    virtual void lastClientGone() {}
};

// The service on the bus, as its module hands it out: unregistered when deleted.
class AutomationService {
public:
    virtual ~AutomationService() = default;
    // The item took a new value: clients that follow it hear of it.
    virtual void itemChanged(std::string_view value) = 0;
};

// The module's one entry: registers the service under `busName` for `host`; null, with the
// reason in `error`, when it cannot.
using StartAutomationServiceFunction = AutomationService* (*)(AutomationHost* host,
                                                              const char* busName,
                                                              std::string* error);
inline constexpr const char* StartAutomationServiceSymbol = "tomeletStartAutomationService";

} // namespace tomelet
