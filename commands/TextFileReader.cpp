#include "commands/TextFileReader.h"

#include <cerrno>
#include <cstring>

namespace tomelet {

namespace {

constexpr std::size_t BufferSize = 64 * 1024;

} // namespace

TextFileReader::TextFileReader(int descriptor, std::int64_t start, ReadProgress progress)
    : descriptor_(descriptor), position_(start), progress_(std::move(progress)),
      buffer_(BufferSize) {}

bool TextFileReader::fill() {
    if (bufferStart_ < bufferEnd_) return true;
    if (error_ != 0) return false;
    const ssize_t count = readSomeAt(descriptor_, position_, buffer_.data(), buffer_.size());
    if (count < 0) {
        error_ = errno;
        return false;
    }
    bufferStart_ = 0;
    bufferEnd_ = static_cast<std::size_t>(count);
    nextLineFeed_.reset();
    if (count > 0 && progress_) progress_(bufferEnd_);
    return count > 0;
}

void TextFileReader::consume(std::size_t count) {
    bufferStart_ += count;
    position_ += static_cast<std::int64_t>(count);
}

// memchr searches many times faster than a loop over the bytes, which counts in lines as long
// as the file. The line feed found is remembered, so that a file of lone carriage returns is
// not searched to the end of the buffer again for each line.
std::size_t TextFileReader::nextLineEnd() {
    const char* start = buffer_.data() + bufferStart_;
    if (!nextLineFeed_ || *nextLineFeed_ < bufferStart_) {
        const void* lineFeed = std::memchr(start, '\n', bufferEnd_ - bufferStart_);
        nextLineFeed_ =
            lineFeed ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - buffer_.data())
                     : bufferEnd_;
    }
    const void* carriageReturn = std::memchr(start, '\r', *nextLineFeed_ - bufferStart_);
    return carriageReturn
               ? static_cast<std::size_t>(static_cast<const char*>(carriageReturn) - buffer_.data())
               : *nextLineFeed_;
}

bool TextFileReader::atEnd() {
    return !fill();
}

std::optional<LineExtent> TextFileReader::nextLine() {
    if (!fill()) return std::nullopt;
    LineExtent line{position_, 0};
    for (;;) {
        const std::size_t found = nextLineEnd();
        consume(found - bufferStart_);
        line.length = position_ - line.start;
        if (found != bufferEnd_) {
            const char ending = buffer_[found];
            consume(1);
            if (ending == '\r' && fill() && buffer_[bufferStart_] == '\n') consume(1);
            break;
        }
        if (!fill()) break;
    }
    if (error_ != 0) return std::nullopt;
    return line;
}

} // namespace tomelet
