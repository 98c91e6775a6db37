/*
 * Keeps the watched programs' records by number and a set of unwatched child pids, and a QTimer
 * runs check every WatchMilliseconds while either holds anything. check reaps ended unwatched
 * children, takes ended programs out of the records and finishes them, then stops the timer when
 * both are empty. watch writes the result variables at the start, finish clears them and posts the
 * exit action, and close ends a record on demand. After publicationEnding sets its flag, finish
 * writes nothing.
 */
#include "services/programs/RunningPrograms.h"

#include "engine/VariableStore.h"
#include "platform/CodePage.h"
#include "services/programs/ChildProcess.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace tomelet {
namespace {

constexpr int WatchMilliseconds = 500;
// Together with the 2 ms sleep in close, this waits at most about 500 ms for a killed child.
constexpr int KilledWaitAttempts = 250;

// Whether a process that is not the player's child still runs.
bool stillRuns(pid_t pid) {
    // Signal 0 only tests the process; EPERM means it exists but belongs to another user, and any
    // other failure counts as ended.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

RunningPrograms::RunningPrograms(VariableStore& variables) : variables_(variables) {
    // The timer is not started here: watch and reapLater start it once there is something to poll.
    timer_.setInterval(WatchMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] { check(); });
}

RunningPrograms::~RunningPrograms() {
    // The same as a closing publication: programs inside the page are killed, and unwatched
    // children stay in the reap set.
    publicationEnding();
}

bool RunningPrograms::isRecordNumber(std::string_view app) {
    // For example "12" is a record number, while "" and "12a" are not.
    return !app.empty() && std::all_of(app.begin(), app.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

int RunningPrograms::nextNumber() {
    // The counter is shared by all instances and never reset, so numbers are not reused.
    static int last = 0;
    return ++last;
}

void RunningPrograms::watch(WatchedProgram record) {
    if (!record.variable.empty()) {
        const std::string& name = record.variable;
        // The variable itself holds the record number, so a script can hand it back to find as
        // digits.
        variables_.SetVariable(name, std::to_string(record.number));
        variables_.SetVariable(name + ".WinHandle", std::to_string(record.window));
        variables_.SetVariable(name + ".ProcessHandle", std::to_string(record.pid));
        variables_.SetVariable(name + ".ProcessID", std::to_string(record.pid));
        variables_.SetVariable(name + ".ExitCode", "");
    }
    // A record with the same number replaces the one already there.
    records_[record.number] = std::move(record);
    ensureTimer();
}

void RunningPrograms::reapLater(pid_t pid) {
    unwatched_.insert(pid);
    ensureTimer();
}

void RunningPrograms::ensureTimer() {
    if (!timer_.isActive()) timer_.start();
}

const WatchedProgram* RunningPrograms::find(std::string_view app) const {
    // Digits look up the number only: a number without a record gives null and is never tried as a
    // name.
    if (isRecordNumber(app)) {
        const auto found = records_.find(std::atoi(std::string(app).c_str()));
        return found == records_.end() ? nullptr : &found->second;
    }
    // The folder is stripped as in programFileName, so "C:\Tools\calc.exe" matches programName
    // "CALC.EXE"; the lowest-numbered match wins.
    const std::size_t slash = app.find_last_of("\\/");
    const std::string_view fileName = slash == std::string_view::npos ? app : app.substr(slash + 1);
    for (const auto& [number, record] : records_)
        if (equalsIgnoreCase(record.programName, fileName)) return &record;
    return nullptr;
}

const WatchedProgram* RunningPrograms::hostedIn(std::string_view rectangle) const {
    for (const auto& [number, record] : records_)
        if (record.host && equalsIgnoreCase(record.rectangle, rectangle)) return &record;
    return nullptr;
}

void RunningPrograms::finish(const WatchedProgram& record, std::optional<int> exitCode) {
    // Once the publication is ending, neither variables nor actions follow.
    if (publicationEnding_) return;
    if (!record.variable.empty()) {
        const std::string& name = record.variable;
        // An empty exit code means it is not known: not a child, or not reaped in time.
        variables_.SetVariable(name + ".ExitCode", exitCode ? std::to_string(*exitCode) : "");
        for (const char* part : {"", ".WinHandle", ".ProcessHandle", ".ProcessID"})
            variables_.SetVariable(name + part, "");
    }
    if (!record.exitAction.empty() && postExitAction) postExitAction(record.exitAction);
}

void RunningPrograms::close(int number, bool terminate) {
    const auto found = records_.find(number);
    if (found == records_.end()) return;
    // The record is copied before it is erased because finish needs it after the map entry is
    // gone, and it leaves the list first so that scripts started by finish no longer find it.
    const WatchedProgram record = found->second;
    records_.erase(found);
    // A program inside the page is always ended, since its window lives in the rectangle.
    terminate = terminate || record.host;
    std::optional<int> exitCode;
    if (record.child) {
        // A child that has ended already keeps its own exit code and is not killed.
        exitCode = endedChildExitCode(record.pid);
        if (!exitCode && terminate) {
            ::kill(record.pid, SIGKILL);
            // A killed process is gone at once, unless the system holds it in a call; its
            // exit code is then the signal's.
            for (int attempt = 0; attempt < KilledWaitAttempts && !exitCode; ++attempt) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                exitCode = endedChildExitCode(record.pid);
            }
            // A child still not reaped after the wait goes to the reap set, and its exit code
            // stays unknown.
            if (!exitCode) reapLater(record.pid);
        }
    } else if (terminate) {
        ::kill(record.pid, SIGKILL);
    }
    finish(record, exitCode);
}

void RunningPrograms::publicationEnding() {
    publicationEnding_ = true;
    // The programs keep running; their ends are of no interest any more, but children are
    // still reaped while the player lives.
    for (const auto& [number, record] : records_) {
        // Hosted programs are killed because their windows live in the page that is closing.
        if (record.host) ::kill(record.pid, SIGKILL);
        if (record.child) unwatched_.insert(record.pid);
    }
    records_.clear();
}

void RunningPrograms::check() {
    // A pid leaves the set once endedChildExitCode reports its exit; erase returns the next
    // position.
    for (auto pid = unwatched_.begin(); pid != unwatched_.end();)
        pid = endedChildExitCode(*pid) ? unwatched_.erase(pid) : std::next(pid);
    std::vector<std::pair<WatchedProgram, std::optional<int>>> ended;
    for (auto record = records_.begin(); record != records_.end();) {
        std::optional<int> exitCode;
        // A child is over when reaping yields an exit code; another process is over when stillRuns
        // says so.
        const bool over = record->second.child
                              ? (exitCode = endedChildExitCode(record->second.pid)).has_value()
                              : !stillRuns(record->second.pid);
        if (!over) {
            ++record;
            continue;
        }
        ended.emplace_back(record->second, exitCode);
        record = records_.erase(record);
    }
    // After the list is settled: an exit action is only posted, but a variable change can
    // start scripts that look the program up.
    for (const auto& [record, exitCode] : ended)
        finish(record, exitCode);
    // watch or reapLater start the timer again.
    if (records_.empty() && unwatched_.empty()) timer_.stop();
}

} // namespace tomelet
