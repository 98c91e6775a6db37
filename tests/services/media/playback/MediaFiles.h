#pragma once

#include "tests/support/ShellCommand.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace tomelet::testing {

// A tone of `seconds` written by sox.
inline std::string soxTone(const std::filesystem::path& folder, const std::string& name,
                           double seconds, int frequency = 440) {
    const std::string path = (folder / name).string();
    const ShellCommandOutcome made =
        runShellCommand("sox -n -r 22050 -c 1 -b 16 '" + path + "' synth " +
                        std::to_string(seconds) + " sine " + std::to_string(frequency) + " 2>&1");
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return path;
}

// A test picture video of `width` x `height`, `seconds` long, in H.264, written by ffmpeg.
inline std::string ffmpegVideo(const std::filesystem::path& folder, const std::string& name,
                               int width, int height, double seconds) {
    const std::string path = (folder / name).string();
    const ShellCommandOutcome made =
        runShellCommand("ffmpeg -v error -y -f lavfi -i testsrc=size=" + std::to_string(width) +
                        "x" + std::to_string(height) + ":rate=25 -t " + std::to_string(seconds) +
                        " -pix_fmt yuv420p -c:v libx264 '" + path + "' 2>&1");
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return path;
}

// A standard MIDI file of `quarters` piano quarter notes at 120 beats a minute: half a
// second each.
inline std::string midiTune(const std::filesystem::path& folder, const std::string& name,
                            int quarters) {
    std::string track("\x00\xc0\x00", 3);
    for (int i = 0; i < quarters; ++i) {
        const char note = char(60 + (i * 4) % 12);
        track += std::string("\x00\x90", 2) + note + '\x64';
        track += std::string("\x83\x60\x80", 3) + note + '\x40';
    }
    track += std::string("\x00\xff\x2f\x00", 4);
    const auto bigEndian = [](std::uint32_t value, int size) {
        std::string bytes;
        for (int i = size - 1; i >= 0; --i)
            bytes += char(value >> (8 * i) & 0xff);
        return bytes;
    };
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary)
        << "MThd" << bigEndian(6, 4) << bigEndian(0, 2) << bigEndian(1, 2) << bigEndian(480, 2)
        << "MTrk" << bigEndian(std::uint32_t(track.size()), 4) << track;
    return path;
}

// A temporary folder of the test binary's own, made the temporary folder of everything in it
// before the first test, so that what the player writes there can be looked at.
class PrivateTemporaryFolder final : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tomelet-tmp-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ::setenv("TMPDIR", folder_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

private:
    std::filesystem::path folder_;
};

// The size of the largest file in `folder` and its subfolders, apart from those in `apart`.
inline std::uintmax_t largestFileUnder(const std::filesystem::path& folder,
                                       const std::filesystem::path& apart) {
    std::uintmax_t largest = 0;
    std::error_code error;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, options, error);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (error) break;
        if (entry->path() == apart) {
            entry.disable_recursion_pending();
            continue;
        }
        if (entry->is_regular_file(error)) largest = std::max(largest, entry->file_size(error));
    }
    return largest;
}

// A cartoon of `frames` frames, each a 20 x 10 picture of a red block on a magenta
// background, which is the picture's transparent colour.
inline std::string cartoonFile(const std::filesystem::path& folder, int frames) {
    QImage sheet(20 * frames, 10, QImage::Format_RGB32);
    sheet.fill(QColor(255, 0, 255));
    for (int frame = 0; frame < frames; ++frame) {
        QPainter painter(&sheet);
        painter.fillRect(frame * 20 + 5, 2, 10, 6, Qt::red);
    }
    QByteArray picture;
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    sheet.save(&buffer, "BMP");
    std::string bytes("SN", 2);
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char(value >> (8 * i) & 0xff);
    };
    put(12, 4);
    put(0, 4);
    put(std::uint32_t(frames), 2);
    const std::string path = (folder / "walker.car").string();
    std::ofstream(path, std::ios::binary) << bytes << picture.toStdString();
    return path;
}

} // namespace tomelet::testing
