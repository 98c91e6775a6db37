/*
 * Implements the line-based data-file commands: reading one line or a whole file into a variable,
 * counting lines, and writing, inserting or deleting a line. FileRead keeps one cached
 * ReadPosition (the path, the file's stamp and the byte offset of the next line), so reading lines
 * in rising order resumes where the last read stopped; every edit drops it. Edits send port names
 * to devices, then lock the file and rewrite it through writeFileAtomically, except APPEND, which
 * writes at the end in place. Results go to a target variable and to [LastError], which is emptied
 * on success.
 */
#include "commands/FileLineCommands.h"

#include "commands/DataPath.h"
#include "commands/FileErrorMessages.h"
#include "commands/LineWithBreaks.h"
#include "commands/PumpingProgress.h"
#include "commands/TextFileLines.h"
#include "commands/TextFileReader.h"
#include "commands/WholeFile.h"
#include "engine/CommandCall.h"
#include "engine/IntegerArgument.h"
#include "engine/ScriptText.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "package/Package.h"
#include "platform/CodePage.h"
#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/FileLock.h"
#include "platform/Paths.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tomelet {

namespace {

// Padding a file up to a far line would build millions of empty lines in memory first.
constexpr std::size_t MostAddedLines = 1'000'000;
constexpr std::string_view LineEnd = "\r\n";

// Text that stands for a line number: "ALL" the whole file, "APPEND" after the last line.
std::int64_t lineNumber(std::string_view text, bool allowsAll, bool allowsAppend) {
    // Only the trimmed text is matched against the keywords; the number itself is read from the
    // untrimmed argument.
    const std::string_view word = trimScript(text);
    // Callers test only the number, so for FileWrite a written 0 acts as APPEND and -1 as ALL, and
    // FileRead reads the whole file for anything below 1.
    if (allowsAll && equalsIgnoreCase(word, "ALL")) return -1;
    if (allowsAppend && equalsIgnoreCase(word, "APPEND")) return 0;
    return integerArgument(text);
}

std::string nativeDataPath(const CommandCall& call, std::string_view name) {
    return resolvePublicationPath(ResolveDataPath(name, publicationFolder(call.variables)));
}

// Used for FileWrite with ALL: "a|b" becomes "a\r\nb", which is two lines in the file.
std::string replaceAll(std::string_view text, char from, std::string_view to) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == from)
            result += to;
        else
            result += c;
    }
    return result;
}

// Every line break of the text becomes "|", so that the text stays one line of the file.
// Lone CR and LF count too: the file's reader would split at them as well.
std::string asOneLine(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        // A CR followed by LF is one break: the LF is skipped and the pair yields a single "|", so
        // "a\r\nb\nc" becomes "a|b|c".
        if (c == '\r' && index + 1 < text.size() && text[index + 1] == '\n') ++index;
        result += c == '\r' || c == '\n' ? '|' : c;
    }
    return result;
}

// The printer and serial ports a publication may write to, on this system's devices.
std::optional<std::string> devicePath(std::string_view name) {
    static constexpr std::array<std::string_view, 4> Printers = {"LPT1", "LPT2", "LPT3", "LPT4"};
    static constexpr std::array<std::string_view, 4> SerialPorts = {"COM1", "COM2", "COM3", "COM4"};
    // Case is ignored, and the position in the list picks the device: "com2" becomes /dev/ttyS1.
    const std::string upperName = upper(name);
    for (std::size_t index = 0; index < Printers.size(); ++index) {
        if (upperName == Printers[index]) return "/dev/lp" + std::to_string(index);
        if (upperName == SerialPorts[index]) return "/dev/ttyS" + std::to_string(index);
    }
    return std::nullopt;
}

// The text and a line break to a port; a port that is missing or busy fails at once rather
// than hanging the script.
std::string writeToDevice(const std::string& device, std::string_view text) {
    const int descriptor = ::open(device.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return fileErrorMessage(errno);
    std::string bytes(text);
    bytes += LineEnd;
    const int error = writeAll(descriptor, bytes);
    ::close(descriptor);
    // An empty string means success; the caller stores it as [LastError] as it is.
    return error == 0 ? std::string() : fileErrorMessage(error);
}

// Adds the text after the last line, first ending that line when it has no line break.
std::string appendText(int descriptor, std::string_view text) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return fileErrorMessage(errno);
    std::string bytes;
    // An empty file takes the text with no break in front of it.
    if (status.st_size > 0) {
        char last[2] = {};
        // A file of one byte is not read; count is set to 1 so the error test passes, and such a
        // file always gets a break first.
        const ssize_t count =
            status.st_size >= 2 ? readSomeAt(descriptor, status.st_size - 2, last, 2) : 1;
        if (count < 0) return fileErrorMessage(errno);
        if (status.st_size < 2 || std::string_view(last, 2) != LineEnd) bytes = LineEnd;
    }
    bytes += text;
    // The seek is needed because the descriptor is opened without O_APPEND.
    if (::lseek(descriptor, 0, SEEK_END) < 0) return fileErrorMessage(errno);
    const int error = writeAll(descriptor, bytes);
    return error == 0 ? std::string() : fileErrorMessage(error);
}

