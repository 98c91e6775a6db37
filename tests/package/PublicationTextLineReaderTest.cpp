/*
 * Checks that PublicationTextLineReader splits a byte stream into lines only at CR LF pairs,
 * however few bytes each read returns. TricklingStream limits every read to a fixed step, and
 * linesOf drains a reader over such a stream into a vector. The cases cover empty input, lone CR
 * or LF kept inside a line, a final line with no terminator, a CR LF pair split across a chunk
 * boundary, and a line many chunks long.
 */
#include "package/PublicationTextLineReader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tomelet {
namespace {

// Hands out at most `step` bytes per read, as an inflating stream may.
class TricklingStream final : public InputStream {
public:
    TricklingStream(std::string_view bytes, std::size_t step) : bytes_(bytes), step_(step) {}
    // Returns at most step_ bytes per call, so with a step of 1 or 3 a CR and its LF can arrive in
    // separate reads and the reader must carry the CR over.
    std::size_t read(char* buffer, std::size_t count) override {
        return bytes_.read(buffer, std::min(count, step_));
    }

private:
    MemoryInputStream bytes_;
    std::size_t step_;
};

// readLine fills `line` and returns false once the input is exhausted. A final CR LF therefore
// adds no empty line after it.
std::vector<std::string> linesOf(std::string_view text, std::size_t step) {
    TricklingStream stream(text, step);
    PublicationTextLineReader reader(stream);
    std::vector<std::string> lines;
    std::string line;
    while (reader.readLine(line))
        lines.push_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(PublicationTextLineReaderTest, SplitsOnlyAtCrLf) {
    // A trailing CR LF only ends the last line, so "a\r\nb\r\n" gives two lines, not three. In
    // "a\r\r\nb\n\r\n" only the last CR of each run pairs with the LF, leaving "a\r" and "b\n".
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\rb\nc", {"a\rb\nc"}},
        {"a\r\r\nb\n\r\n", {"a\r", "b\n"}},
        {"last\r", {"last\r"}},
    };
    for (const auto& [text, expected] : cases) {
        // Each text is read three ways: one byte at a time, three at a time, and with 4096 bytes
        // per read.
        for (const std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{4096}})
            EXPECT_EQ(linesOf(text, step), expected) << "step " << step;
    }
}

TEST(PublicationTextLineReaderTest, CrLfSplitAcrossTheChunkBoundary) {
    constexpr std::size_t Chunk = PublicationTextLineReader::ChunkSize;
    // The CR is the last byte of the first chunk, the LF the first of the second.
    const std::string first(Chunk - 1, 'a');
    // The first chunk is Chunk - 1 letters plus the CR, exactly Chunk bytes, so the LF is the
    // first byte of the next read. The final line ends in a lone CR with no LF after it, so that
    // CR stays in the line.
    const std::string text = first + "\r\nsecond\r\n" + std::string(Chunk, 'b') + "\r";
    EXPECT_EQ(linesOf(text, Chunk), (Lines{first, "second", std::string(Chunk, 'b') + "\r"}));
}

TEST(PublicationTextLineReaderTest, HugeLineIsReadWhole) {
    // 4 MiB plus 7 bytes spans many chunks and must come back as one line, not pieces.
    const std::string huge(4 * 1024 * 1024 + 7, 'x');
    EXPECT_EQ(linesOf(huge + "\r\nend", PublicationTextLineReader::ChunkSize),
              (Lines{huge, "end"}));
}

} // namespace
} // namespace tomelet
