// Process start to the first page painted, each next to a plain Qt program that ends on its
// first paint, on Qt's offscreen platform unless said otherwise, timed from spawn to exit:
// - the packed demo next to a plain Qt program drawing the demo's first page (the same texts
//   through QTextDocument, the same logo, the same buttons and menu bar at the same places);
// - the same on a scratch X server;
// - a packed publication of one empty page next to a bare Qt window of its size.
// The player runs with TOMELET_EXIT_AFTER_START=1 and is reported beyond the 150 ms settling
// pause its first-paint start prescribes. Every iteration starts the pair, so a change of load
// on the machine falls on both alike; the counters are the medians and their ratio, by the
// wall clock, by the processor time of each child (which the load of a shared machine moves
// less) and by each child's peak resident memory. Target: every ratio at most 1.3.

#include "BuildFolders.h"
#include "bench/ChildProcess.h"
#include "package/InputStream.h"
#include "package/PublicationTextReader.h"
#include "tests/support/ScratchXServer.h"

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

// A publication folder packed once into a player executable, with its window size.
class PackedPublication {
public:
    explicit PackedPublication(const fs::path& source) {
        const ChildRun pack = runChild(quoted(binaryFolder / "tomelet-pack") + " " +
                                       quoted(source) + " -o " + quoted(player_));
        if (pack.status != 0) {
            failure_ = "packing " + source.string() + " failed: " + pack.outcome();
            return;
        }
        std::ifstream file(source / "RUNTIME.PUB", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>()};
        tomelet::MemoryInputStream stream(text);
        const tomelet::PublicationReadResult read = tomelet::readPublicationText(stream);
        if (!read.success) failure_ = "the publication text cannot be read: " + read.errorMessage;
        width_ = read.model.settings.screenWidth;
        height_ = read.model.settings.screenHeight;
    }

    const std::string& failure() const { return failure_; }
    const fs::path& player() const { return player_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    // In the build tree, so that the packed player takes the build's modules.
    tomelet::bench::BenchmarkFolder folder_{fs::path(TOMELET_BINARY_DIR) / "bench-folders"};
    fs::path player_ = folder_.path() / "TomeletPublication";
    std::string failure_;
    int width_ = 0;
    int height_ = 0;
};

// A publication of one page with nothing on it.
class EmptyPublication {
public:
    EmptyPublication() {
        folder_.write("RUNTIME.PUB", "TITLE=Empty\r\nSCREENWIDTH=800\r\nSCREENHEIGHT=600\r\n"
                                     "NEWPAGE=Page 1\r\n");
    }
    const fs::path& path() const { return folder_.path(); }

private:
    tomelet::bench::BenchmarkFolder folder_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

const std::string offscreen = "QT_QPA_PLATFORM=offscreen ";

// Starts the player, until its start page shows, and its yardstick in turn, each iteration,
// both on `platform` (the environment that chooses where they draw), and reports both.
void measureAgainst(benchmark::State& state, const PackedPublication& played,
                    const std::string& platform, const std::string& yardstick,
                    const std::string& yardstickName) {
    if (!played.failure().empty()) {
        state.SkipWithError(played.failure().c_str());
        return;
    }
    const std::string player =
        platform + "TOMELET_EXIT_AFTER_START=1 exec " + quoted(played.player());
    const std::string anchor = platform + "exec " + yardstick;
    // The first starts read the libraries from disk; no later start does.
    runChild(anchor);
    runChild(player);

    std::vector<double> playerSeconds, anchorSeconds, playerCpu, anchorCpu, playerPeak, anchorPeak;
    for (auto _ : state) {
        const ChildRun bare = runChild(anchor);
        const ChildRun run = runChild(player);
        for (const ChildRun* child : {&bare, &run})
            if (child->status != 0) {
                state.SkipWithError(("a start failed: " + child->outcome()).c_str());
                return;
            }
        anchorSeconds.push_back(bare.seconds);
        playerSeconds.push_back(run.seconds - SettlingSeconds);
        anchorCpu.push_back(bare.cpuSeconds);
        playerCpu.push_back(run.cpuSeconds);
        anchorPeak.push_back(double(bare.peakKib) / 1024);
        playerPeak.push_back(double(run.peakKib) / 1024);
        state.SetIterationTime(playerSeconds.back());
    }
    const auto report =
        [&state, &yardstickName](const std::string& measure, const std::vector<double>& ofPlayer,
                                 const std::vector<double>& ofAnchor, double scale) {
            const double playerMedian = median(ofPlayer);
            const double anchorMedian = median(ofAnchor);
            state.counters["player_" + measure] = playerMedian * scale;
            state.counters[yardstickName + "_" + measure] = anchorMedian * scale;
            state.counters[measure + "_ratio"] = playerMedian / anchorMedian;
        };
    report("ms", playerSeconds, anchorSeconds, 1000);
    report("cpu_ms", playerCpu, anchorCpu, 1000);
    report("peak_mib", playerPeak, anchorPeak, 1);
}

// The demo next to its first page drawn by plain Qt.
void BM_DemoStartToFirstPage(benchmark::State& state) {
    static const PackedPublication demo(demoFolder);
    measureAgainst(state, demo, offscreen,
                   quoted(binaryFolder / "tomelet-demo-first-page") + " " + quoted(demoFolder),
                   "plain_qt");
}

// The same on an X server of its own, where the desktop's services (icon theme, tray,
// input methods) come into play.
void BM_DemoStartToFirstPageOnX(benchmark::State& state) {
    static const PackedPublication demo(demoFolder);
    const tomelet::bench::BenchmarkFolder folder;
    const tomelet::testing::ScratchXServer server(folder.path(), "1024x768x24");
    if (server.display().empty()) {
        state.SkipWithError("no X server started (Xvfb)");
        return;
    }
    measureAgainst(state, demo, "DISPLAY=" + server.display() + " QT_QPA_PLATFORM=xcb ",
                   quoted(binaryFolder / "tomelet-demo-first-page") + " " + quoted(demoFolder),
                   "plain_qt");
}

// One empty page next to a bare window of its size.
void BM_EmptyPageStart(benchmark::State& state) {
    static const EmptyPublication source;
    static const PackedPublication empty(source.path());
    measureAgainst(state, empty, offscreen,
                   quoted(binaryFolder / "tomelet-bare-window") + " " +
                       std::to_string(empty.width()) + " " + std::to_string(empty.height()),
                   "bare_window");
}

} // namespace

BENCHMARK(BM_DemoStartToFirstPage)
    ->UseManualTime()
    ->Iterations(Iterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoStartToFirstPageOnX)
    ->UseManualTime()
    ->Iterations(Iterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyPageStart)
    ->UseManualTime()
    ->Iterations(Iterations)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
