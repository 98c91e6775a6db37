#pragma once

#include "platform/FileIO.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tomelet {

// Where a line lies in its file, without its line end.
struct LineExtent {
    std::int64_t start = 0;
    std::int64_t length = 0;
};

// Walks the lines of a text file from a byte offset, through a buffer, splitting lines as
// TextFileLines does. It keeps no line: a line as long as the file costs no memory, and the
// caller reads the bytes of the one it wants. It does not own the descriptor.
class TextFileReader {
public:
    // `progress` hears of every block read.
    TextFileReader(int descriptor, std::int64_t start, ReadProgress progress = {});

    // Passes the next line: where it lies, or nothing at the end of the file. A read error
    // also ends the lines and sets error().
    std::optional<LineExtent> nextLine();
    // Just past the line end of the last line passed.
    std::int64_t position() const { return position_; }
    // Whether bytes remain after position(); reads ahead to know.
    bool atEnd();
    // The errno value of a failed read, else 0.
    int error() const { return error_; }

private:
    // Makes at least one unread byte available; false at the end or on an error.
    bool fill();
    void consume(std::size_t count);
    // Where in the buffer the next line end lies; bufferEnd_ when it holds none.
    std::size_t nextLineEnd();

    int descriptor_;
    std::int64_t position_;
    ReadProgress progress_;
    std::vector<char> buffer_;
    std::size_t bufferStart_ = 0;
    std::size_t bufferEnd_ = 0;
    // The first line feed at or after bufferStart_ (bufferEnd_ for none), once looked for in
    // this buffer's bytes.
    std::optional<std::size_t> nextLineFeed_;
    int error_ = 0;
};

} // namespace tomelet
