/*
 * Feeds byte pieces to a receiver that gathers a command line up to its closing zero byte. The
 * text must appear only with the piece holding that zero, however the pieces are cut, and bytes
 * past the zero are dropped. A stream longer than MaximumHandOverBytes is refused for good, and
 * the encoder's output must decode to the text it was given.
 */
#include "platform/HandOverMessage.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tomelet::testing {
namespace {

// pieces and texts run in step: texts[i] is what receiving pieces[i] should give.
struct DeliveryCase {
    const char* what;
    std::vector<std::string> pieces;
    // What each piece brings out, in order.
    std::vector<std::optional<std::string>> texts;
};

TEST(HandOverMessageTest, TheTextComesOutAtItsClosingZeroHoweverItIsCut) {
    using namespace std::string_literals;
    // In the dropped case "two" goes with the first piece, so the next lone zero yields an empty
    // text.
    const std::vector<DeliveryCase> cases = {
        {"whole", {"/k page\0"s}, {"/k page"}},
        {"cut", {"/k", " pa", "ge", "\0"s}, {std::nullopt, std::nullopt, std::nullopt, "/k page"}},
        {"empty command line", {"\0"s}, {""}},
        {"no zero yet", {"abc"}, {std::nullopt}},
        {"bytes after the zero dropped", {"one\0two"s, "\0"s}, {"one", ""}},
        {"a second message", {"one\0"s, "two\0"s}, {"one", "two"}},
        {"code-page bytes", {"caf\xE9 \xB6\0"s}, {"caf\xE9 \xB6"}},
    };
    for (const DeliveryCase& test : cases) {
        HandOverReceiver receiver;
        for (std::size_t index = 0; index < test.pieces.size(); ++index)
            EXPECT_EQ(receiver.receive(test.pieces[index]), test.texts[index])
                << test.what << ", piece " << index;
    }
}

TEST(HandOverMessageTest, AMessageBeyondTheLimitIsRefusedAndNothingMoreIsTaken) {
    using namespace std::string_literals;
    HandOverReceiver longest;
    const std::string limit(MaximumHandOverBytes, 'a');
    EXPECT_EQ(longest.receive(limit.substr(0, 1000)), std::nullopt);
    // Exactly MaximumHandOverBytes of text plus its zero is still accepted.
    EXPECT_EQ(longest.receive(limit.substr(1000) + "\0"s), limit);
    EXPECT_FALSE(longest.refused());

    HandOverReceiver streaming;
    const std::string piece(64 * 1024, 'x');
    std::size_t sent = 0;
    // Sends 64 KiB pieces until the receiver refuses; sent must then exceed the limit, so refusal
    // comes no earlier than needed.
    while (!streaming.refused() && sent <= MaximumHandOverBytes) {
        EXPECT_EQ(streaming.receive(piece), std::nullopt);
        sent += piece.size();
    }
    EXPECT_TRUE(streaming.refused());
    EXPECT_GT(sent, MaximumHandOverBytes);
    // A zero arriving later does not turn the refused stream into a command line.
    EXPECT_EQ(streaming.receive("\0"s), std::nullopt);
}

TEST(HandOverMessageTest, AnEncodedTextIsReceivedAsItWasSent) {
    HandOverReceiver receiver;
    EXPECT_EQ(receiver.receive(encodeHandOverMessage("\"C:\\pub.exe\" /k Start")),
              "\"C:\\pub.exe\" /k Start");
    // The encoding is the text plus one zero byte; the explicit length keeps that zero in the
    // expected string.
    EXPECT_EQ(encodeHandOverMessage("ab"), std::string("ab\0", 3));
}

} // namespace
} // namespace tomelet::testing
