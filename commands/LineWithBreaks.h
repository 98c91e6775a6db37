#pragma once

#include "commands/TextFileReader.h"
#include "platform/FileIO.h"

#include <string>

namespace tomelet {

// Reads the line at `extent` of the file into `text` with every "|" turned into a carriage
// return and line feed, as FileRead assigns it. The text is built in place, in one string of
// its final size, so that a line as long as the file is held once. 0, or the errno value of
// the failure; a file cut short meanwhile gives what it still holds.
int readLineWithBreaks(int descriptor, LineExtent extent, std::string& text,
                       const ReadProgress& progress);

} // namespace tomelet