// One version of a file: the modification time in nanoseconds, the size and the inode must all
// match for FileRead to reuse a cached offset.
struct FileStamp {
    std::int64_t modified = 0;
    std::int64_t size = 0;
    std::uint64_t inode = 0;
};

std::optional<FileStamp> stampOf(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return std::nullopt;
    return FileStamp{
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
        static_cast<std::int64_t>(status.st_size), static_cast<std::uint64_t>(status.st_ino)};
}

void assignFailure(CommandCall& call, const std::string& target, std::string_view message) {
    // A failed read leaves the target empty rather than holding its old value.
    call.variables.SetVariable(target, {});
    call.variables.SetLastError(message);
}

// Success always empties [LastError].
void assignSuccess(CommandCall& call, const std::string& target, std::string&& value) {
    call.variables.moveIntoVariable(target, std::move(value));
    call.variables.SetLastError({});
}

} // namespace

void FileLineCommands::FileRead(CommandCall& call) {
    const std::string path = nativeDataPath(call, call.arguments[1]);
    const std::int64_t line = lineNumber(call.arguments[2], true, false);
    const std::string& target = call.arguments[3];
    // The cache is taken out and cleared before anything can fail, so every early return leaves no
    // cached position; only a successful line read sets it again.
    std::optional<ReadPosition> cached = std::move(readPosition_);
    readPosition_.reset();
    const ReadProgress progress = pumpingProgress(call.run);

    // ALL (-1), 0 or any negative number reads the whole file, with no cache.
    if (line < 1) {
        std::string bytes;
        if (const int error = readWholeFile(path, bytes, progress); error != 0)
            return assignFailure(call, target, fileErrorMessage(error));
        return assignSuccess(call, target, std::move(bytes));
    }

    const int descriptor = openRegularFile(path);
    if (descriptor < 0) return assignFailure(call, target, fileErrorMessage(errno));
    const std::optional<FileStamp> stamp = stampOf(descriptor);
    const bool continues = stamp && cached && cached->path == path &&
                           cached->modified == stamp->modified && cached->size == stamp->size &&
                           cached->inode == stamp->inode && line >= cached->nextLine;
    TextFileReader reader(descriptor, continues ? cached->offset : 0, progress);
    std::optional<LineExtent> extent;
    for (std::int64_t number = continues ? cached->nextLine : 1; number <= line; ++number) {
        extent = reader.nextLine();
        // Past the file's end the extent stays empty; the target is then set to empty text and no
        // error is reported.
        if (!extent) break;
    }
    // The position is cached only when a line was found, the file was stamped and more lines
    // remain: nextLine is line + 1, and the offset is where the reader stopped.
    if (extent && stamp && !reader.atEnd())
        readPosition_ = ReadPosition{path,         stamp->modified, stamp->size,
                                     stamp->inode, line + 1,        reader.position()};
    int error = reader.error();
    std::string text;
    // The line's bytes are fetched by its extent on the same descriptor before that descriptor is
    // closed.
    if (error == 0 && extent) error = readLineWithBreaks(descriptor, *extent, text, progress);
    ::close(descriptor);
    if (error != 0) {
        readPosition_.reset();
        return assignFailure(call, target, fileErrorMessage(error));
    }
    assignSuccess(call, target, std::move(text));
}

void FileLineCommands::FileLen(CommandCall& call) {
    const std::string path = nativeDataPath(call, call.arguments[1]);
    // A file that cannot be opened counts as 0 lines, and [LastError] is left untouched.
    std::int64_t count = 0;
    const int descriptor = openRegularFile(path);
    if (descriptor >= 0) {
        TextFileReader reader(descriptor, 0, pumpingProgress(call.run));
        while (reader.nextLine())
            ++count;
        ::close(descriptor);
    }
    call.variables.SetVariable(call.arguments[2], std::to_string(count));
}

void FileLineCommands::FileToVar(CommandCall& call) {
    const std::string& name = call.arguments[1];
    const std::string& target = call.arguments[2];
    const ReadProgress progress = pumpingProgress(call.run);
    // Unlike the other commands, this name is not resolved against [PubDir].
    std::string nativePath = resolvePublicationPath(name);
    if (call.package != nullptr) {
        const PackageReader& reader = call.package->reader();
        // An entry in the embedded file map redirects to a file on disk, which is read below; the
        // lookup drops the embedded prefix.
        if (auto standIn = reader.embeddedFileMap().find(withoutEmbeddedPrefix(name))) {
            nativePath = resolvePublicationPath(*standIn);
        } else if (reader.isOpen() && reader.FindEntry(name) != nullptr) {
            PackageResult<std::string> bytes = reader.ReadEntryToMemory(name, progress);
            if (!bytes)
                return assignFailure(call, target, FileErrorText(FileErrorCode::DiskReadError));
            return assignSuccess(call, target, std::move(bytes).value());
        }
    }
    std::string bytes;
    if (const int error = readWholeFile(nativePath, bytes, progress); error != 0)
        return assignFailure(call, target, fileErrorMessage(error));
    assignSuccess(call, target, std::move(bytes));
}

