#pragma once

#include "BuildFolders.h"
#include "engine/ActionEval.h"
#include "engine/PlugInHost.h"
#include "engine/PlugIns.h"
#include "engine/VariableExpansion.h"
#include "engine/VariableStore.h"
#include "platform/HeadlessMessagePump.h"
#include "tests/package/ExtractionFixture.h"
#include "tests/support/SilentScriptHost.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tomelet::testing {

inline const std::filesystem::path testPlugInFolder =
    std::filesystem::path(TOMELET_BINARY_DIR) / "test-plugins";

inline std::string testPlugIn(const std::string& name) {
    return (testPlugInFolder / (name + ".so")).string();
}

// The publication window as plug-ins see it: two pages, one object with a window, and the
// messages and failures it was asked to show.
class RecordingPlugInHost final : public PlugInHost, public SilentScriptHost {
public:
    // PlugInHost
    std::intptr_t windowHandle() const override { return 4242; }
    std::vector<std::string> pageTitles() const override { return {"One", "Two"}; }
    std::uint64_t objectWindowHandle(std::string_view name) const override {
        return equalsIgnoreCase(name, "Viewer") ? 77 : 0;
    }
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    std::optional<std::intptr_t> renderPageImage(std::string_view title) override {
        if (!equalsIgnoreCase(title, "Two")) return std::nullopt;
        return reinterpret_cast<std::intptr_t>(&pageImage);
    }

    std::vector<std::string> messages;
    TomeletImage pageImage{};
};

// An interpreter with plug-ins over a package of the given entries.
class PlugInFixture : public ExtractionFixture {
protected:
    PlugInFixture() {
        // SetVar belongs to the commands library; the scripts here need only its plain form.
        registry.bind(CommandId::SetVar, [](CommandCall& call) {
            call.variables.SetVariable(call.arguments[1],
                                       call.variables.ExpandVariables(call.arguments[2]));
        });
    }

    void start(const std::vector<FixtureEntry>& entries = {stored("notes.txt", "hello")}) {
        open(entries);
        interpreter.setPackage(&package_);
        plugIns.emplace(interpreter, package_, host);
    }

    PlugInLoadCode load(const std::string& name) {
        const std::string path = testPlugIn(name);
        return plugIns->LoadPlugIn(path, path);
    }

    std::string run(std::string_view script) {
        interpreter.RunScript(script, 0, 1, "Button");
        return variables.LookupVariable("LastError");
    }

    std::string value(std::string_view name) const { return variables.LookupVariable(name); }

    VariableStore variables;
    CommandRegistry registry;
    HeadlessMessagePump pump;
    RecordingPlugInHost host;
    Interpreter interpreter{variables, registry, pump, host};
    std::optional<PlugIns> plugIns;
};

} // namespace tomelet::testing
