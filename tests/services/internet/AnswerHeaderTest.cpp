/*
 * Feeds header lines one at a time to readAnswerHeaderLine, using a fresh AnswerHeader for each
 * case, and checks the status, reason and length it ends with. The cases fix three meanings. A
 * length of -1 means no Content-Length line was seen. A length of 0 means one was seen but its
 * value was not a plain decimal number that fits. A new status line resets everything read before
 * it.
 */
#include "services/internet/AnswerHeader.h"

#include <gtest/gtest.h>

namespace tomelet::testing {
namespace {

TEST(AnswerHeaderTest, ReadsStatusReasonAndLengthOfTheLastAnswer) {
    struct Case {
        std::vector<std::string> lines;
        long status;
        std::string reason;
        std::int64_t length;
    };
    const std::vector<Case> cases = {
        {{"HTTP/1.0 200 OK\r\n", "Content-Length: 1234\r\n", "\r\n"}, 200, "OK", 1234},
        {{"HTTP/1.1 404 Not Found\r\n", "content-LENGTH:   9 \r\n"}, 404, "Not Found", 9},
        {{"HTTP/1.0 200\r\n"}, 200, "", -1},
        // Lengths that are no plain decimal number count as none given.
        {{"HTTP/1.0 200 OK\r\n", "Content-Length: 12abc\r\n"}, 200, "OK", 0},
        {{"HTTP/1.0 200 OK\r\n", "Content-Length: -5\r\n"}, 200, "OK", 0},
        {{"HTTP/1.0 200 OK\r\n", "Content-Length: 99999999999999999999999\r\n"}, 200, "OK", 0},
        // Beyond 32 bits, still whole.
        {{"HTTP/1.0 200 OK\r\n", "Content-Length: 5000000000\r\n"}, 200, "OK", 5000000000},
        // A redirect's header is forgotten when the next answer starts.
        {{"HTTP/1.0 302 Found\r\n", "Content-Length: 5\r\n", "HTTP/1.0 200 OK\r\n"}, 200, "OK", -1},
        {{"HTTP/1.0 abc\r\n"}, 0, "", -1},
        {{"HTTP/1.0 99999 Big\r\n"}, 0, "", -1},
        {{"garbage\r\n", "Content-Length:\r\n"}, 0, "", 0},
        {{}, 0, "", -1},
    };
    for (const Case& c : cases) {
        // A new header for each case, so nothing read in one case leaks into the next.
        AnswerHeader header;
        for (const std::string& line : c.lines)
            readAnswerHeaderLine(line, header);
        // The first line is the status line and so names the case in a failure message. A case
        // with no lines is labelled with an empty text.
        const std::string shown = c.lines.empty() ? "" : c.lines.front();
        EXPECT_EQ(header.status, c.status) << shown;
        EXPECT_EQ(header.reason, c.reason) << shown;
        EXPECT_EQ(header.length, c.length) << shown;
    }
}

} // namespace
} // namespace tomelet::testing
