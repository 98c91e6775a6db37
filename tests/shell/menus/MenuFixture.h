/*
 * Gives menu tests publication text and a fixture that owns the menu model together with the
 * interpreter whose commands act on it. publicationText joins lines with CRLF, and readMenus reads
 * them as a tray publication unless told otherwise. MenuTest binds the core and menu item commands
 * once, in its constructor. The menu item commands find the model through a lambda, so they act on
 * whatever load last built and see null before any load. load reads the text and asserts success,
 * builds a MenuModel over the fixture's shared VariableStore, hooks its script runner and change
 * listener into the started and changed logs, and prepares it as a first, unchained start.
 */
#pragma once

#include "commands/CoreCommands.h"
#include "engine/ActionEval.h"
#include "engine/CommandRegistry.h"
#include "engine/VariableStore.h"
#include "package/PublicationTextReader.h"
#include "platform/HeadlessMessagePump.h"
#include "shell/menus/MenuItemCommands.h"
#include "shell/menus/MenuModel.h"
#include "tests/support/SilentScriptHost.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tomelet::testing {

// Publication text lines joined as the authoring tool writes them.
inline std::string publicationText(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        // Every line, the last one included, ends in CRLF.
        text += "\r\n";
    }
    return text;
}

inline PublicationReadResult readMenus(const std::string& text, bool trayPublication = true) {
    MemoryInputStream stream(text);
    PublicationReadOptions options;
    options.trayPublication = trayPublication;
    return readPublicationText(stream, options);
}

// The menus of a publication text with the interpreter that runs their scripts and commands;
// item scripts are recorded as they start and then run.
class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        bindCoreCommands(registry);
        bindMenuItemCommands(registry, [this] { return menus.get(); });
    }

    void load(std::initializer_list<std::string_view> lines) {
        const PublicationReadResult read = readMenus(publicationText(lines));
        ASSERT_TRUE(read.success) << read.errorMessage;
        menus = std::make_unique<MenuModel>(read.model, variables);
        menus->setScriptRunner(
            [this](std::string_view script, std::string_view name, std::uint8_t source) {
                started.push_back({std::string(name), source});
                interpreter.RunScript(script, 0, source, name);
            });
        menus->setChangeListener([this](const TTomeletMenuItem& item, unsigned changes) {
            changed.push_back({item.name(), changes});
        });
        menus->prepare(false);
    }

    TTomeletMenuItem& item(std::string_view name) {
        TTomeletMenuItem* found = menus->findItem(name);
        EXPECT_NE(found, nullptr) << name;
        // Returned when the name is missing, so a test that reads the result can go on after
        // EXPECT_NE has recorded the failure.
        static TTomeletMenuItem none("", MenuKind::Main, 0, nullptr);
        return found ? *found : none;
    }

    std::string value(std::string_view name) { return variables.LookupVariable(name); }
    void run(std::string_view script) { interpreter.RunScript(script, 0, 1, "Test"); }

    struct Started {
        std::string name;
        std::uint8_t source;
        bool operator==(const Started&) const = default;
    };
    struct Changed {
        std::string name;
        unsigned changes;
        bool operator==(const Changed&) const = default;
    };

    VariableStore variables;
    CommandRegistry registry;
    HeadlessMessagePump pump;
    SilentScriptHost host;
    // Declared after the four members it takes, so they are constructed before it.
    Interpreter interpreter{variables, registry, pump, host};
    std::unique_ptr<MenuModel> menus;
    std::vector<Started> started;
    std::vector<Changed> changed;
};

} // namespace tomelet::testing
