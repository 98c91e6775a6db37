#pragma once

#include "engine/InternedVariable.h"
#include "engine/SystemVariableSource.h"
#include "engine/TVarStringList.h"
#include "engine/VariableTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

class Package;

// What the debugger is told about a variable of the global or a local list.
// Cleared: every global went at once (no name, no value).
enum class VariableEvent { Created = 0, Deleted = 1, Changed = 2, Cleared = 3 };

// The elements of an array: the names that are a prefix followed by an integer.
struct ArrayRange {
    std::int32_t lowest = 2147483647;
    std::int32_t highest = -2147483647;
    int count = 0;
};

// Every variable of the player: the local list of the running script, the global list and
// the system variables, searched in that order. Used from the GUI thread only.
class VariableStore {
public:
    // Receives the upper-cased bracketed name ("[TOTAL]") and the new value, or no value when
    // only the fact of the change is known.
    using ChangeListener =
        std::function<void(std::string_view bracketName, std::optional<std::string_view> value)>;
    using DebuggerReporter =
        std::function<void(VariableEvent event, std::string_view name, std::string_view value,
                           bool local, char typeLetter)>;
    // Called with every non-empty text assigned to [LastError], before it is stored: the
    // interpreter shows the error dialog and tells the debugger from here.
    using LastErrorHandler = std::function<void(std::string_view text)>;

    VariableStore() = default;
    VariableStore(const VariableStore&) = delete;
    VariableStore& operator=(const VariableStore&) = delete;

    // The store the player runs with.
    static VariableStore& instance();

    // `source` must outlive its use; null until the system variables are bound.
    void setSystemVariables(SystemVariableSource* source) {
        systemVariables_ = source;
        notSystem_ = {};
    }
    void setLastErrorHandler(LastErrorHandler handler) { lastErrorHandler_ = std::move(handler); }
    void setDebuggerReporter(DebuggerReporter reporter) { debuggerReporter_ = std::move(reporter); }
    // Returns the number that unsubscribe takes.
    int subscribe(ChangeListener listener);
    void unsubscribe(int subscription);
    // `name` is a bare or bracketed name; subscribers receive it upper-cased in brackets.
    void notifyVariableChanged(std::string_view name, std::optional<std::string_view> value);

    // Replaces the [Name] references of `text` by their values (see expandVariableReferences);
    // the clock is read at most once per call, so all clock variables of one text agree.
    std::string ExpandVariables(std::string_view text, bool numeric = false,
                                bool nameOnly = false) const;
    // The same into `expanded`, whose room is reused; `text` must not lie in it.
    void expandVariablesInto(std::string_view text, std::string& expanded, bool numeric = false,
                             bool nameOnly = false) const;
    // expandVariablesInto for a text hasOnlyFlatReferences() accepted, without checking it
    // again: a script line's arguments are checked once.
    void expandFlatText(std::string_view text, std::string& expanded, bool numeric,
                        bool nameOnly) const;
    // The value of the variable `name` (no brackets), "#NN" the character NN, else empty.
    std::string LookupVariable(std::string_view name) const;
    // A variable found by name once, for a command that reads its type and then assigns to
    // it (SetVar). No line when neither list holds it: it may be a system variable or new.
    struct Slot {
        std::string name;
        VarLine* line = nullptr;
        bool local = false;

