#include "MidiRendering.h"

#include "services/media/MidiFile.h"

#include <QFile>
#include <QStringList>
#include <cstdint>
#include <fluidsynth.h>
#include <memory>
#include <mutex>
#include <vector>

namespace tomelet {
namespace {

constexpr int SampleRate = 44100;
constexpr int Channels = 2;
// Music longer than this is cut: a file that never ends must not fill the disk.
constexpr std::int64_t LongestMusicSeconds = 30 * 60;
// Small blocks end the music close to its last event.
constexpr int BlockFrames = 512;
// Loud enough for one instrument, with room for a full orchestra.
constexpr double SynthGain = 0.8;

struct SynthDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
    void operator()(fluid_player_t* player) const { delete_fluid_player(player); }
};

void putLittleEndian(QByteArray& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.append(char(value >> (8 * i) & 0xff));
}

QByteArray waveHeader(std::uint32_t dataBytes) {
    QByteArray header("RIFF");
    putLittleEndian(header, 36 + dataBytes, 4);
    header.append("WAVEfmt ");
    putLittleEndian(header, 16, 4);
    putLittleEndian(header, 1, 2);
    putLittleEndian(header, Channels, 2);
    putLittleEndian(header, SampleRate, 4);
    putLittleEndian(header, SampleRate * Channels * 2, 4);
    putLittleEndian(header, Channels * 2, 2);
    putLittleEndian(header, 16, 2);
    header.append("data");
    putLittleEndian(header, dataBytes, 4);
    return header;
}

} // namespace

QString generalMidiSoundFont() {
    const QString chosen = qEnvironmentVariable("TOMELET_SOUNDFONT");
    if (!chosen.isEmpty()) return chosen;
    for (const char* path :
         {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2"})
        if (QFile::exists(QString::fromLatin1(path))) return QString::fromLatin1(path);
    return {};
}

bool renderMidiToWave(std::string_view bytes, const QString& target,
                      const std::atomic<bool>& cancelled, std::string& error) {
    const std::string_view music = standardMidiData(bytes, error);
    if (music.empty()) return false;
    const QString soundFont = generalMidiSoundFont();
    if (soundFont.isEmpty()) {
        error = "MIDI music cannot be played: no General MIDI sound font is installed.";
        return false;
    }
    // FluidSynth speaks on its own about every oddity of a file; the player reports failures.
    static std::once_flag quietened;
    std::call_once(quietened, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
    std::unique_ptr<fluid_settings_t, SynthDeleter> settings(new_fluid_settings());
    fluid_settings_setnum(settings.get(), "synth.sample-rate", SampleRate);
    fluid_settings_setint(settings.get(), "synth.threadsafe-api", 0);
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    fluid_settings_setnum(settings.get(), "synth.gain", SynthGain);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth ||
        fluid_synth_sfload(synth.get(), soundFont.toLocal8Bit().constData(), 1) == FLUID_FAILED) {
        error = "MIDI music cannot be played: the sound font " + soundFont.toStdString() +
                " cannot be read.";
        return false;
    }
    std::unique_ptr<fluid_player_t, SynthDeleter> player(new_fluid_player(synth.get()));
    if (!player || fluid_player_add_mem(player.get(), music.data(), music.size()) != FLUID_OK ||
        fluid_player_play(player.get()) != FLUID_OK) {
        error = "The MIDI music cannot be read.";
        return false;
    }
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        error = "The MIDI music cannot be written to " + target.toStdString() + ".";
        return false;
    }
    file.write(waveHeader(0));
    std::vector<std::int16_t> block(std::size_t(BlockFrames) * Channels);
    std::int64_t frames = 0;
    // The player would go on until the last notes have died away; the music ends with its
    // last event, as long as its file says.
    const auto musicEnded = [&player] {
        const int total = fluid_player_get_total_ticks(player.get());
        return fluid_player_get_status(player.get()) != FLUID_PLAYER_PLAYING ||
               (total > 0 && fluid_player_get_current_tick(player.get()) >= total);
    };
    while (!musicEnded() && frames < LongestMusicSeconds * SampleRate) {
        if (cancelled) {
            error = "The MIDI music was not rendered to its end.";
            return false;
        }
        fluid_synth_write_s16(synth.get(), BlockFrames, block.data(), 0, Channels, block.data(), 1,
                              Channels);
        file.write(reinterpret_cast<const char*>(block.data()),
                   qint64(block.size() * sizeof(std::int16_t)));
        frames += BlockFrames;
    }
    const auto dataBytes = std::uint32_t(frames * Channels * 2);
    file.seek(0);
    file.write(waveHeader(dataBytes));
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        error = "The MIDI music cannot be written to " + target.toStdString() + ".";
        return false;
    }
    return true;
}

} // namespace tomelet