void FileLineCommands::FileWrite(CommandCall& call) {
    editLine(call, LineEdit::Write);
}

void FileLineCommands::FileInsLine(CommandCall& call) {
    editLine(call, LineEdit::Insert);
}

void FileLineCommands::FileDelLine(CommandCall& call) {
    editLine(call, LineEdit::Delete);
}

void FileLineCommands::editLine(CommandCall& call, LineEdit edit) {
    // Any edit, even one that fails, drops FileRead's cached position.
    readPosition_.reset();
    const bool writes = edit == LineEdit::Write;
    const std::string& name = call.arguments[1];
    // Only FileWrite accepts ALL and APPEND.
    const std::int64_t line = lineNumber(call.arguments[2], writes, writes);
    // A port name is the port for all three commands, never a file of that name; a line
    // inserted or deleted there is just a line break.
    if (const std::optional<std::string> device = devicePath(name))
        return call.variables.SetLastError(
            writeToDevice(*device, writes ? call.arguments[3] : std::string()));
    if (!writes && line < 1) {
        // Inserting or deleting "line 0" would rewrite or empty the file by mistake.
        return call.variables.SetLastError({});
    }
    std::string text;
    if (writes) {
        text = call.arguments[3];
        // Unless call.literal[2] is set, ALL splits the text into lines at each "|", while a
        // single line has its breaks turned into "|".
        if (!call.literal[2]) text = line == -1 ? replaceAll(text, '|', LineEnd) : asOneLine(text);
    }

    const std::optional<std::string> target = replaceableTarget(nativeDataPath(call, name));
    // A path that replaceableTarget rejects is reported as access denied, and nothing is written.
    if (!target) return call.variables.SetLastError(FileErrorText(FileErrorCode::AccessDenied));
    const std::string& path = *target;
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    // A missing file is created empty so that the open below finds it; EEXIST means another
    // process created it in between, and the edit goes on.
    if (!exists) {
        // Never through a link someone put there since the path was resolved.
        const int created =
            ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (created < 0 && errno != EEXIST)
            return call.variables.SetLastError(creationErrorMessage(errno));
        if (created >= 0) ::close(created);
    }
    // Held from the read to the rename, so that another copy's edit is never overwritten.
    const FileLock lock(path);
    if (!lock.held())
        return call.variables.SetLastError(FileErrorText(FileErrorCode::AccessDenied));
    // Opened without O_APPEND or O_TRUNC: APPEND does its own seek, and the other edits read the
    // file and then replace it whole.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return call.variables.SetLastError(FileErrorText(FileErrorCode::AccessDenied));

    std::string message;
    if (line == 0) {
        message = appendText(descriptor, text);
    } else if (line == -1) {
        if (const int error = writeFileAtomically(path, text, writer_); error != 0)
            message = fileErrorMessage(error);
    } else {
        std::string bytes;
        if (const int error = readWholeFile(descriptor, bytes); error != 0) {
            message = fileErrorMessage(error);
        } else {
            TextFileLines lines = TextFileLines::parse(bytes);
            const auto number = static_cast<std::size_t>(line);
            bool changed = true;
            if (edit != LineEdit::Delete && number > lines.count() + MostAddedLines) {
                ::close(descriptor);
                return call.variables.SetLastError(FileErrorText(FileErrorCode::NotEnoughMemory));
            }
            switch (edit) {
            case LineEdit::Write:
                lines.padTo(number);
                lines.replace(number, text);
                break;
            case LineEdit::Insert:
                lines.padTo(number);
                // FileInsLine inserts an empty line at the number, and its text argument is not
                // used.
                lines.insertEmpty(number);
                break;
            case LineEdit::Delete:
                // Deleting beyond the last line changes nothing, writes nothing and ends with an
                // empty [LastError].
                changed = number <= lines.count();
                if (changed) lines.remove(number);
                break;
            }
            if (changed) {
                // The whole file is joined again and replaced, so every single-line edit rewrites
                // all of its bytes.
                if (const int error = writeFileAtomically(path, lines.join(), writer_); error != 0)
                    message = fileErrorMessage(error);
            }
        }
    }
    ::close(descriptor);
    call.variables.SetLastError(message);
}

} // namespace tomelet
