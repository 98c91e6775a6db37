// A standalone program's start next to the same publication's start with the player
// installed: the demo packed both ways, started alternately on Qt's offscreen platform to its
// first page, timed from spawn to exit (medians, by the wall clock and by processor time).
// Later starts find the carried files unpacked in the cache; the first start, which unpacks
// them, is timed on its own with an empty cache. The sizes: the standalone demo, and the demo
// without its web page and Flash movie (no web engine carried). Target: a later standalone
// start at most 1.2 times the installed player's.

#include "BuildFolders.h"
#include "bench/ChildProcess.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tomelet::bench::ChildRun;
using tomelet::bench::quoted;
using tomelet::bench::runChild;

const fs::path demoFolder = fs::path(TOMELET_SOURCE_DIR) / "examples" / "demo";
const fs::path binaryFolder = fs::path(TOMELET_BINARY_DIR) / "bin";

// The demo packed as a plain and as a standalone program, and standalone without its web
// objects.
class PackedDemos {
public:
    PackedDemos() {
        pack(demoFolder, "", plain_);
        pack(demoFolder, "--standalone", standalone_);
        // The web page's browser and the Flash movie become rectangles.
        const fs::path withoutWeb = folder_.path() / "without-web";
        fs::copy(demoFolder, withoutWeb, fs::copy_options::recursive);
        std::ifstream file(demoFolder / "RUNTIME.PUB", std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        for (const std::string web : {"OBJECTTYPE=14\r", "OBJECTTYPE=22\r"})
            for (std::size_t at = text.find(web); at != std::string::npos; at = text.find(web))
                text.replace(at, web.size(), "OBJECTTYPE=5\r");
        std::ofstream(withoutWeb / "RUNTIME.PUB", std::ios::binary | std::ios::trunc) << text;
        pack(withoutWeb, "--standalone", withoutWeb_);
    }

    const std::string& failure() const { return failure_; }
    const fs::path& plain() const { return plain_; }
    const fs::path& standalone() const { return standalone_; }
    const fs::path& withoutWeb() const { return withoutWeb_; }
    fs::path cache() const { return folder_.path() / "cache"; }

private:
    void pack(const fs::path& folder, const std::string& options, const fs::path& output) {
        const ChildRun packed = runChild(quoted(binaryFolder / "tomelet-pack") + " " + options +
                                         " " + quoted(folder) + " -o " + quoted(output));
        if (packed.status != 0 && failure_.empty())
            failure_ = "packing " + output.filename().string() + " failed: " + packed.outcome();
    }

    tomelet::bench::BenchmarkFolder folder_;
    fs::path plain_ = folder_.path() / "TomeletDemo";
    fs::path standalone_ = folder_.path() / "TomeletDemoStandalone";
    fs::path withoutWeb_ = folder_.path() / "TomeletDemoWithoutWeb";
    std::string failure_;
};

const PackedDemos& demos() {
    static const PackedDemos packed;
    return packed;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string startOf(const fs::path& program) {
    return "XDG_CACHE_HOME=" + quoted(demos().cache()) +
           " QT_QPA_PLATFORM=offscreen TOMELET_EXIT_AFTER_START=1 exec " + quoted(program);
}

void BM_LaterStandaloneStart(benchmark::State& state) {
    if (!demos().failure().empty()) {
        state.SkipWithError(demos().failure().c_str());
        return;
    }
    const std::string installed = startOf(demos().plain());
    const std::string standalone = startOf(demos().standalone());
    // The first starts unpack and read the libraries from disk; no later start does.
    runChild(installed);
    runChild(standalone);
    std::vector<double> installedSeconds, standaloneSeconds, installedCpu, standaloneCpu;
    for (auto _ : state) {
        const ChildRun anchor = runChild(installed);
        const ChildRun started = runChild(standalone);
        for (const ChildRun* run : {&anchor, &started})
            if (run->status != 0) {
                state.SkipWithError(("a start failed: " + run->outcome()).c_str());
                return;
            }
        installedSeconds.push_back(anchor.seconds);
        standaloneSeconds.push_back(started.seconds);
        installedCpu.push_back(anchor.cpuSeconds);
        standaloneCpu.push_back(started.cpuSeconds);
        state.SetIterationTime(started.seconds);
    }
    state.counters["installed_ms"] = median(installedSeconds) * 1000;
    state.counters["standalone_ms"] = median(standaloneSeconds) * 1000;
    state.counters["ratio"] = median(standaloneSeconds) / median(installedSeconds);
    state.counters["installed_cpu_ms"] = median(installedCpu) * 1000;
    state.counters["standalone_cpu_ms"] = median(standaloneCpu) * 1000;
    state.counters["cpu_ratio"] = median(standaloneCpu) / median(installedCpu);
    state.counters["standalone_MB"] = double(fs::file_size(demos().standalone())) / 1e6;
    state.counters["without_web_MB"] = double(fs::file_size(demos().withoutWeb())) / 1e6;
    state.counters["plain_MB"] = double(fs::file_size(demos().plain())) / 1e6;
}

void BM_FirstStandaloneStart(benchmark::State& state) {
    if (!demos().failure().empty()) {
        state.SkipWithError(demos().failure().c_str());
        return;
    }
    const std::string installed = startOf(demos().plain());
    const std::string standalone = startOf(demos().standalone());
    std::vector<double> installedSeconds, firstSeconds;
    for (auto _ : state) {
        fs::remove_all(demos().cache());
        const ChildRun anchor = runChild(installed);
        const ChildRun first = runChild(standalone);
        if (anchor.status != 0 || first.status != 0) {
            state.SkipWithError(("a start failed: " + first.outcome() + anchor.outcome()).c_str());
            return;
        }
        installedSeconds.push_back(anchor.seconds);
        firstSeconds.push_back(first.seconds);
        state.SetIterationTime(first.seconds);
    }
    state.counters["installed_ms"] = median(installedSeconds) * 1000;
    state.counters["first_standalone_ms"] = median(firstSeconds) * 1000;
    state.counters["ratio"] = median(firstSeconds) / median(installedSeconds);
}

} // namespace

BENCHMARK(BM_LaterStandaloneStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStandaloneStart)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
