#include "engine/VariablesFile.h"

#include "messages/Messages.h"
#include "package/Package.h"
#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/FileLock.h"
#include "platform/Paths.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tomelet {

namespace {

// Globals whose names begin with this are skipped by encodeVariablesFile.
constexpr std::string_view ScratchPrefix = "*/*";
constexpr std::string_view CarriageReturnEscape = "[#13]";
constexpr std::string_view LineFeedEscape = "[#10]";

// Names are escaped like values: a line break in a name would otherwise split the line and
// load as a different variable.
void appendEscaped(std::string& output, std::string_view text) {
    for (char character : text) {
        if (character == '\r') {
            output += CarriageReturnEscape;
        } else if (character == '\n') {
            output += LineFeedEscape;
        } else {
            output += character;
        }
    }
}

// At each position the two escapes are tried before one byte is copied, so "a[#10]b" gives "a",
// line feed, "b"; any other bracketed text is copied as it stands.
std::string unescaped(std::string_view text) {
    std::string output;
    output.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const std::string_view rest = text.substr(position);
        if (rest.starts_with(CarriageReturnEscape)) {
            output += '\r';
            position += CarriageReturnEscape.size();
        } else if (rest.starts_with(LineFeedEscape)) {
            output += '\n';
            position += LineFeedEscape.size();
        } else {
            output += text[position++];
        }
    }
    return output;
}

VariablesFileOutcome decoded(std::string_view bytes) {
    VariablesFileOutcome outcome;
    outcome.success = true;
    outcome.variables = decodeVariablesFile(bytes);
    return outcome;
}

// success stays false and variables stays empty, so callers need only check success.
VariablesFileOutcome failure(std::string error) {
    VariablesFileOutcome outcome;
    outcome.error = std::move(error);
    return outcome;
}

VariablesFileOutcome loadDiskFile(const std::string& nativePath) {
    std::string bytes;
    // readFile refuses files over MaximumVariablesFileSize, and any nonzero error code becomes the
    // message.
    if (const int error = readFile(nativePath, bytes, MaximumVariablesFileSize))
        return failure(fileErrorMessage(error));
    return decoded(bytes);
}

} // namespace

// Pairs are written in the order given, each ended by CR LF; an empty list gives an empty string.
std::string encodeVariablesFile(const std::vector<VariablePair>& globals) {
    std::string output;
    for (const VariablePair& pair : globals) {
        if (pair.name.starts_with(ScratchPrefix)) continue;
        appendEscaped(output, pair.name);
        output += '=';
        appendEscaped(output, pair.value);
        output += "\r\n";
    }
    return output;
}

DecodedVariables decodeVariablesFile(std::string_view bytes) {
    DecodedVariables result;
    std::size_t position = 0;
    while (position < bytes.size()) {
        // A line ends at the first CR or LF, so "a=1\nb=2" gives two pairs and sets
        // unterminatedLastLine.
        const std::size_t end = bytes.find_first_of("\r\n", position);
        const std::string_view line = bytes.substr(
            position, end == std::string_view::npos ? std::string_view::npos : end - position);
        if (end == std::string_view::npos) {
            result.unterminatedLastLine = true;
            position = bytes.size();
        } else {
            position = end + 1;
            // A CR followed by LF is consumed as one line end; a final CR LF ends the loop without
            // an extra empty line.
            if (bytes[end] == '\r' && position < bytes.size() && bytes[position] == '\n') {
                ++position;
            }
        }
        const std::size_t equals = line.find('=');
        // Empty lines also count as ignored; "=x" is ignored because its name would be empty.
        if (equals == std::string_view::npos || equals == 0) {
            ++result.ignoredLines;
            continue;
        }
        // Only the first "=" splits, so "a=b=c" gives name "a" and value "b=c".
        result.pairs.push_back(
            {unescaped(line.substr(0, equals)), unescaped(line.substr(equals + 1))});
    }
    return result;
}

VariablesFileOutcome saveVariablesFile(std::string_view file,
                                       const std::vector<VariablePair>& globals,
                                       const ChunkWriter& writer) {
    const std::string nativePath = resolvePublicationPath(file);
    // An empty result means the path could not be resolved; this is reported as file not found.
    if (nativePath.empty()) return failure(fileErrorMessage(ENOENT));
    // Errors from the check are absorbed, so a path that cannot be examined counts as no directory
    // and the write is attempted.
    std::error_code typeError;
    if (std::filesystem::is_directory(nativePath, typeError))
        return failure(fileErrorMessage(EISDIR));
    // Another copy's rewrite of the same file is waited for, not overwritten halfway.
    const FileLock lock(nativePath);
    // If the lock cannot be held, the save is refused with a permission error and nothing is
    // written.
    if (!lock.held()) return failure(fileErrorMessage(EACCES));
    if (const int error = writeFileAtomically(nativePath, encodeVariablesFile(globals), writer)) {
        return failure(fileErrorMessage(error));
    }
    VariablesFileOutcome outcome;
    outcome.success = true;
    return outcome;
}

VariablesFileOutcome loadVariablesFile(std::string_view file, const Package* package) {
    if (package != nullptr) {
        const PackageReader& reader = package->reader();
        if (auto standIn = reader.embeddedFileMap().find(file)) {
            return loadDiskFile(resolvePublicationPath(*standIn));
        }
        // A closed package, or one without that entry, falls through to the disk file.
        if (reader.isOpen() && reader.FindEntry(file) != nullptr) {
            const PackageResult<std::string> bytes = reader.ReadEntryToMemory(file);
            if (!bytes) {
                // A failed read of the entry is reported as an input/output error.
                return failure(fileErrorMessage(EIO));
            }
            return decoded(bytes.value());
        }
    }
    const std::string nativePath = resolvePublicationPath(file);
    if (nativePath.empty()) return failure(fileErrorMessage(ENOENT));
    std::error_code typeError;
    if (std::filesystem::is_directory(nativePath, typeError))
        return failure(fileErrorMessage(EISDIR));
    return loadDiskFile(nativePath);
}

} // namespace tomelet
