#pragma once

#include "shell/WorkFormHost.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet::testing {

// The publication window's host in tests without the player's scripting: it notes the
// scripts the window starts, as "script (source, name, flags)", its start and close, the help
// key and the chained replacements. A test that answers a script sets `answer`.
class WorkFormTestHost final : public WorkFormHost {
public:
    void runScript(std::string_view script, std::uint8_t flags, std::uint8_t source, int,
                   std::string_view name) override {
        scripts.push_back(std::string(script) + " (" + std::to_string(source) + ", " +
                          std::string(name) + ", " + std::to_string(flags) + ")");
        if (answer) answer(script);
    }
    void helpKey() override { ++helpKeys; }
    void started() override { isStarted = true; }
    void closed() override { isClosed = true; }
    void publicationReplaced() override { ++replacements; }

    std::vector<std::string> scripts;
    std::function<void(std::string_view script)> answer;
    bool isStarted = false;
    bool isClosed = false;
    int helpKeys = 0;
    int replacements = 0;
};

} // namespace tomelet::testing