        VariableType type() const {
            return line && line->info ? line->info->type : VariableType::Undefined;
        }
    };
    Slot findSlot(std::string_view reference);
    // Assigns as SetVariable does, through a slot found since the last change to the store.
    void assignSlot(const Slot& slot, std::string_view value);
    // The line of the local or global list that `variable` names now, or null; found by name
    // only when a list gained or lost a line since the last time. Inline: compiled lines ask
    // for each variable they read or assign.
    VarLine* lineOf(const InternedVariable& variable) {
        const std::uint64_t localsEpoch = locals_ ? locals_->epoch() : 0;
        if (variable.localsEpoch == localsEpoch && variable.globalsEpoch == globals_.epoch())
            return variable.line;
        return lookUpInterned(variable, localsEpoch);
    }
    // Assigns `value` to `line`, just found through lineOf, as SetVariable would assign it
    // there (the name is not LastError's). The value must not lie in the store.
    void assignToLine(VarLine& line, bool local, std::string_view value);
    // The same for the plain writing of `number`, which an untyped line keeps as the number
    // until its text is asked for. Inline: a loop's counters come here on every pass, mostly
    // with no one to tell.
    void assignNumberToLine(VarLine& line, bool local, std::int64_t number) {
        // A local keeps its info while of the type Undefined, which takes numbers as they are.
        if ((line.info && line.info->type != VariableType::Undefined) || !notifiedValues_.empty() ||
            debuggerReporter_ || !subscriptions_.empty()) {
            assignNumberAndTell(line, local, number);
            return;
        }
        if (!line.holdsWriting(number)) line.setNumber(number);
    }
    // SetLastError with the empty text. False when that was certain to change nothing and
    // tell no one, and so was not done.
    bool clearLastError();
    // Assigns to the variable a reference ("[Name]", "Name", "[Arr[i]]") names. The value
    // must not refer into the store.
    void SetVariable(std::string_view reference, std::string_view value);
    // The same, taking over the value's storage instead of copying it, so that a large text
    // read from a file is held once. A typed variable converts it as always.
    void moveIntoVariable(std::string_view reference, std::string&& value);
    // DefineVar's work: gives a variable a type and format, creating it when needed. True when
    // something changed.
    bool DefineVariable(std::string_view reference, std::string_view typeName,
                        std::string_view format, bool local);
    // The same with the type already read from its name.
    bool DefineVariable(std::string_view reference, VariableType type, std::string_view format,
                        bool local);
    // The same for a plain name (no brackets), as a compiled line holds it: no reference to
    // read, no copy of the name.
    bool defineNamed(std::string_view name, VariableType type, std::string_view format, bool local);
    // Undefined for a variable that does not exist or has no type.
    VariableType GetVariableType(std::string_view reference) const;
    // Over the names of the local and global lists: `prefix` (a bare name) followed by an
    // integer. Lowest and highest keep their starting values when nothing matches.
    ArrayRange FindArrayRange(std::string_view prefix) const;
    // Assigns the empty text to each existing element prefix + k, k from `first` to `last`
    // in increasing order: the cost follows the elements that exist, not the range.
    void clearArrayElements(std::string_view prefix, std::int32_t first, std::int32_t last);
    // With a list ("a,b|[c]") assigns the empty text to each variable named; without, to every
    // global variable (locals are left alone).
    void ClearVariables(std::string_view list);
    void SetLastError(std::string_view text);
    // How often a command of a run from a web page tried to read or change a variable kept
    // from such runs (isKeptFromWebPages); the read gave nothing and the change was not made.
    // The run compares the count before and after a command to refuse it.
    std::uint64_t keptAccesses() const { return keptAccesses_; }
    // The SaveVariables command: every global variable to `file` (a publication path).
    // Success clears [LastError]; failure sets it to the failure's message.
    void SaveVariables(std::string_view file);
    // The LoadVariables command: assigns every pair of the file (the package entry of that
    // name when `package` has one) with SetVariable, so typed variables convert what they load;
    // [LastError] is cleared once the whole file has loaded.
    void LoadVariables(std::string_view file, const Package* package);

    const TVarStringList& globals() const { return globals_; }
    // Null while the running script has no local variable.
    const TVarStringList* locals() const { return locals_.get(); }
    // Empties the global list and the current local list (the publication window does this
    // when it is created and destroyed).
    void clearLists();

private:
    friend class LocalVariableScope;

    // The text an assignment stores: a view, or a string whose storage the store may take.
    struct AssignedText {
        std::string_view text;
        std::string* owned = nullptr;

