#include "commands/LineWithBreaks.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tomelet {

namespace {

constexpr char BreakMark = '|';
constexpr std::string_view LineBreak = "\r\n";
constexpr std::size_t AddedPerMark = LineBreak.size() - 1;
constexpr std::int64_t BlockSize = 1 << 20;

// Reads the line into the start of `text`, which is first made `room` bytes longer than the
// line: how many bytes the file still held, or -1 with errno set.
std::int64_t readInto(int descriptor, LineExtent extent, std::size_t room, std::string& text,
                      const ReadProgress& progress) {
    text.resize(static_cast<std::size_t>(extent.length) + room);
    std::int64_t done = 0;
    while (done < extent.length) {
        std::size_t got = 0;
        const auto count = static_cast<std::size_t>(std::min(BlockSize, extent.length - done));
        if (const int error =
                readAt(descriptor, extent.start + done, text.data() + done, count, got);
            error != 0) {
            errno = error;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<std::int64_t>(got);
        if (progress) progress(got);
    }
    return done;
}

// memchr, as a line may be as long as the file and most hold no mark at all.
std::size_t countMarks(std::string_view text) {
    std::size_t marks = 0;
    for (const char *at = text.data(), *end = text.data() + text.size();
         (at = static_cast<const char*>(std::memchr(at, BreakMark, std::size_t(end - at)))); ++at)
        ++marks;
    return marks;
}

// The first `length` bytes of `text` hold the raw line and `text` is already as long as the
// expanded one: the bytes move back from the end, each mark opening into a line break.
void expandMarks(std::string& text, std::size_t length) {
    std::size_t unmoved = length;
    std::size_t to = text.size();
    while (to != unmoved) {
        const std::size_t mark = std::string_view(text.data(), unmoved).rfind(BreakMark);
        const std::size_t tail = unmoved - mark - 1;
        to -= tail;
        std::memmove(text.data() + to, text.data() + mark + 1, tail);
        to -= LineBreak.size();
        LineBreak.copy(text.data() + to, LineBreak.size());
        unmoved = mark;
    }
}

} // namespace

int readLineWithBreaks(int descriptor, LineExtent extent, std::string& text,
                       const ReadProgress& progress) {
    text.clear();
    std::int64_t length = readInto(descriptor, extent, 0, text, progress);
    if (length < 0) return errno;
    const std::size_t marks = countMarks(std::string_view(text.data(), std::size_t(length)));
    if (marks == 0) {
        text.resize(static_cast<std::size_t>(length));
        return 0;
    }
    // Growing the string would hold the line twice for a moment: it is read again into a
    // string that has room for the line breaks.
    text = std::string();
    length = readInto(descriptor, extent, marks * AddedPerMark, text, progress);
    if (length < 0) return errno;
    // Counted again: the file may have changed since.
    const auto read = static_cast<std::size_t>(length);
    text.resize(read + countMarks(std::string_view(text.data(), read)) * AddedPerMark);
    expandMarks(text, read);
    return 0;
}

} // namespace tomelet
