#pragma once

#include "services/dbus/AutomationConversation.h"
#include "services/dbus/AutomationHost.h"

#include <memory>
#include <string>

namespace tomelet {

class Interpreter;
class TWorkForm;
class VariableStore;

// The publication as other programs drive it over the session bus: they run macro lines
// and read variables as a conversation, and call the methods web pages have. The service
// comes from its module once the publication has started, so the start never waits for the
// bus; the window's own scripts, and the start-up script first of all, have run by then.
class PlayerAutomation final : private AutomationHost {
public:
    PlayerAutomation(TWorkForm& window, Interpreter& interpreter, VariableStore& variables,
                     std::string busName);
    ~PlayerAutomation() override;
    PlayerAutomation(const PlayerAutomation&) = delete;
    PlayerAutomation& operator=(const PlayerAutomation&) = delete;

    // Offers the service, once; without a session bus there is none to offer, and a failure
    // is told on standard error: the publication plays on either way.
    void start();
    // The bus started the publication for a client ("/AUTOMATION", "/EMBEDDING"): it closes
    // once every program that called it has left the bus.
    void setEndsWithLastClient(bool ends) { endsWithLastClient_ = ends; }

private:
    // AutomationHost
    void execute(std::string_view macro) override;
    std::optional<std::string> request(std::string_view item) override;
    bool execAction(std::string_view script) override;
    std::optional<std::string> getVariable(std::string_view name, std::string& error) override;
    bool setVariable(std::string_view name, std::string_view value, std::string& error) override;
    void lastClientGone() override;

    TWorkForm& window_;
    Interpreter& interpreter_;
    VariableStore& variables_;
    std::string busName_;
    AutomationConversation conversation_;
    bool started_ = false;
    bool endsWithLastClient_ = false;
    std::unique_ptr<AutomationService> service_;
};

} // namespace tomelet
