/*
 * Checks the message table and the file-error texts. Numbered lookups must return pinned texts,
 * and numbers outside 202–256 (less 235 and 237) and 300–349 must return empty strings. A
 * MessageId lookup fills a %s placeholder with an insertion, and file error codes and errno values
 * map to a text or to an "Unknown Error #" fallback that carries the number. Bars inside a message
 * mark display lines. Each test walks a table of cases and streams the case key into the failure
 * output, so a failing row names itself.
 */
#include "messages/Messages.h"

#include "platform/FileError.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

// One row of the numbered lookup: a message number and the exact text expected for it.
struct MessageCase {
    int number;
    std::string_view text;
};

TEST(MessagesTest, PinnedTexts) {
    // The rows include a bar-separated text (234), and placeholders such as %s that the
    // one-argument lookup leaves raw (239, 324).
    const MessageCase cases[] = {
        {202, "OK"},
        {204, "File not found!"},
        {213, "Disk read error! File may be damaged."},
        {227, "Unknown Error #"},
        {234, "This Plug-In's name conflicts with a previously installed Plug-In.|Please contact "
              "the Plug-In vendor."},
        {236, "Unable to access resource data."},
        {239, "This action requires %s parameter(s)."},
        {251, "This object does not exist."},
        {256, "This is not an application! Try another exe file."},
        {300, "File cannot be copied onto itself."},
        {303, "File does not exist."},
        {324, "\"%s\" is not a valid integer value."},
        {337, "Missing \"}\""},
        {349, "Only one Internet action is allowed at a time."},
    };
    for (const MessageCase& c : cases)
        EXPECT_EQ(GetMessageText(c.number), c.text) << c.number;
}

TEST(MessagesTest, NumbersOutsideTheTableAreEmpty) {
    // Probes zero, a negative number, each edge just outside the two assigned ranges, the gaps 235
    // and 237, and a far number.
    for (const int number : {0, -1, 1, 201, 235, 237, 257, 299, 350, 10001})
        EXPECT_EQ(GetMessageText(number), "") << number;
}

TEST(MessagesTest, EveryAssignedNumberHasAText) {
    for (int number = 202; number <= 349; ++number) {
        // Assigned means 202–256 except 235 and 237, or 300–349; for example 236 is assigned and
        // 257 is not, and an unassigned number must give an empty text.
        const bool assigned = (number <= 256 && number != 235 && number != 237) || number >= 300;
        EXPECT_EQ(!GetMessageText(number).empty(), assigned) << number;
    }
}

struct InsertionCase {
    MessageId id;
    std::string_view insertion;
    std::string_view text;
};

TEST(MessagesTest, AnInsertionFillsTheMessagesPlaceholder) {
    // The insertion replaces the placeholder wherever it sits. An empty insertion leaves the two
    // spaces around it, and a text with no placeholder (ObjectDoesNotExist) ignores the insertion.
    const InsertionCase cases[] = {
        {MessageId::InvalidOperator, "XOR", "XOR is not a valid operator."},
        {MessageId::InvalidIntegerValue, "1x", "\"1x\" is not a valid integer value."},
        {MessageId::ActionRequiresParameters, "", "This action requires  parameter(s)."},
        {MessageId::ObjectDoesNotExist, "Button1", "This object does not exist."},
    };
    // The id is cast to int so the failure output shows its number.
    for (const InsertionCase& c : cases)
        EXPECT_EQ(GetMessageText(c.id, c.insertion), c.text) << static_cast<int>(c.id);
}

struct FileErrorCase {
    int code;
    std::string_view text;
};

TEST(MessagesTest, FileErrorTexts) {
    // Code 0 gives an empty text, while codes missing from the table, including -5, give "Unknown
    // Error #" followed by the code.
    const FileErrorCase cases[] = {
        {0, ""},
        {1, "Invalid DOS function!"},
        {2, "File not found!"},
        {3, "Invalid filename or directory!"},
        {7, "Unknown Error #7"},
        {16, "Cannot remove current directory."},
        {64, "The specified network name is no longer available."},
        {101, "The disk is full!"},
        {123, "Unknown Error #123"},
        {150, "Disk is write protected!"},
        {162, "Hardware failure!"},
        {1231, "Network unreachable."},
        {10001, "Unable to create temporary file!"},
        {-5, "Unknown Error #-5"},
    };
    for (const FileErrorCase& c : cases)
        EXPECT_EQ(FileErrorText(c.code), c.text) << c.code;
}

TEST(MessagesTest, EveryErrnoGivesATextAndUnmappedOnesShowTheirNumber) {
    EXPECT_EQ(FileErrorText(fileErrorFromErrno(ENOENT)), "File not found!");
    EXPECT_EQ(FileErrorText(fileErrorFromErrno(EACCES)), "Access denied!");
    EXPECT_EQ(FileErrorText(fileErrorFromErrno(ENOSPC)), "The disk is full!");
    EXPECT_EQ(FileErrorText(fileErrorFromErrno(EROFS)), "Disk is write protected!");
    // EPROTO has no mapping, so fileErrorFromErrno offsets it by UnmappedErrnoBase and the
    // fallback text shows that offset number.
    EXPECT_EQ(FileErrorText(fileErrorFromErrno(EPROTO)),
              "Unknown Error #" + std::to_string(FileErrorCode::UnmappedErrnoBase + EPROTO));
    // Every errno from 1 to 133 must give some text, whether mapped or not.
    for (int errnoValue = 1; errnoValue < 134; ++errnoValue)
        EXPECT_FALSE(FileErrorText(fileErrorFromErrno(errnoValue)).empty()) << errnoValue;
}

struct DisplayLinesCase {
    std::string_view text;
    std::vector<std::string> lines;
};

TEST(MessagesTest, BarsSeparateDisplayLines) {
    // Every bar splits: "||" yields an empty middle line, a trailing bar yields a trailing empty
    // line, and an empty text yields one empty line.
    const DisplayLinesCase cases[] = {
        {"\"Button1\"||This object does not exist.",
         {"\"Button1\"", "", "This object does not exist."}},
        {"one line", {"one line"}},
        {"", {""}},
        {"|", {"", ""}},
        {"a|", {"a", ""}},
    };
    for (const DisplayLinesCase& c : cases)
        EXPECT_EQ(splitDisplayLines(c.text), c.lines) << c.text;
    // expandLineBreaks turns each bar into a newline, including doubled and trailing bars.
    EXPECT_EQ(expandLineBreaks("a||b|"), "a\n\nb\n");
}

} // namespace
} // namespace tomelet
