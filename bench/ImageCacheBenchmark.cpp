// The image cache's hit path: what every paint of a button, wallpaper or shape pays.
//
//   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build
//   build/bin/ImageCacheBenchmark
//
// Pictures come from streams (no file check) or from a disk file (one stat per hit); the list
// is full (30 entries) and the wanted name is first, or last, the longest walk.
//
// The memory benchmarks (BM_Memory...) decode real pictures in a child process each and report
// its peak resident size (peak_MiB) beside the budget it must keep (budget_MiB: the cache's
// byte budget, ImageCache::DefaultByteBudget) and what the cache holds at the end (cache_MiB):
//
//   build/bin/ImageCacheBenchmark --benchmark_filter=Memory
#include "bench/ChildProcess.h"
#include "package/imagecache/ImageCache.h"
#include "tests/support/LargePictures.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tomelet {
namespace {

std::unique_ptr<Bitmap> solidPicture(std::string_view, std::string_view) {
    auto bitmap = std::make_unique<Bitmap>(64, 64);
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            bitmap->pixel(x, y)[3] = 255;
    return bitmap;
}

std::string pictureName(int index) {
    return "embedded:\\\\\\Button" + std::to_string(index) + ".bmp";
}

// A cache full of pictures; the first one named is the least recently used.
void fill(ImageCache& cache) {
    for (int index = 0; index < ImageCache::DefaultCapacity; ++index) {
        MemoryInputStream stream("picture");
        cache.GetImage(pictureName(index), &stream, false, RegionColour::None, -1, -1);
    }
}

void BM_HitAtTheHead(benchmark::State& state) {
    Package package;
    ImageCache cache(package, solidPicture);
    fill(cache);
    const std::string name = pictureName(ImageCache::DefaultCapacity - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.GetImage(name, nullptr, false, RegionColour::None, -1, -1));
}
BENCHMARK(BM_HitAtTheHead);

// Names in the order they were cached: each is the least recently used, so every hit walks
// the whole list and moves its entry to the head.
void BM_HitAtTheTail(benchmark::State& state) {
    Package package;
    ImageCache cache(package, solidPicture);
    fill(cache);
    std::vector<std::string> names;
    for (int index = 0; index < ImageCache::DefaultCapacity; ++index)
        names.push_back(pictureName(index));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            cache.GetImage(names[next], nullptr, false, RegionColour::None, -1, -1));
        next = (next + 1) % names.size();
    }
}
BENCHMARK(BM_HitAtTheTail);

// A held picture with its region: the shape of a window or polygon on every repaint.
void BM_HitWithRegionAndLock(benchmark::State& state) {
    Package package;
    ImageCache cache(package, solidPicture);
    fill(cache);
    const std::string name = pictureName(ImageCache::DefaultCapacity - 1);
    for (auto _ : state) {
        const auto picture = cache.GetImage(name, nullptr, true, RegionColour::Own, -1, -1);
        cache.ReleaseImage(picture->image);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_HitWithRegionAndLock);

// A disk picture: each hit looks at the file's modification time.
void BM_HitOfADiskFile(benchmark::State& state) {
    std::string folder = std::filesystem::temp_directory_path() / "tomelet-bench-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = folder + "/wallpaper.bmp";
    std::ofstream(path) << "picture";
    Package package;
    ImageCache cache(package, solidPicture);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.GetImage(path, nullptr, false, RegionColour::None, -1, -1));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HitOfADiskFile);

constexpr double MiB = 1024.0 * 1024.0;

// One memory run per iteration, timed by the child's work.
void reportMemory(benchmark::State& state, const std::function<double()>& work) {
    bench::MemoryRun last;
    for (auto _ : state) {
        last = bench::runMeasuringMemory(work);
        if (!last.succeeded) return state.SkipWithError("the child process failed");
        state.SetIterationTime(last.seconds);
    }
    state.counters["peak_MiB"] = double(last.peakKib) / 1024.0;
    state.counters["budget_MiB"] = double(ImageCache::DefaultByteBudget) / MiB;
    state.counters["baseline_MiB"] = double(last.baselineKib) / 1024.0;
    state.counters["cache_MiB"] = last.value / MiB;
}

// Loads each of `files` into a fresh player cache, shown at `shown` (own size by default),
// and gives the bytes the cache holds at the end; the child fails when a picture is not
// loaded as `loaded` says.
double loadIntoCache(const std::vector<std::string>& files, const std::string& stem,
                     ShownSize shown, bool loaded) {
    Package package;
    ImageCache cache(package, decodeFirstFrameShownAt);
    for (std::size_t index = 0; index < files.size(); ++index) {
        MemoryInputStream stream(files[index]);
        const bool found = bool(cache.GetImage(stem + std::to_string(index) + ".png", &stream,
                                               false, RegionColour::None, -1, -1, shown));
        if (found != loaded) std::_Exit(2);
    }
    return double(cache.bytes());
}

std::vector<std::string> halvesPngs(int count, int side) {
    std::vector<std::string> files;
    for (int index = 0; index < count; ++index)
        files.push_back(testing::halvesPng(side, side, index));
    return files;
}

void memoryRun(benchmark::internal::Benchmark* benchmark) {
    benchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// Four pages, each with its own 16384 x 16384 wallpaper stretched over a page of 1920 x 1080
// (once 5.1 GB and 8 s a wallpaper). Each wallpaper is decoded row by row at the page's size:
// the cache ends with four 8 MiB pictures, far within its budget.
void BM_MemoryHugeWallpapersOnFourPages(benchmark::State& state) {
    const std::vector<std::string> files = halvesPngs(4, 16384);
    reportMemory(state, [&files] { return loadIntoCache(files, "wallpaper", {1920, 1080}, true); });
}
BENCHMARK(BM_MemoryHugeWallpapersOnFourPages)->Apply(memoryRun);

// The same wallpapers tiled (shown at their own size): refused by the decoded-size limit
// (MaximumPicturePixels) before a byte of pixels is allocated.
void BM_MemoryHugeWallpapersAtTheirOwnSize(benchmark::State& state) {
    const std::vector<std::string> files = halvesPngs(4, 16384);
    reportMemory(state, [&files] { return loadIntoCache(files, "wallpaper", {}, false); });
}
BENCHMARK(BM_MemoryHugeWallpapersAtTheirOwnSize)->Apply(memoryRun);

// A 8192 x 8192 photograph shown at 1920 x 1080: libjpeg decodes it at 1/4 and the rows are
// shrunk the rest of the way.
void BM_MemoryHugeJpegShownAtScreenSize(benchmark::State& state) {
    const std::vector<std::string> photo{testing::halvesJpeg(8192, 8192)};
    reportMemory(state, [&photo] { return loadIntoCache(photo, "photo", {1920, 1080}, true); });
}
BENCHMARK(BM_MemoryHugeJpegShownAtScreenSize)->Apply(memoryRun);

// Sixty different 2048 x 2048 pictures (16 MiB each decoded) at their own size: bounded by
// count alone the default cache would keep 30 of them, 480 MiB; the byte budget keeps 256 MiB
// (and the one just decoded).
void BM_MemoryCacheFullOfLargePictures(benchmark::State& state) {
    const std::vector<std::string> files = halvesPngs(60, 2048);
    reportMemory(state, [&files] { return loadIntoCache(files, "picture", {}, true); });
}
BENCHMARK(BM_MemoryCacheFullOfLargePictures)->Apply(memoryRun);

} // namespace
} // namespace tomelet

BENCHMARK_MAIN();
