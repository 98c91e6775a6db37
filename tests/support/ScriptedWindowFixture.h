#pragma once

#include "shell/PlayerScripting.h"
#include "tests/support/WorkFormFixture.h"

#include <memory>

namespace tomelet::testing {

// A publication window whose scripts run through the player's interpreter, with the
// commands the player binds.
class ScriptedWindowFixture : public WorkFormFixture {
protected:
    // `text` uses "\n" between lines and "\xB6" between the lines of a script.
    TWorkForm& createScriptedWindow(std::string_view text) {
        createWindow(text);
        scripting_ = std::make_unique<PlayerScripting>(*window_, variables_, package_,
                                                       std::string(), std::vector<std::string>{});
        scripting_->setPlayerEvents(
            {.started = [this] { started_ = true; }, .closed = [this] { closed_ = true; }});
        return *window_;
    }

    // Lines separated by "\n".
    void run(std::string_view script) { scripting_->interpreter().RunScript(script, 0, 0, "Test"); }

    std::string variable(std::string_view name) const { return variables_.LookupVariable(name); }
    int page() const { return window_->pageList().PageIndex(); }

    std::unique_ptr<PlayerScripting> scripting_;
};

} // namespace tomelet::testing
