#include "commands/TextFileReader.h"

#include "platform/FileIO.h"

#include <algorithm>
#include <cerrno>

namespace tomelet {

namespace {

constexpr std::size_t BufferSize = 64 * 1024;

bool isLineEnd(char byte) {
    return byte == '\r' || byte == '\n';
}

} // namespace

TextFileReader::TextFileReader(int descriptor, std::int64_t start)
    : descriptor_(descriptor), position_(start), buffer_(BufferSize) {}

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
    return count > 0;
}

bool TextFileReader::atEnd() {
    return !fill();
}

bool TextFileReader::nextLine(std::string& line) {
    line.clear();
    if (!fill()) return false;
    for (;;) {
        const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(bufferStart_);
        const auto end = buffer_.begin() + static_cast<std::ptrdiff_t>(bufferEnd_);
        const auto found = std::find_if(begin, end, isLineEnd);
        line.append(begin, found);
        const std::size_t consumed = static_cast<std::size_t>(found - begin);
        bufferStart_ += consumed;
        position_ += static_cast<std::int64_t>(consumed);
        if (found != end) {
            const char ending = *found;
            ++bufferStart_;
            ++position_;
            if (ending == '\r' && fill() && buffer_[bufferStart_] == '\n') {
                ++bufferStart_;
                ++position_;
            }
            return error_ == 0;
        }
        if (!fill()) return error_ == 0;
    }
}

} // namespace tomelet
