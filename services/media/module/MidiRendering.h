#pragma once

#include <QString>
#include <atomic>
#include <string>
#include <string_view>

namespace tomelet {

// The General MIDI sound font the music plays with: $TOMELET_SOUNDFONT when set, else the
// first of Debian's; empty when there is none.
QString generalMidiSoundFont();

// Renders the music of a MIDI file (`bytes`, standard or RIFF-wrapped) through FluidSynth
// into a 16-bit stereo wave file at `target`, as long as the music. False with `error` set
// when the file or the sound font cannot be read, or when `cancelled` turns true first. Runs
// on any thread: the synthesizer is its own.
bool renderMidiToWave(std::string_view bytes, const QString& target,
                      const std::atomic<bool>& cancelled, std::string& error);

} // namespace tomelet
