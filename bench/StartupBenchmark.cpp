// Process start to the demo's first page painted, next to a bare Qt window of the demo's size
// that ends on its first paint; both on Qt's offscreen platform, timed from spawn to exit.
// The player runs the packed demo with TOMELET_EXIT_AFTER_START=1 and is reported beyond the
// 150 ms settling pause its first-paint start prescribes. Every iteration starts both, so a
// change of load on the machine falls on both alike; the counters are the medians and their
// ratio, by the wall clock and by the processor time of each child, which the load of a
// shared machine moves less. Target: the player at most 1.5 times the bare window.

#include "BuildFolders.h"
#include "bench/ChildProcess.h"
#include "package/InputStream.h"
#include "package/PublicationTextReader.h"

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

constexpr double SettlingSeconds = 0.150;
constexpr int Iterations = 10;

const fs::path demoFolder = fs::path(TOMELET_SOURCE_DIR) / "examples" / "demo";
const fs::path binaryFolder = fs::path(TOMELET_BINARY_DIR) / "bin";

// The demo packed once into a player executable, with its window size.
class PackedDemo {
public:
    PackedDemo() {
        const ChildRun pack = runChild(quoted(binaryFolder / "tomelet-pack") + " " +
                                       quoted(demoFolder) + " -o " + quoted(player_));
        if (pack.status != 0) {
            failure_ = "packing the demo failed: " + pack.outcome();
            return;
        }
        std::ifstream file(demoFolder / "RUNTIME.PUB", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>()};
        tomelet::MemoryInputStream stream(text);
        const tomelet::PublicationReadResult read = tomelet::readPublicationText(stream);
        if (!read.success) failure_ = "the demo's text cannot be read: " + read.errorMessage;
        width_ = read.model.settings.screenWidth;
        height_ = read.model.settings.screenHeight;
    }

    const std::string& failure() const { return failure_; }
    const fs::path& player() const { return player_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    // In the build tree, so that the packed demo takes the build's modules.
    tomelet::bench::BenchmarkFolder folder_{fs::path(TOMELET_BINARY_DIR) / "bench-folders"};
    fs::path player_ = folder_.path() / "TomeletDemo";
    std::string failure_;
    int width_ = 0;
    int height_ = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_StartToFirstPage(benchmark::State& state) {
    static const PackedDemo demo;
    if (!demo.failure().empty()) {
        state.SkipWithError(demo.failure().c_str());
        return;
    }
    const std::string offscreen = "QT_QPA_PLATFORM=offscreen ";
    const std::string player =
        offscreen + "TOMELET_EXIT_AFTER_START=1 exec " + quoted(demo.player());
    const std::string bareWindow =
        offscreen + "exec " + quoted(binaryFolder / "tomelet-bare-window") + " " +
        std::to_string(demo.width()) + " " + std::to_string(demo.height());
    // The first starts read the libraries from disk; no later start does.
    runChild(bareWindow);
    runChild(player);

    std::vector<double> playerSeconds;
    std::vector<double> bareSeconds;
    std::vector<double> playerCpuSeconds;
    std::vector<double> bareCpuSeconds;
    for (auto _ : state) {
        const ChildRun bare = runChild(bareWindow);
        const ChildRun played = runChild(player);
        for (const ChildRun* run : {&bare, &played})
            if (run->status != 0) {
                state.SkipWithError(("a start failed: " + run->outcome()).c_str());
                return;
            }
        bareSeconds.push_back(bare.seconds);
        playerSeconds.push_back(played.seconds - SettlingSeconds);
        bareCpuSeconds.push_back(bare.cpuSeconds);
        playerCpuSeconds.push_back(played.cpuSeconds);
        state.SetIterationTime(playerSeconds.back());
    }
    const double playerMedian = median(playerSeconds);
    const double bareMedian = median(bareSeconds);
    state.counters["player_ms"] = playerMedian * 1000;
    state.counters["bare_window_ms"] = bareMedian * 1000;
    state.counters["ratio"] = playerMedian / bareMedian;
    const double playerCpuMedian = median(playerCpuSeconds);
    const double bareCpuMedian = median(bareCpuSeconds);
    state.counters["player_cpu_ms"] = playerCpuMedian * 1000;
    state.counters["bare_window_cpu_ms"] = bareCpuMedian * 1000;
    state.counters["cpu_ratio"] = playerCpuMedian / bareCpuMedian;
}

} // namespace

BENCHMARK(BM_StartToFirstPage)
    ->UseManualTime()
    ->Iterations(Iterations)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
