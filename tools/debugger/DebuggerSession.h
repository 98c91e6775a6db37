#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tomelet::debugger {

// What the author sees of a test run, one event at a time, and how an error or a break point
// is answered.
class DebuggerView {
public:
    enum class Style { Run, Executed, Skipped, Comment, Variable, Error, Page };

    virtual ~DebuggerView() = default;
    virtual void show(Style style, const std::string& text) = 0;
    // A variable as it now is; `deleted` when it went.
    virtual void variable(const std::string& name, const std::string& value,
                          const std::string& scope, const std::string& type, bool deleted) = 0;
    // The answer to an error or break point: 0 go on, 1 stop the run, 3 stop everything.
    virtual int ask(const std::string& question) = 0;
};

// The calls of the player turned into what the view shows: lines indented by the runs they
// belong to, names of action sources and variable types.
class DebuggerSession {
public:
    explicit DebuggerSession(DebuggerView& view) : view_(view) {}

    void started(int testRunMode);
    void stopped();
    void addAction(std::int32_t serial, const char* text, std::int32_t kind);
    void actionStart(std::int32_t serial, const char* name, std::int32_t objectType,
                     int actionSource);
    void setVariable(std::int32_t kind, const char* name, const char* value, bool local,
                     char typeLetter);
    void message(std::int32_t code, std::intptr_t value);
    int errorReport(const char* message, const char* runName, bool breakpoint, std::int32_t line,
                    int actionSource);

private:
    std::string indent(std::int32_t serial) const;

    DebuggerView& view_;
};

// "start-up", "page enter", ... for an action source.
std::string actionSourceName(int source);
// "String", "Integer", ... for a type letter.
std::string variableTypeName(char letter);

} // namespace tomelet::debugger
