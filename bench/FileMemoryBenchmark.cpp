// Peak memory of the file commands that assign one large value: FileRead of line 1 and of the
// whole file (line 0), and FileToVar of a file and of a compressed package entry, over zeros
// that form one line of 1 GiB (a sparse file: it takes no room on disk); and FileLen of that
// file, which holds no line. Each case runs in a child process whose peak resident memory is
// reset first, so that no case sees another's memory.
//
//   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build
//   build/bin/FileMemoryBenchmark
//
// Counters: peak_MiB is how far the command raised the resident memory at its peak;
// budget_MiB what it may take, one copy of the value (size x 1.1) plus 64 MiB, or 64 MiB for
// FileLen; peak_per_size is the peak over the value's size. The time is one whole run.
#include "bench/ChildProcess.h"
#include "commands/FileLineCommands.h"
#include "engine/VariableStore.h"
#include "package/Package.h"
#include "package/PackageWriter.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/RecordingScriptRun.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tomelet {
namespace {

constexpr std::int64_t Size = std::int64_t{1} << 30;
constexpr std::int64_t Mebibyte = 1 << 20;
constexpr std::int64_t Kibibyte = 1 << 10;
constexpr std::int64_t ConstantBudget = 64 * Mebibyte;
const std::string EntryName = "zeros.bin";

// Zeros made on the fly, so that building the package holds none of them.
class ZeroInputStream final : public InputStream {
public:
    explicit ZeroInputStream(std::int64_t size) : left_(size) {}

    std::size_t read(char* buffer, std::size_t count) override {
        const auto taken = static_cast<std::size_t>(std::min<std::int64_t>(left_, count));
        std::memset(buffer, 0, taken);
        left_ -= static_cast<std::int64_t>(taken);
        return taken;
    }

private:
    std::int64_t left_;
};

// A sparse file of zeros and a package holding them as one compressed entry, made once.
class Fixtures {
public:
    static const Fixtures& get() {
        static const Fixtures fixtures;
        return fixtures;
    }

    std::string zeros() const { return (folder_.path() / "zeros.txt").string(); }
    std::filesystem::path package() const { return folder_.path() / "zeros.pkg"; }

private:
    Fixtures() {
        folder_.write("zeros.txt", "");
        std::filesystem::resize_file(zeros(), static_cast<std::uintmax_t>(Size));
        warmPageCache();
        PackageWriter writer(package());
        ZeroInputStream data(Size);
        writer.addEntry({EntryName}, data);
        writer.finish({});
    }

    // Read once beforehand, so that the first case does not also pay for filling the system's
    // cache with the file.
    void warmPageCache() const {
        std::ifstream file(zeros(), std::ios::binary);
        std::vector<char> buffer(Mebibyte);
        while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size())))
            benchmark::DoNotOptimize(buffer.data());
    }

    bench::BenchmarkFolder folder_;
};

struct Commands {
    Commands() {
        // As in the player, where the objects hear of every change.
        variables.subscribe([](std::string_view, std::optional<std::string_view>) {});
    }

    VariableStore variables;
    testing::DirectCommandCall call{variables};
    FileLineCommands lines;
    ActionRec record;
    Package package;

    void run(void (FileLineCommands::*command)(CommandCall&),
             std::initializer_list<std::string> arguments) {
        call.run([&](CommandCall& c) { (lines.*command)(c); }, record, arguments);
    }
    // Looked at in place: a copy would count towards the peak.
    std::size_t valueSize() const {
        const VarLine* line = variables.globals().find("x");
        return line ? line->value().size() : 0;
    }
};

// Runs `command` in a child process and reports its peak next to `budget`; the child fails
// unless the command leaves `expectedSize` bytes in [x] and no error.
void measurePeak(benchmark::State& state, std::int64_t budget, std::size_t expectedSize,
                 const std::function<void(Commands&)>& command) {
    const Fixtures& fixtures = Fixtures::get();
    std::int64_t peakKib = -1;
    for (auto _ : state) {
        peakKib = testing::peakGrowthKibInChild([&] {
            Commands commands;
            if (!commands.package.OpenPackage(fixtures.package())) ::_exit(2);
            commands.call.package = &commands.package;
            command(commands);
            if (commands.valueSize() != expectedSize ||
                !commands.variables.LookupVariable("LastError").empty())
                ::_exit(3);
        });
        if (peakKib < 0) return state.SkipWithError("the command failed");
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKib * Kibibyte) / Mebibyte;
    state.counters["budget_MiB"] = static_cast<double>(budget) / Mebibyte;
    state.counters["peak_per_size"] = static_cast<double>(peakKib * Kibibyte) / Size;
}

std::int64_t oneCopy() {
    return Size + Size / 10 + ConstantBudget;
}

void FileReadLine1Of1GiBLine(benchmark::State& state) {
    measurePeak(state, oneCopy(), Size, [](Commands& commands) {
        commands.run(&FileLineCommands::FileRead, {Fixtures::get().zeros(), "1", "[x]"});
    });
}
BENCHMARK(FileReadLine1Of1GiBLine)->Iterations(1)->Unit(benchmark::kMillisecond);

void FileReadWhole1GiBFile(benchmark::State& state) {
    measurePeak(state, oneCopy(), Size, [](Commands& commands) {
        commands.run(&FileLineCommands::FileRead, {Fixtures::get().zeros(), "0", "[x]"});
    });
}
BENCHMARK(FileReadWhole1GiBFile)->Iterations(1)->Unit(benchmark::kMillisecond);

void FileLenOf1GiBLine(benchmark::State& state) {
    measurePeak(state, ConstantBudget, 1, [](Commands& commands) {
        commands.run(&FileLineCommands::FileLen, {Fixtures::get().zeros(), "[x]"});
    });
}
BENCHMARK(FileLenOf1GiBLine)->Iterations(1)->Unit(benchmark::kMillisecond);

void FileToVarOf1GiBFile(benchmark::State& state) {
    measurePeak(state, oneCopy(), Size, [](Commands& commands) {
        commands.run(&FileLineCommands::FileToVar, {Fixtures::get().zeros(), "[x]"});
    });
}
BENCHMARK(FileToVarOf1GiBFile)->Iterations(1)->Unit(benchmark::kMillisecond);

void FileToVarOf1GiBPackageEntry(benchmark::State& state) {
    measurePeak(state, oneCopy(), Size, [](Commands& commands) {
        commands.run(&FileLineCommands::FileToVar, {EntryName, "[x]"});
    });
}
BENCHMARK(FileToVarOf1GiBPackageEntry)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tomelet

BENCHMARK_MAIN();
