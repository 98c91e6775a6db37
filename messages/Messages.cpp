/*
 * Looks up message texts by number and turns file error codes into those texts. The Messages table
 * comes from Messages.def and is kept in ascending number order, so GetMessageText can
 * binary-search it; the MessageId overloads go through the number. FileErrorText maps a code to a
 * MessageId through a small table that is searched linearly. The last two helpers treat '|' in a
 * message text as a line break.
 */
#include "messages/Messages.h"

#include <algorithm>
#include <iterator>

namespace tomelet {

namespace {

struct Message {
    MessageId id;
    std::string_view text;
};

// Sorted by number, so that a number is found by halving.
constexpr Message Messages[] = {
#define TOMELET_MESSAGE(name, number, text) {MessageId::name, text},
#include "messages/Messages.def"
};

// Also catches a MessageId given a wrong or a second number.
static_assert(std::ranges::adjacent_find(Messages, std::ranges::greater_equal{}, &Message::id) ==
              std::end(Messages));

struct FileError {
    int code;
    MessageId message;
};

// Unordered, so it is searched linearly; a code missing here falls back to the unknown-error text.
constexpr FileError FileErrors[] = {
    {FileErrorCode::InvalidFunction, MessageId::InvalidDosFunction},
    {FileErrorCode::FileNotFound, MessageId::FileNotFound},
    {FileErrorCode::PathNotFound, MessageId::InvalidFileNameOrDirectory},
    {FileErrorCode::TooManyOpenFiles, MessageId::TooManyFilesOpen},
    {FileErrorCode::AccessDenied, MessageId::AccessDenied},
    {FileErrorCode::InvalidHandle, MessageId::InvalidFileHandle},
    {FileErrorCode::NotEnoughMemory, MessageId::NotEnoughMemory},
    {FileErrorCode::InvalidAccessCode, MessageId::InvalidFileAccessCode},
    {FileErrorCode::InvalidDrive, MessageId::InvalidDrive},
    {FileErrorCode::CannotRemoveCurrentFolder, MessageId::CannotRemoveCurrentDirectory},
    {FileErrorCode::DiskReadError, MessageId::DiskReadError},
    {FileErrorCode::DiskFull, MessageId::DiskFull},
    {FileErrorCode::InvalidFileFormat, MessageId::InvalidFileFormat},
    {FileErrorCode::WriteProtected, MessageId::DiskWriteProtected},
    {FileErrorCode::DriveEmpty, MessageId::DriveEmpty},
    {FileErrorCode::CrcError, MessageId::CrcError},
    {FileErrorCode::SeekError, MessageId::DiskSeekError},
    {FileErrorCode::UnknownMedia, MessageId::UnknownMediaType},
    {FileErrorCode::SectorNotFound, MessageId::SectorNotFound},
    {FileErrorCode::PrinterOutOfPaper, MessageId::PrinterOutOfPaper},
    {FileErrorCode::DeviceWriteFault, MessageId::DeviceWriteFault},
    {FileErrorCode::DeviceReadFault, MessageId::DeviceReadFault},
    {FileErrorCode::HardwareFailure, MessageId::HardwareFailure},
    {FileErrorCode::CannotCreateTemporaryFile, MessageId::CannotCreateTemporaryFile},
};

} // namespace

// Projects each entry to its number so lower_bound compares ints; a number not in the table,
// including one that falls between two entries, gives an empty string.
std::string GetMessageText(int number) {
    const auto found =
        std::ranges::lower_bound(Messages, number, std::ranges::less{}, [](const Message& message) {
            return static_cast<int>(message.id);
        });
    if (found == std::end(Messages) || static_cast<int>(found->id) != number) return {};
    return std::string(found->text);
}

std::string GetMessageText(MessageId id) {
    return GetMessageText(static_cast<int>(id));
}

// Only the first "%s" is replaced; a text without one comes back unchanged and the insertion is
// dropped, and an unknown id stays empty.
std::string GetMessageText(MessageId id, std::string_view insertion) {
    std::string text = GetMessageText(id);
    if (const std::size_t place = text.find("%s"); place != std::string::npos)
        text.replace(place, 2, insertion);
    return text;
}

// None gives empty text, and two network codes have fixed texts. A code not in FileErrors gives
// the UnknownErrorNumber text with the decimal code appended, so code 999 ends in "999".
std::string FileErrorText(int code) {
    switch (code) {
    case FileErrorCode::None:
        return {};
    case FileErrorCode::NetworkNameDeleted:
        return "The specified network name is no longer available.";
    case FileErrorCode::NetworkUnreachable:
        return "Network unreachable.";
    default:
        break;
    }
    const auto found = std::find_if(std::begin(FileErrors), std::end(FileErrors),
                                    [code](const FileError& error) { return error.code == code; });
    if (found != std::end(FileErrors)) return GetMessageText(found->message);
    return GetMessageText(MessageId::UnknownErrorNumber) + std::to_string(code);
}

std::string fileErrorMessage(int errnoValue) {
    // The errno value is first turned into a file error code, then into its text.
    return FileErrorText(fileErrorFromErrno(errnoValue));
}

// Splits on every '|' and keeps empty pieces: "a||b" gives "a", "", "b", and an empty text gives
// one empty line. When no bar is left, bar - start is huge, so substr takes the rest of the text.
std::vector<std::string> splitDisplayLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t bar = text.find('|', start);
        lines.emplace_back(text.substr(start, bar - start));
        if (bar == std::string_view::npos) return lines;
        start = bar + 1;
    }
}

std::string expandLineBreaks(std::string_view text) {
    std::string expanded(text);
    // Each '|' becomes a newline in place, so the text keeps its length.
    std::replace(expanded.begin(), expanded.end(), '|', '\n');
    return expanded;
}

} // namespace tomelet
