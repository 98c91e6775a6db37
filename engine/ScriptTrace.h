#pragma once

#include "engine/ScriptObserver.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <string>

namespace tomelet {

// The author's trace (tomelet --trace FILE): every run as it starts, every line as it passes
// with its text, and every change of [LastError], one line each, in UTF-8. Line breaks inside
// a text are written as [#13] and [#10], as a publication writes them. Each line is flushed,
// so that the trace of a publication that hangs or fails is whole up to that point.
class ScriptTrace final : public ScriptObserver {
public:
    explicit ScriptTrace(std::ostream& out) : out_(out) {}
    // Opens `file` for writing, emptied first; null, with the reason in `error`, when it
    // cannot.
    static std::unique_ptr<ScriptTrace> open(const std::string& file, std::string& error);

    void runStarted(const RunStart& start) override;
    std::int32_t linePassed(const TomeletDebugRun& run, std::string_view text,
                            PassedLine kind) override;
    // [LastError] is followed through the variables, which tell its clearing too.
    void lastErrorSet(std::uint32_t, std::string_view) override {}
    void variableChanged(VariableEvent event, std::string_view name, std::string_view value,
                         bool local, char typeLetter) override;

private:
    explicit ScriptTrace(std::unique_ptr<std::ofstream> file)
        : file_(std::move(file)), out_(*file_) {}
    void write(std::string_view text);

    std::unique_ptr<std::ofstream> file_;
    std::ostream& out_;
};

} // namespace tomelet
