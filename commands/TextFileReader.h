#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tomelet {

// Reads a text file line by line from a byte offset, through a buffer, splitting lines as
// TextFileLines does. It does not own the descriptor.
class TextFileReader {
public:
    TextFileReader(int descriptor, std::int64_t start);

    // The next line without its line end; false at the end of the file. A read error also
    // ends the lines and sets failed().
    bool nextLine(std::string& line);
    // Just past the line end of the last line read.
    std::int64_t position() const { return position_; }
    // Whether bytes remain after position(); reads ahead to know.
    bool atEnd();
    // The errno value of a failed read, else 0.
    int error() const { return error_; }

private:
    // Makes at least one unread byte available; false at the end or on an error.
    bool fill();

    int descriptor_;
    std::int64_t position_;
    std::vector<char> buffer_;
    std::size_t bufferStart_ = 0;
    std::size_t bufferEnd_ = 0;
    int error_ = 0;
};

} // namespace tomelet
