// Arbitrary bytes as what a later copy's connection delivers: the first byte sets how the
// rest is cut into pieces, as reads of the socket would cut it.
#include "platform/HandOverMessage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t pieceSize = data[0] % 16 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // Each message ends at a zero; what follows a message within the same piece is dropped.
    tomelet::HandOverReceiver receiver;
    std::size_t messageStart = 0;
    for (std::size_t offset = 0; offset < bytes.size(); offset += pieceSize) {
        const std::string_view piece = bytes.substr(offset, pieceSize);
        const std::optional<std::string> text = receiver.receive(piece);
        const std::size_t zero = piece.find('\0');
        check(text.has_value() == (zero != std::string_view::npos));
        if (!text) continue;
        check(*text == bytes.substr(messageStart, offset + zero - messageStart));
        messageStart = offset + piece.size();
    }

    // A text without zeros comes through whole, however it is cut.
    const std::string_view commandLine = bytes.substr(0, bytes.find('\0'));
    const std::string message = tomelet::encodeHandOverMessage(commandLine);
    tomelet::HandOverReceiver fresh;
    std::optional<std::string> received;
    for (std::size_t offset = 0; offset < message.size(); offset += pieceSize) {
        check(!received);
        received = fresh.receive(std::string_view(message).substr(offset, pieceSize));
    }
    check(received && *received == commandLine);
    return 0;
}
