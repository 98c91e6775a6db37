#include "commands/FileManagementCommands.h"

#include "commands/DataPath.h"
#include "commands/FileErrorMessages.h"
#include "commands/WholeFile.h"
#include "engine/CommandCall.h"
#include "engine/ScriptText.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "messages/NamedMessage.h"
#include "package/Package.h"
#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLock.h"
#include "platform/Paths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tomelet {

namespace {

std::string nativeDataPath(const CommandCall& call, std::string_view name) {
    return resolvePublicationPath(ResolveDataPath(name, publicationFolder(call.variables)));
}

// stat follows links. On failure errno is left as stat set it, and FileSize reports that value.
std::optional<struct stat> statusOf(const std::string& nativePath) {
    struct stat status {};
    if (::stat(nativePath.c_str(), &status) != 0) return std::nullopt;
    return status;
}

// Anything that exists and is not a folder counts as a file.
bool isFile(const std::string& nativePath) {
    const auto status = statusOf(nativePath);
    return status && !S_ISDIR(status->st_mode);
}

bool isFolder(const std::string& nativePath) {
    const auto status = statusOf(nativePath);
    return status && S_ISDIR(status->st_mode);
}

// The disk file that stands in for an embedded one in a test run.
std::optional<std::string> testRunFile(const Package* package, std::string_view name) {
    if (package == nullptr || !package->reader().directory().isTestRun()) return std::nullopt;
    return package->reader().resolveEmbeddedName(name);
}

// Stops at one byte, so a lone "/" is kept, and "C:\new\\" becomes "C:\new".
std::string_view withoutTrailingSeparator(std::string_view name) {
    while (name.size() > 1 && (name.back() == '\\' || name.back() == '/'))
        name.remove_suffix(1);
    return name;
}

// Writes a file's bytes under another name; the destination is replaced whole or not at
// all, and ends up writable. Returns the [LastError] text, empty on success.
std::string copyFile(std::string_view source, std::string_view destination) {
    // Copying onto itself is refused first. The error_code overload of equivalent does not throw
    // and gives false when either path is missing. The source is read whole before the lock is
    // taken. Permissions are set only after the atomic write: the source's permission bits plus
    // owner write, or 0644 when the source can no longer be stat'ed.
    const std::string sourcePath = resolvePublicationPath(source);
    const std::string destinationPath = resolvePublicationPath(destination);
    std::error_code sameError;
    if (sourcePath == destinationPath ||
        std::filesystem::equivalent(sourcePath, destinationPath, sameError))
        return GetMessageText(MessageId::FileCopiedOntoItself);
    const std::optional<std::string> target = replaceableTarget(destinationPath);
    if (!target) return FileErrorText(FileErrorCode::AccessDenied);
    std::string bytes;
    if (const int error = readWholeFile(sourcePath, bytes); error != 0)
        return fileErrorMessage(error);
    const FileLock lock(*target);
    if (!lock.held()) return FileErrorText(FileErrorCode::AccessDenied);
    if (const int error = writeFileAtomically(*target, bytes); error != 0)
        return creationErrorMessage(error);
    const auto sourceStatus = statusOf(sourcePath);
    const mode_t mode = sourceStatus ? sourceStatus->st_mode & 07777 : 0644;
    ::chmod(target->c_str(), mode | S_IWUSR);
    return {};
}

// rename() replaces an existing destination; a rename must never destroy another file, as
// it cannot on Windows.
int renameWithoutReplacing(const std::string& from, const std::string& to) {
    // RENAME_NOREPLACE makes the kernel refuse an existing destination with EEXIST. EINVAL or
    // ENOSYS mean the flag is not available, and only those two errors lead to the fallback.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: check first (a small race, but no silent loss).
    struct stat status {};
    // lstat is used, so a link at the destination counts as taken even when it points nowhere.
    if (::lstat(to.c_str(), &status) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

void FileExists(CommandCall& call) {
    const std::string& name = call.arguments[1];
    bool exists = false;
    if (isEmbeddedReference(name)) {
        if (const auto standIn = testRunFile(call.package, name))
            exists = isFile(resolvePublicationPath(*standIn));
        else if (call.package != nullptr && !call.package->reader().directory().isTestRun())
            exists = call.package->reader().FindEntryByDirectoryName(name) != nullptr;
    } else {
        exists = isFile(nativeDataPath(call, name));
    }
    call.variables.SetVariable(call.arguments[2], exists ? "True" : "False");
}

void FolderExists(CommandCall& call) {
    // The name is trimmed, and an empty one is False without any disk lookup.
    const std::string_view name = trimScript(call.arguments[1]);
    const bool exists = !name.empty() && isFolder(nativeDataPath(call, name));
    call.variables.SetVariable(call.arguments[2], exists ? "True" : "False");
}

// An embedded entry in a real package reports its stored data size without touching the disk. Each
// failure empties the target and sets [LastError], and a folder is refused as access denied.
void FileSize(CommandCall& call) {
    const std::string& name = call.arguments[1];
    const std::string& target = call.arguments[2];
    const auto fail = [&](std::string_view message) {
        call.variables.SetVariable(target, {});
        call.variables.SetLastError(message);
    };
    std::string nativePath;
    if (isEmbeddedReference(name)) {
        if (const auto standIn = testRunFile(call.package, name)) {
            nativePath = resolvePublicationPath(*standIn);
        } else {
            const LibRec* entry = call.package != nullptr
                                      ? call.package->reader().FindEntryByDirectoryName(name)
                                      : nullptr;
            if (entry == nullptr) return fail(FileErrorText(FileErrorCode::FileNotFound));
            call.variables.SetVariable(target, std::to_string(entry->dataSize()));
            return call.variables.SetLastError({});
        }
    } else {
        nativePath = nativeDataPath(call, name);
    }
    const auto status = statusOf(nativePath);
    if (!status) return fail(fileErrorMessage(errno));
    if (S_ISDIR(status->st_mode)) return fail(FileErrorText(FileErrorCode::AccessDenied));
    call.variables.SetVariable(target, std::to_string(static_cast<std::int64_t>(status->st_size)));
    call.variables.SetLastError({});
}

void FileCopy(CommandCall& call) {
    std::string source = call.arguments[1];
    std::string destination = call.arguments[2];
    // Arguments: 1 source, 2 destination. A source with no folder is taken from the publication
    // folder. A destination with no folder goes to the source's folder, and one with no file name
    // takes the source's name. So "a.txt" to "b.txt" copies within the publication folder.
    if (source.empty() || extractFileName(source).empty())
        return call.variables.SetLastError(GetMessageText(MessageId::CannotCopyFile));
    if (extractFilePath(source).empty()) source = publicationFolder(call.variables) + source;
    if (extractFilePath(destination).empty())
        destination = std::string(extractFilePath(source)) + destination;
    if (extractFileName(destination).empty()) destination += extractFileName(source);
    call.variables.SetLastError(copyFile(source, destination));
}

void FileRename(CommandCall& call) {
    // Sets no [LastError], so every failure is silent. Only EXDEV, a rename across file systems,
    // leads on to the copy.
    const std::string from = resolvePublicationPath(call.arguments[1]);
    const std::string to = resolvePublicationPath(call.arguments[2]);
    if (from.empty() || to.empty()) return;
    if (renameWithoutReplacing(from, to) != EXDEV) return;
    // Another file system: copy, then remove the original only when the copy is whole.
    std::string bytes;
    if (readWholeFile(from, bytes) != 0) return;
    struct stat status {};
    // Checked again so that the copy also never replaces an existing file.
    if (::lstat(to.c_str(), &status) == 0) return;
    if (writeFileAtomically(to, bytes) == 0) ::unlink(from.c_str());
}

void FileErase(CommandCall& call) {
    // lstat and unlink act on a link itself, not on its target, so a dangling link can still be
    // erased. A folder fails in unlink and reports its errno.
    const std::string path = nativeDataPath(call, call.arguments[1]);
    struct stat status {};
    if (path.empty() || ::lstat(path.c_str(), &status) != 0)
        return call.variables.SetLastError(FileErrorText(FileErrorCode::FileNotFound));
    // Windows clears a read-only attribute and tries again; here a file's own permissions
    // never stop its deletion, so there is nothing to retry.
    if (::unlink(path.c_str()) != 0) return call.variables.SetLastError(fileErrorMessage(errno));
    call.variables.SetLastError({});
}

void CreateFolder(CommandCall& call) {
    const std::string_view name = withoutTrailingSeparator(trimScript(call.arguments[1]));
    if (name.empty())
        return call.variables.SetLastError(FileErrorText(FileErrorCode::PathNotFound));
    const std::string path = resolvePublicationPath(name);
    std::error_code error;
    // create_directories makes every missing parent, and its own error is ignored. Success is
    // judged by whether a folder exists afterwards, so an existing folder counts as created.
    std::filesystem::create_directories(path, error);
    call.variables.SetLastError(isFolder(path) ? std::string()
                                               : FileErrorText(FileErrorCode::PathNotFound));
}

void RemoveFolder(CommandCall& call) {
    const std::string& name = call.arguments[1];
    const std::string path = resolvePublicationPath(withoutTrailingSeparator(name));
    // rmdir removes only an empty folder. The message names the argument as written, not the
    // resolved path.
    if (path.empty() || ::rmdir(path.c_str()) != 0) {
        return call.variables.SetLastError(namedMessage(name, MessageId::CannotRemoveFolder));
    }
    call.variables.SetLastError({});
}

void ExtractFile(CommandCall& call) {
    const std::string& name = call.arguments[1];
    if (name.empty())
        return call.variables.SetLastError(FileErrorText(FileErrorCode::FileNotFound));
    std::string destination = call.arguments[2];
    if (extractFilePath(destination).empty())
        destination = publicationFolder(call.variables) + destination;
    if (extractFileName(destination).empty()) destination += extractFileName(name);

    const Package* package = call.package;
    if (package != nullptr && package->reader().directory().isTestRun()) {
        const std::string source = testRunFile(package, name).value_or(name);
        return call.variables.SetLastError(copyFile(source, destination));
    }
    const LibRec* entry =
        package != nullptr ? package->reader().FindEntryByDirectoryName(name) : nullptr;
    if (entry == nullptr)
        return call.variables.SetLastError(GetMessageText(MessageId::FileDoesNotExist));
    std::string bytes;
    const PackageResult<void> read =
        package->reader().ReadEntry(*entry, [&bytes](std::string_view piece) {
            bytes.append(piece);
            return true;
        });
    if (!read) return call.variables.SetLastError(FileErrorText(FileErrorCode::DiskReadError));
    const std::optional<std::string> target =
        replaceableTarget(resolvePublicationPath(destination));
    if (!target) return call.variables.SetLastError(FileErrorText(FileErrorCode::AccessDenied));
    const FileLock lock(*target);
    if (!lock.held())
        return call.variables.SetLastError(FileErrorText(FileErrorCode::AccessDenied));
    const int error = writeFileAtomically(*target, bytes);
    call.variables.SetLastError(error == 0 ? std::string() : creationErrorMessage(error));
}

} // namespace tomelet
