#pragma once

#include "tools/debugger/DebuggerSession.h"

#include <iosfwd>

namespace tomelet::debugger {

// The debugger on a terminal: every event a line on `output`; errors and break points are
// answered with a line read from `input` ("c" or nothing goes on, "s" stops the run, "a"
// stops everything; the end of the input goes on).
class TextDebuggerView final : public DebuggerView {
public:
    TextDebuggerView(std::istream& input, std::ostream& output) : input_(input), output_(output) {}

    void show(Style style, const std::string& text) override;
    void variable(const std::string&, const std::string&, const std::string&, const std::string&,
                  bool) override {}
    int ask(const std::string& question) override;

private:
    std::istream& input_;
    std::ostream& output_;
};

} // namespace tomelet::debugger
