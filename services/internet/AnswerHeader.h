#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tomelet {

// What a transfer needs of a server's answer header: the status code, its reason text and
// the length of the body.
struct AnswerHeader {
    // 0 until a status line was read.
    long status = 0;
    std::string reason;
    // -1 while unknown; 0 for a length that is no plain decimal number.
    std::int64_t length = -1;
};

// One header line as the server sent it, with or without its line end. A status line starts
// a new answer (each answer of a redirect chain has its own).
void readAnswerHeaderLine(std::string_view line, AnswerHeader& header);

} // namespace tomelet
