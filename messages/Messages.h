#pragma once

#include "platform/FileError.h"

#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// The messages of the fixed English message table, by their numbers (202-256, 300-349; 235,
// 237 and 257-299 are unassigned). A "|" inside a text is a line break when shown; "%s" marks
// where a message takes a name or a value.
enum class MessageId : int {
#define TOMELET_MESSAGE(name, number, text) name = number,
#include "messages/Messages.def"
};

std::string GetMessageText(MessageId id);
// The message with its first "%s" replaced by `insertion`.
std::string GetMessageText(MessageId id, std::string_view insertion);
// By number: empty for a number the table does not hold. The player's own code names its
// messages by MessageId; this reads the table as it is numbered.
std::string GetMessageText(int number);

// The text for a file error code (FileErrorCode in platform/FileError.h): empty for none, the
// table's message for the codes it lists, two network texts for networkNameDeleted and
// networkUnreachable, and otherwise message 227 "Unknown Error #" followed directly by the code.
std::string FileErrorText(int code);
// The [LastError] text for a failed file operation's errno value.
std::string fileErrorMessage(int errnoValue);

// Texts for dialogs, pop-ups and menus separate lines with "|": "a||b" is three lines, the
// middle one empty. An empty text is one empty line.
std::vector<std::string> splitDisplayLines(std::string_view text);
// The same text with every "|" replaced by "\n", for widgets that break lines themselves.
std::string expandLineBreaks(std::string_view text);

} // namespace tomelet
