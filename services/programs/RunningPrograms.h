#pragma once

#include "services/programs/ForeignWindows.h"
#include "services/programs/ProgramHost.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tomelet {

class VariableStore;

// A program the publication started and watches: its result variable and exit action wait
// for its end.
struct WatchedProgram {
    int number = 0;
    std::string programName; // the file name part of the program as written
    pid_t pid = -1;
    // False for a program that was running already ("RunOnce"): not a child of the player, so
    // its end is seen but its exit code is not.
    bool child = true;
    std::string variable; // the result variable's name, or empty
    std::string exitAction;
    // Its main window, where one was looked for and found.
    ForeignWindow window = 0;
    // For a program that runs inside a rectangle of the page: the rectangle's name and the
    // host its window lives in. Closing the record ends such a program.
    std::string rectangle;
    std::shared_ptr<ProgramHost> host;
};

// The running list: records by number, watched every 500 ms. When a program ends its record
// leaves the list, the exit variables are written and the exit action is posted; when the
// publication closes, the records close without either. Children that nobody watches are
// reaped as they end, so none lingers as a zombie.
class RunningPrograms final : public QObject {
public:
    explicit RunningPrograms(VariableStore& variables);
    ~RunningPrograms() override;

    // Where exit actions go: the publication window's queue.
    std::function<void(const std::string& script)> postExitAction;

    // Digits only: an application named by the number Run gave it, never a process name.
    static bool isRecordNumber(std::string_view app);
    // The next record number: 1, 2, 3 ... for the life of the process.
    static int nextNumber();

    // Joins the list and writes [V], [V.WinHandle], [V.ProcessHandle], [V.ProcessID].
    void watch(WatchedProgram record);
    // A started child nobody watches.
    void reapLater(pid_t pid);

    // By record number (digits), else by program file name without case.
    const WatchedProgram* find(std::string_view app) const;
    // The record of the program that runs inside the rectangle of that name (without case).
    const WatchedProgram* hostedIn(std::string_view rectangle) const;
    // Closes the record: its program is ended first when `terminate` or when it runs inside
    // the page; exit code -1 (ended by the player) unless the program had ended already.
    void close(int number, bool terminate);
    // Ends the wait for a program the player waited for: writes the exit variables and posts
    // the exit action, as the watch would have.
    void finish(const WatchedProgram& record, std::optional<int> exitCode);
    // The publication closes: every record closes without variables or actions, and the
    // programs that run inside its page end.
    void publicationEnding();

private:
    void check();
    void ensureTimer();

    VariableStore& variables_;
    std::map<int, WatchedProgram> records_;
    std::set<pid_t> unwatched_;
    QTimer timer_;
    bool publicationEnding_ = false;
};

} // namespace tomelet
