#pragma once

#include <string>
#include <string_view>

namespace tomelet {

// Music files: a standard MIDI file ("MThd" ...), or one wrapped in a RIFF "RMID" file, whose
// "data" chunk holds it.
bool looksLikeMidi(std::string_view bytes);

// The standard MIDI file inside `bytes`; empty with `error` set when there is none or it is
// cut short.
std::string_view standardMidiData(std::string_view bytes, std::string& error);

} // namespace tomelet
