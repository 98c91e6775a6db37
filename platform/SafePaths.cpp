/*
 * Walks a path one name at a time, so each link can be judged by its owner and the folder holding
 * it before it is followed. A link's target goes onto the front of the name queue, so its parts
 * are visited before the rest of the path.
 */
#include "platform/SafePaths.h"

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <unistd.h>
#include <vector>

namespace tomelet {
namespace {

// As many links as the kernel follows in one path.
constexpr int MostLinks = 40;

bool everyoneMayWrite(const struct stat& folder) {
    // Needs both the sticky bit and write access for others: mode 01777 counts, but 0777 does not.
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

void appendParts(std::deque<std::string>& parts, const std::string& path, bool atFront) {
    std::vector<std::string> split;
    // Empty parts from repeated or trailing slashes are dropped, so "a//b/" gives "a" and "b".
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) split.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (atFront)
        parts.insert(parts.begin(), split.begin(), split.end());
    else
        parts.insert(parts.end(), split.begin(), split.end());
}

std::string joined(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string parentOf(const std::string& folder) {
    const std::size_t slash = folder.rfind('/');
    // "/a/b" gives "/a" and "/a" gives "/", so ".." at the root stays at the root.
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

std::string readLink(const std::string& path) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) return {};
        // A result that fills the buffer may be cut short, so the buffer doubles and the read
        // repeats.
        if (std::size_t(length) < target.size()) {
            target.resize(std::size_t(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

} // namespace

int resolveForWriting(const std::string& nativePath, std::string& resolved) {
    if (nativePath.empty()) return ENOENT;
    std::deque<std::string> parts;
    std::string folder = "/";
    if (nativePath.front() != '/') {
        char* working = ::getcwd(nullptr, 0);
        if (working == nullptr) return errno;
        appendParts(parts, working, false);
        ::free(working);
    }
    appendParts(parts, nativePath, false);
    int links = 0;
    while (!parts.empty()) {
        const std::string name = parts.front();
        parts.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            folder = parentOf(folder);
            continue;
        }
        const std::string path = joined(folder, name);
        struct stat status {};
        // From the first missing name on, the rest is kept as written, without resolving any
        // further links or dots.
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) return errno;
            resolved = path;
            for (const std::string& rest : parts) {
                resolved += '/';
                resolved += rest;
            }
            return 0;
        }
        struct stat folderStatus {};
        if (::lstat(folder.c_str(), &folderStatus) != 0) return errno;
        const bool shared = everyoneMayWrite(folderStatus);
        if (S_ISLNK(status.st_mode)) {
            // In a shared folder, only links owned by the user or by the folder's owner are
            // followed.
            if (shared && status.st_uid != ::geteuid() && status.st_uid != folderStatus.st_uid)
                return EACCES;
            if (++links > MostLinks) return ELOOP;
            const std::string target = readLink(path);
            if (target.empty()) return errno != 0 ? errno : ENOENT;
            // An absolute target restarts at the root; a relative one continues from the folder
            // that held the link.
            if (target.front() == '/') folder.resize(1); // the root: "/" and nothing more
            appendParts(parts, target, true);
            continue;
        }
        // Only the last name is checked this way; a plain file with two names may be a hard link
        // planted in the shared folder.
        if (parts.empty() && shared && !S_ISDIR(status.st_mode) &&
            (status.st_uid != ::geteuid() || status.st_nlink > 1))
            return EACCES;
        folder = path;
    }
    resolved = folder;
    return 0;
}

bool changeableByOthers(const struct stat& status) {
    // Root's files count as unchangeable by others unless the group or other write bits are set.
    if (status.st_uid != ::geteuid() && status.st_uid != 0) return true;
    return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool isOwnPrivateFile(const std::string& nativePath) {
    struct stat status {};
    return ::lstat(nativePath.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_uid == ::geteuid() && !changeableByOthers(status);
}

} // namespace tomelet
