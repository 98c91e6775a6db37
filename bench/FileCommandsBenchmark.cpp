// Speed of the line commands on a 100,000-line file: reading one far line from the start,
// reading every line in order (which the line cache keeps linear), and appending lines.
//
//   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build
//   build/bin/FileCommandsBenchmark
//
// items_per_second is FileRead or FileWrite commands per second.
#include "commands/FileLineCommands.h"
#include "engine/CommandRegistry.h"
#include "engine/VariableStore.h"
#include "tests/support/RecordingScriptRun.h"
#include "tests/support/TestFiles.h"

#include <benchmark/benchmark.h>
#include <string>

namespace tomelet {
namespace {

constexpr int LineCount = 100'000;

// A file of numbered lines of about 40 bytes, in a folder that lives as long as the run.
class LineFile {
public:
    LineFile() {
        std::string content;
        for (int line = 1; line <= LineCount; ++line) {
            content += "line " + std::to_string(line) + " of the benchmark data file";
            if (line < LineCount) content += "\r\n";
        }
        testing::writeFile(path(), content);
    }
    std::string path() const { return (folder_ / "lines.txt").string(); }

private:
    testing::TemporaryFolder folder_;
};

struct Commands {
    VariableStore variables;
    testing::DirectCommandCall call{variables};
    FileLineCommands lines;
    ActionRec record;

    void read(const std::string& file, const std::string& line) {
        call.run([this](CommandCall& c) { lines.FileRead(c); }, record, {file, line, "[x]"});
    }
    void write(const std::string& file, const std::string& line, const std::string& text) {
        call.run([this](CommandCall& c) { lines.FileWrite(c); }, record, {file, line, text});
    }
};

// The same far line again and again: each read starts from the top of the file.
void FileReadOfLineN(benchmark::State& state) {
    const LineFile file;
    Commands commands;
    const std::string line = std::to_string(state.range(0));
    for (auto _ : state)
        commands.read(file.path(), line);
    if (commands.variables.LookupVariable("x").empty()) state.SkipWithError("nothing read");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FileReadOfLineN)->Arg(1)->Arg(1'000)->Arg(50'000)->Arg(LineCount);

// A script's loop over every line: each read continues where the last one stopped.
void FileReadEveryLineInOrder(benchmark::State& state) {
    const LineFile file;
    Commands commands;
    int line = 0;
    for (auto _ : state) {
        line = line % LineCount + 1;
        commands.read(file.path(), std::to_string(line));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FileReadEveryLineInOrder);

void FileWriteAppend(benchmark::State& state) {
    const LineFile file;
    Commands commands;
    for (auto _ : state)
        commands.write(file.path(), "Append", "one more line of the benchmark data file");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FileWriteAppend);

} // namespace
} // namespace tomelet

BENCHMARK_MAIN();
