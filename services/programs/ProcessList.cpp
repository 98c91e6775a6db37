/*
 * Reads running processes from /proc, where each all-digit folder is one process. Its comm file
 * gives the started name, its exe link the executable's file name, and its stat line the state and
 * the parent. readProcessList builds the entries that findProcess matches against. processFamily
 * collects descendants from a snapshot of parent links. usesXClientLibrary scans mapped files.
 * Nothing is cached.
 */
#include "services/programs/ProcessList.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace tomelet {
namespace {

std::string linkedFileName(const std::string& link) {
    char target[4096];
    // readlink writes no terminator, so the returned length bounds the string. An unreadable link
    // gives an empty name.
    const ssize_t length = ::readlink(link.c_str(), target, sizeof(target) - 1);
    if (length <= 0) return {};
    std::string path(target, std::size_t(length));
    // A program replaced on disk while it runs.
    if (const std::size_t deleted = path.rfind(" (deleted)");
        deleted != std::string::npos && deleted + 10 == path.size())
        path.erase(deleted);
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
    return path.substr(path.find_last_of('/') + 1);
}

std::string ownName(const std::string& folder) {
    std::ifstream file(folder + "/comm");
    std::string name;
    std::getline(file, name);
    return name;
}

// An ended process its parent has not reaped yet is no longer running.
bool isZombie(const std::string& folder) {
    std::ifstream file(folder + "/stat");
    std::string stat;
    std::getline(file, stat);
    // The name in parentheses may itself hold spaces or ')', so the last ')' is used. The state
    // letter sits two characters after it: "12 (a b) Z 1" gives 'Z'.
    const std::size_t end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'Z';
}

// The parent's id from the process's status line; 0 when it cannot be read.
pid_t parentOf(const std::string& folder) {
    std::ifstream file(folder + "/stat");
    std::string stat;
    std::getline(file, stat);
    const std::size_t end = stat.rfind(')');
    // In ") S 1", the parent id starts four characters past the ')', after a one-letter state;
    // atol stops at the next blank.
    if (end == std::string::npos || end + 4 >= stat.size()) return 0;
    return pid_t(std::atol(stat.c_str() + end + 4));
}

bool isProcessFolder(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

} // namespace

std::vector<TTomeletProcessEntry> readProcessList() {
    std::vector<TTomeletProcessEntry> entries;
    const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc) return entries;
    while (const dirent* entry = ::readdir(proc.get())) {
        const std::string_view name = entry->d_name;
        if (!isProcessFolder(name)) continue;
        const std::string folder = "/proc/" + std::string(name);
        if (isZombie(folder)) continue;
        std::string startedName = ownName(folder);
        std::string fileName = linkedFileName(folder + "/exe");
        // A process with neither name could never match in findProcess.
        if (fileName.empty() && startedName.empty()) continue;
        entries.push_back(
            {std::move(fileName), std::move(startedName), pid_t(std::stol(std::string(name)))});
    }
    return entries;
}

std::vector<pid_t> processFamily(pid_t process) {
    std::vector<std::pair<pid_t, pid_t>> parents;
    if (const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir); proc) {
        while (const dirent* entry = ::readdir(proc.get())) {
            const std::string_view name = entry->d_name;
            if (!isProcessFolder(name)) continue;
            parents.emplace_back(pid_t(std::atol(entry->d_name)),
                                 parentOf("/proc/" + std::string(name)));
        }
    }
    // The family grows while it is scanned, so grandchildren are reached when their parent's turn
    // comes.
    std::vector<pid_t> family{process};
    for (std::size_t index = 0; index < family.size(); ++index)
        for (const auto& [child, parent] : parents)
            if (parent == family[index] && child != process) family.push_back(child);
    return family;
}

bool usesXClientLibrary(pid_t process) {
    std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libxcb.so") != std::string::npos) return true;
    return false;
}

std::optional<pid_t> findProcess(std::string_view fileName) {
    // The system keeps 15 bytes of the started name.
    constexpr std::size_t StartedNameLength = 15;
    for (const TTomeletProcessEntry& entry : readProcessList()) {
        if (equalsIgnoreCase(entry.fileName, fileName) ||
            equalsIgnoreCase(entry.startedName, fileName))
            return entry.id;
        // A started name of exactly 15 bytes may be truncated, so "applicationname" matches
        // "applicationname.exe".
        if (entry.startedName.size() == StartedNameLength && fileName.size() > StartedNameLength &&
            equalsIgnoreCase(entry.startedName, fileName.substr(0, StartedNameLength)))
            return entry.id;
    }
    return std::nullopt;
}

} // namespace tomelet
