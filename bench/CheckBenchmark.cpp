// The compatibility report of a large publication: 500 pages with 40 objects each (20,000
// objects), every button with a three-line script, pictures that name package entries, fonts
// and page effects, so every kind of use is looked up.
// - BM_CheckCommand: `tomelet --check` of the package, start to exit, as an author runs it
//   (seconds).
// - BM_CheckInProcess: the same report in this process, with the commands a play binds.
// - BM_ReadPublication, the anchor: opening the same package and reading its publication text
//   with the same reader, which every check and every play does first; what the check adds
//   shows as the difference.

#include "BuildFolders.h"
#include "bench/ChildProcess.h"
#include "bench/OffscreenBenchmark.h"
#include "bench/StartedWindow.h"
#include "package/Package.h"
#include "package/PackageWriter.h"
#include "platform/qt/QtFonts.h"
#include "shell/PlayerScripting.h"
#include "shell/PlayerStartup.h"
#include "shell/PublicationCheck.h"
#include "shell/PublicationPlayer.h"
#include "shell/RunMode.h"

#include <benchmark/benchmark.h>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int Pages = 500;
constexpr int ObjectsPerPage = 40;

const fs::path playerBinary = fs::path(TOMELET_BINARY_DIR) / "bin" / "tomelet";

std::string publicationText() {
    std::string text = "TITLE=Large\nSCREENWIDTH=800\nSCREENHEIGHT=600\n"
                       "STARTUPACTION=SetVar \"[Count]\" \"0\"\n";
    for (int page = 1; page <= Pages; ++page) {
        text += "NEWPAGE=Page" + std::to_string(page) + "\nPAGEEFFECT=Wipe Right\n";
        for (int object = 0; object < ObjectsPerPage; ++object) {
            const std::string name = "Object" + std::to_string(page) + "_" + std::to_string(object);
            const std::string place = "\nX=" + std::to_string(object % 8 * 90) +
                                      "\nY=" + std::to_string(object / 8 * 60) + "\nW=80\nH=50\n";
            if (object % 2 == 0)
                text += "OBJECTTYPE=3\nNAME=" + name + place + "FONT=Arial\nTEXT=Go\n" +
                        "OBJACTION=SetVar \"[Count]\" \"[Count]1\"\xB6"
                        "PlaySoundFile \"click.wav\" \"\"\xB6GotoPage \"Page" +
                        std::to_string(page % Pages + 1) + "\"\n";
            else
                text += "OBJECTTYPE=4\nNAME=" + name + place + "FILENAME=picture.png\n";
        }
    }
    return tomelet::bench::withCrLf(text);
}

class Fixture {
public:
    Fixture() : package_(folder_.path() / "large.pkg") {
        tomelet::PackageWriter writer(package_);
        const std::string publication = publicationText();
        tomelet::MemoryInputStream text(publication);
        writer.addEntry({.name = "RUNTIME.PUB"}, text);
        tomelet::MemoryInputStream sound("RIFF");
        writer.addEntry({.name = "click.wav"}, sound);
        tomelet::MemoryInputStream picture("PNG");
        writer.addEntry({.name = "picture.png", .type = 3}, picture);
        writer.finish({});
    }
    const fs::path& package() const { return package_; }

private:
    tomelet::bench::BenchmarkFolder folder_;
    fs::path package_;
};

void BM_CheckCommand(benchmark::State& state) {
    const Fixture fixture;
    for (auto _ : state) {
        const tomelet::bench::ChildRun run = tomelet::bench::runChild(
            "'" + playerBinary.string() + "' --check '" + fixture.package().string() + "'");
        if (run.status != 0) {
            state.SkipWithError(run.outcome().c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
    }
}
BENCHMARK(BM_CheckCommand)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

void BM_CheckInProcess(benchmark::State& state) {
    const Fixture fixture;
    // As the player's start does.
    tomelet::substituteWindowsFonts();
    tomelet::PublicationPlayer player(playerBinary, {}, tomelet::RunMode::Normal);
    tomelet::PlayerScripting& scripting = player.idleScripting();
    for (auto _ : state) {
        std::ostringstream report;
        if (tomelet::checkPublication(fixture.package(), scripting.registry(),
                                      &scripting.plugIns().plugIns(), report) != 0) {
            state.SkipWithError(report.str().c_str());
            return;
        }
    }
}
BENCHMARK(BM_CheckInProcess)->Unit(benchmark::kSecond)->Iterations(3);

void BM_ReadPublication(benchmark::State& state) {
    const Fixture fixture;
    for (auto _ : state) {
        tomelet::Package package;
        const tomelet::LoadedPublication loaded =
            tomelet::openPublication(package, fixture.package());
        if (loaded.failure) {
            state.SkipWithError(loaded.failure->detail.c_str());
            return;
        }
        benchmark::DoNotOptimize(loaded.model.pages.size());
        package.ClosePackage(true);
    }
}
BENCHMARK(BM_ReadPublication)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