        // Into a variable's value; reuses the value's room when nothing can be taken.
        void storeInto(std::string& target) const;
        std::string taken() const;
    };

    // A value the listeners are told of. A short one is copied first; a long one is seen where
    // the store keeps it, and taken over here when the store changes or drops it before
    // every listener is done with it.
    struct NotifiedValue {
        std::optional<std::string_view> text;
        std::string kept;
    };

    struct Subscription {
        int number;
        // Shared, so that a listener that subscribes another one is not moved while it runs.
        std::shared_ptr<ChangeListener> listener;
    };

    // Expands `text` into `expanded` when none of its references holds another and every
    // bracket pairs up; false, with nothing read, otherwise.
    bool expandFlatReferences(std::string_view text, bool numeric, bool nameOnly,
                              std::string& expanded, std::optional<ExpansionTime>& now) const;
    // The expansion itself, for a text known to pass that check.
    void expandCheckedReferences(std::string_view text, bool numeric, bool nameOnly,
                                 std::string& expanded, std::optional<ExpansionTime>& now) const;
    void appendValue(std::string_view name, std::string& target,
                     std::optional<ExpansionTime>& now) const;
    // True, counting the attempt, when a command of a run from a web page reaches a variable
    // kept from it.
    bool keptFromRun(std::string_view name) const;
    const VarLine* findVariable(std::string_view name, bool& local) const;
    VarLine* lookUpInterned(const InternedVariable& variable, std::uint64_t localsEpoch);
    // Whether the system variables hold `name`.
    bool isSystemVariable(std::string_view name);
    void assignNumberAndTell(VarLine& line, bool local, std::int64_t number);
    Slot slotOfName(std::string name);
    void assignByName(const std::string& name, std::string_view value);
    void assignText(const Slot& slot, AssignedText value);
    void storeInSlot(const Slot& slot, AssignedText value);
    void assignInList(TVarStringList& list, VarLine& line, AssignedText value, bool local);
    // Tells the listeners of a value that lies in the store or in the caller's own string.
    void notifyListeners(std::string_view name, std::optional<std::string_view> value);
    // Before a variable's value changes or goes: a notification that shows it takes it over.
    void keepNotified(std::string& value);
    void keepNotified(TVarStringList& list);
    void report(VariableEvent event, std::string_view name, std::string_view value, bool local,
                const TGenericVarInfo* info) const;
    std::string nameOfReference(std::string_view reference) const;

    std::unique_ptr<TVarStringList> takeLocals();
    void restoreLocals(std::unique_ptr<TVarStringList> saved);
    // Inline: every run starts and ends with it, mostly with no debugger to tell.
    void reportLocals(VariableEvent event) const {
        if (debuggerReporter_ && locals_) reportEachLocal(event);
    }
    void reportEachLocal(VariableEvent event) const;

    std::unique_ptr<TVarStringList> locals_;
    // The emptied list of a run that has ended, which the next run to make a local takes: a
    // subroutine with a local variable then costs no new list per call.
    std::unique_ptr<TVarStringList> spareLocals_;
    TVarStringList globals_;
    SystemVariableSource* systemVariables_ = nullptr;
    // The system variables last found not to hold LastError.
    const SystemVariableSource* lastErrorNotSystem_ = nullptr;
    // The name, as written, that the system variables were last found not to hold, with the
    // code page its case was compared in: a subroutine defines the same local on every call.
    struct NotSystem {
        const SystemVariableSource* source = nullptr;
        const CodePage* codePage = nullptr;
        std::string name;
    };
    NotSystem notSystem_;
    InternedVariable lastError_{"LastError"};
    LastErrorHandler lastErrorHandler_;
    DebuggerReporter debuggerReporter_;
    std::vector<Subscription> subscriptions_;
    int nextSubscription_ = 1;
    int notifying_ = 0;
    mutable std::uint64_t keptAccesses_ = 0;
    // The notifications under way, the innermost last.
    std::vector<NotifiedValue*> notifiedValues_;
};

} // namespace tomelet
