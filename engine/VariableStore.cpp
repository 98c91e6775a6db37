/*
 * Keeps the script's variables in a global list and, while a subroutine runs, a list of locals
 * that is searched first. A name with no line falls through to the bound system variables. An
 * assignment resolves a reference to a Slot (findSlot, slotOfName), then passes through
 * assignText, which routes a non-empty [LastError] through its handler, and then storeInSlot,
 * which writes an existing line, writes a system variable, or creates a global. assignInList
 * converts values for typed lines and deletes an untyped line that is given empty text. Before a
 * line's text is replaced it is handed to keepNotified, and each change is reported to the
 * debugger reporter and to listeners.
 */
#include "engine/VariableStore.h"

#include "engine/BrowserOrigin.h"
#include "engine/LenientNumber.h"
#include "engine/VariableExpansion.h"
#include "engine/VariablesFile.h"
#include "engine/WebPageVariables.h"
#include "messages/Messages.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstring>

namespace tomelet {

namespace {

constexpr std::string_view LastErrorName = "LastError";

// The name must be longer than the prefix and begin with it (without case); the remainder goes to
// readInteger, so "Item12" with prefix "item" hands over "12".
std::optional<std::int32_t> arrayIndex(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size()) return std::nullopt;
    if (!equalsIgnoreCase(name.substr(0, prefix.size()), prefix)) return std::nullopt;
    return readInteger(name.substr(prefix.size()));
}

// Whether two texts are equal, for the short values loops assign on every pass: a count
// differs from its last value in its last digit, which is looked at first, and a short text
// is compared in place rather than through a library call.
bool sameText(std::string_view assigned, std::string_view held) {
    const std::size_t size = assigned.size();
    if (size != held.size()) return false;
    if (size == 0) return true;
    // The last character is checked first, because that is where a counter's values differ.
    if (assigned[size - 1] != held[size - 1]) return false;
    if (size > 16) return assigned == held;
    // Stops before the last index, which was already compared.
    for (std::size_t index = 0; index + 1 < size; ++index)
        if (assigned[index] != held[index]) return false;
    return true;
}

} // namespace

// Created on the first call and shared by every later one.
VariableStore& VariableStore::instance() {
    static VariableStore store;
    return store;
}

// Locals take precedence; `local` becomes true only for a line found among them.
const VarLine* VariableStore::findVariable(std::string_view name, bool& local) const {
    if (locals_) {
        if (const VarLine* line = locals_->find(name)) {
            local = true;
            return line;
        }
    }
    local = false;
    return globals_.find(name);
}

// The interned variable caches a line and two epochs across calls. When `globalKnown` holds and no
// local is found, `variable.line` keeps the global line, or the null, that it already had. The
// recorded epochs let the next lookup tell whether that cache is still valid.
VarLine* VariableStore::lookUpInterned(const InternedVariable& variable,
                                       std::uint64_t localsEpoch) {
    // A name last found among the globals, or nowhere, while the globals have not changed
    // since: only a local of that name can have come in front of it (a subroutine's locals
    // change on every call).
    const bool globalKnown = !variable.local && variable.globalsEpoch == globals_.epoch();
    VarLine* const local = locals_ ? locals_->find(variable.name) : nullptr;
    if (local)
        variable.line = local;
    else if (!globalKnown)
        variable.line = globals_.find(variable.name);
    variable.local = local != nullptr;
    variable.localsEpoch = localsEpoch;
    variable.globalsEpoch = globals_.epoch();
    return variable.line;
}

void VariableStore::assignToLine(VarLine& line, bool local, std::string_view value) {
    // Empty values, which may delete the line, and typed lines take the general path.
    if (value.empty() || (line.info && line.info->type != VariableType::Undefined)) {
        assignInList(local ? *locals_ : globals_, line, {value}, local);
        return;
    }
    // What assignInList does for a value that an untyped line, or one of the type Undefined,
    // stores as it is, without its general cases.
    if (sameText(value, line.value())) return;
    // text() drops any number the line held.
    std::string& text = line.text();
    if (!notifiedValues_.empty()) keepNotified(text);
    // The value never lies in the line's own text: a plain copy into the room it has spares
    // the general assignment's checks for that.
    if (value.size() <= text.capacity()) {
        // Stays within the existing capacity, so no reallocation takes place.
        text.resize(value.size());
        std::memcpy(text.data(), value.data(), value.size());
    } else {
        text.assign(value);
    }
    // The debugger reporter and listeners are called only when present.
    if (debuggerReporter_) report(VariableEvent::Changed, line.name, text, local, line.info.get());
    if (!subscriptions_.empty()) notifyListeners(line.name, text);
}

// A typed line receives the decimal text, which assignToLine converts like any other value.
void VariableStore::assignNumberAndTell(VarLine& line, bool local, std::int64_t number) {
    if (line.info && line.info->type != VariableType::Undefined) {
        assignToLine(line, local, std::to_string(number));
        return;
    }
    // With text "41" and number 41, the writings match, the line keeps 41 as its number, and
    // nothing is reported.
    if (line.holdsWriting(number)) return;
    // A listener still reading the old text takes it over; the new one is written when asked.
    if (!notifiedValues_.empty()) keepNotified(line.text());
    // The text is written lazily; the value() calls below write it only when someone is told.
    line.setNumber(number);
    if (debuggerReporter_)
        report(VariableEvent::Changed, line.name, line.value(), local, line.info.get());
    if (!subscriptions_.empty()) notifyListeners(line.name, line.value());
}

// Returns false without touching anything when no one could observe [LastError]: no line, no
// subscriptions, no browser-originated command, and no system variable of that name.
// lastErrorNotSystem_ remembers the source that answered None, so it is asked only once; a newly
// bound source is asked again.
bool VariableStore::clearLastError() {
    if (!lineOf(lastError_) && subscriptions_.empty() && !browserOriginatedCommandRunning()) {
        if (!systemVariables_ || lastErrorNotSystem_ == systemVariables_) return false;
        if (systemVariables_->access(LastErrorName) == SystemVariableSource::Access::None) {
            lastErrorNotSystem_ = systemVariables_;
            return false;
        }
    }
    SetLastError({});
    return true;
}

// Only a negative answer is cached, tied to the source and the code page in force; a positive
// answer is asked for again each time.
bool VariableStore::isSystemVariable(std::string_view name) {
    if (!systemVariables_) return false;
    const CodePage* codePage = &CodePage::current();
    if (notSystem_.source == systemVariables_ && notSystem_.codePage == codePage &&
        notSystem_.name == name)
        return false;
    if (systemVariables_->access(name) != SystemVariableSource::Access::None) return true;
    notSystem_.source = systemVariables_;
    notSystem_.codePage = codePage;
    notSystem_.name.assign(name);
    return false;
}

// Returns true, counting the access, for a name kept from web pages while a browser-originated
// command runs; callers then ignore the name.
bool VariableStore::keptFromRun(std::string_view name) const {
    if (!browserOriginatedCommandRunning() || !isKeptFromWebPages(name)) return false;
    ++keptAccesses_;
    return true;
}

// "[Total]" yields "Total" without expansion. "[Item[Index]]" is expanded with nameOnly, so the
// outer reference gives its name with Index replaced by its value: "Item3" when Index is 3.
std::string VariableStore::nameOfReference(std::string_view reference) const {
    // A reference without inner references names itself; only the others need expanding.
    std::string_view plain = reference;
    if (plain.starts_with('[')) plain.remove_prefix(1);
    if (plain.ends_with(']')) plain.remove_suffix(1);
    const auto isBracket = [](char character) { return character == '[' || character == ']'; };
    if (!plain.empty() && std::none_of(plain.begin(), plain.end(), isBracket))
        return std::string(plain);
    return ExpandVariables(BracketName(reference), false, true);
}

VariableStore::Slot VariableStore::findSlot(std::string_view reference) {
    return slotOfName(nameOfReference(reference));
}

// An empty name yields a slot with no line. `local` is true only when the line came from the
// locals.
VariableStore::Slot VariableStore::slotOfName(std::string name) {
    Slot slot;
    slot.name = std::move(name);
    if (slot.name.empty()) return slot;
    if (locals_) slot.line = locals_->find(slot.name);
    slot.local = slot.line != nullptr;
    if (!slot.line) slot.line = globals_.find(slot.name);
    return slot;
}

// Moves out of `owned` when it is set, leaving that string emptied, so the value is used once.
void VariableStore::AssignedText::storeInto(std::string& target) const {
    if (owned)
        target = std::move(*owned);
    else
        target = text;
}

std::string VariableStore::AssignedText::taken() const {
    return owned ? std::move(*owned) : std::string(text);
}

void VariableStore::SetVariable(std::string_view reference, std::string_view value) {
    assignSlot(findSlot(reference), value);
}

// The address lets a stored line take the string's buffer instead of copying it.
void VariableStore::moveIntoVariable(std::string_view reference, std::string&& value) {
    assignText(findSlot(reference), {value, &value});
}

void VariableStore::SetLastError(std::string_view text) {
    assignSlot(slotOfName(std::string(LastErrorName)), text);
}

void VariableStore::assignByName(const std::string& name, std::string_view value) {
    assignSlot(slotOfName(name), value);
}

void VariableStore::assignSlot(const Slot& slot, std::string_view value) {
    assignText(slot, {value});
}

void VariableStore::assignText(const Slot& slot, AssignedText value) {
    // Empty names and names kept from the run are ignored.
    if (slot.name.empty() || keptFromRun(slot.name)) return;
    // The length rules out most names without a call.
    if (!value.text.empty() && lastErrorHandler_ && slot.name.size() == LastErrorName.size() &&
        equalsIgnoreCase(slot.name, LastErrorName)) {
        // The handler shows a dialog, during which other scripts may run and change anything:
        // the variable is looked up again after it.
        std::string text = value.taken();
        lastErrorHandler_(text);
        // The name is looked up again because the handler may have changed the lists.
        storeInSlot(slotOfName(slot.name), {text, &text});
        return;
    }
    storeInSlot(slot, value);
}

// Tried in order: an existing line; then a system variable, which is either refused as read-only
// or written; then, for empty text, only a notification, since there is nothing to delete; else a
// new global.
void VariableStore::storeInSlot(const Slot& slot, AssignedText value) {
    if (slot.line) {
        assignInList(slot.local ? *locals_ : globals_, *slot.line, value, slot.local);
        return;
    }
    const std::string& name = slot.name;
    if (systemVariables_) {
        const auto access = systemVariables_->access(name);
        if (access == SystemVariableSource::Access::ReadOnly) {
            SetLastError(GetMessageText(MessageId::ReadOnlyGlobalVariable) + " [" + name + "].");
            return;
        }
        if (access == SystemVariableSource::Access::Writable) {
            const std::string text = value.taken();
            systemVariables_->write(name, text);
            notifyListeners(name, text);
            return;
        }
    }
    if (value.text.empty()) {
        notifyListeners(name, std::string_view());
        return;
    }
    // The line is added empty, then filled through storeInto, so an owned string is moved in.
    VarLine& line = globals_.add(name, {});
    value.storeInto(line.text());
    report(VariableEvent::Created, name, line.value(), false, nullptr);
    notifyListeners(name, line.value());
}

void VariableStore::assignInList(TVarStringList& list, VarLine& line, AssignedText value,
                                 bool local) {
    // The name is copied because remove destroys the line.
    if (value.text.empty() && !line.info) {
        const std::string name = line.name;
        keepNotified(line.text());
        list.remove(name);
        report(VariableEvent::Deleted, name, {}, local, nullptr);
        notifyListeners(name, std::string_view());
        return;
    }
    if (line.info) {
        // A refused conversion sets [LastError] and leaves the line as it was; an unchanged
        // converted value reports nothing.
        TypedValue converted = convertValueToType(value.text, line.info->type, line.info->format);
        if (!converted.value) {
            SetLastError(converted.error);
            return;
        }
        if (*converted.value == line.value()) return;
        keepNotified(line.text());
        line.text() = std::move(*converted.value);
    } else {
        // Counters change in their last digit: that tells most new values apart at once.
        const std::string_view text = value.text;
        const std::string& held = line.value();
        // Compares size and last character before the full comparison.
        if (text.size() == held.size() && (text.empty() || text.back() == held.back()) &&
            text == held)
            return;
        keepNotified(line.text());
        value.storeInto(line.text());
    }
    report(VariableEvent::Changed, line.name, line.value(), local, line.info.get());
    notifyListeners(line.name, line.value());
}

void VariableStore::report(VariableEvent event, std::string_view name, std::string_view value,
                           bool local, const TGenericVarInfo* info) const {
    if (!debuggerReporter_) return;
    debuggerReporter_(event, name, value, local,
                      variableTypeLetter(info ? info->type : VariableType::Undefined));
}

bool VariableStore::DefineVariable(std::string_view reference, std::string_view typeName,
                                   std::string_view format, bool local) {
    const auto type = variableTypeFromName(typeName);
    if (!type) {
        SetLastError(GetMessageText(MessageId::InvalidVariableType, typeName));
        return false;
    }
    return DefineVariable(reference, *type, format, local);
}

bool VariableStore::DefineVariable(std::string_view reference, VariableType type,
                                   std::string_view format, bool local) {
    return defineNamed(nameOfReference(reference), type, format, local);
}

bool VariableStore::defineNamed(std::string_view name, VariableType type, std::string_view format,
                                bool local) {
    if (name.empty() || keptFromRun(name)) return false;
    // [LastError] stays untyped: a type that refused an error text would report the refusal
    // through [LastError] again, without end.
    if (name.size() == LastErrorName.size() && equalsIgnoreCase(name, LastErrorName)) {
        SetLastError(GetMessageText(MessageId::CannotChangeGlobalVariableType,
                                    "[" + std::string(name) + "]"));
        return false;
    }
    // The locals list is made on the first local definition, reusing the list that restoreLocals
    // set aside when there is one.
    if (local && !locals_)
        locals_ = spareLocals_ ? std::move(spareLocals_) : std::make_unique<TVarStringList>();
    TVarStringList& list = local ? *locals_ : globals_;
    // A subroutine's list of locals starts empty on every call: nothing to look through.
    if (VarLine* line = list.empty() ? nullptr : list.find(name)) {
        const VariableType oldType = line->info ? line->info->type : VariableType::Undefined;
        const std::string oldFormat = line->info ? line->info->format : std::string();
        // The same type and format leave the line unchanged and return false.
        if (oldType == type && oldFormat == format) return false;
        std::string converted =
            convertValueOnTypeChange(line->value(), oldType, oldFormat, type, format);
        keepNotified(line->text());
        line->text() = std::move(converted);
        // Locals keep their info even untyped, so that the empty text does not delete them.
        if (type == VariableType::Undefined && !local) {
            line->info.reset();
        } else {
            line->info = list.makeInfo(type, format);
        }
        report(VariableEvent::Changed, line->name, line->value(), local, line->info.get());
        notifyListeners(name, line->value());
        return true;
    }
    // A new name that is a system variable cannot be defined.
    if (isSystemVariable(name)) {
        SetLastError(GetMessageText(MessageId::CannotChangeGlobalVariableType,
                                    "[" + std::string(name) + "]"));
        return false;
    }
    // An Undefined global with no line has nothing to create.
    if (!local && type == VariableType::Undefined) return false;
    // The list was searched above: the line is added without a second search.
    const std::string value = defaultVariableValue(type, format);
    VarLine& line = list.append(name, value, list.makeInfo(type, format));
    report(VariableEvent::Created, line.name, line.value(), local, line.info.get());
    if (!subscriptions_.empty()) notifyListeners(name, value);
    return true;
}

VariableType VariableStore::GetVariableType(std::string_view reference) const {
    bool local = false;
    const VarLine* line = findVariable(nameOfReference(reference), local);
    return line && line->info ? line->info->type : VariableType::Undefined;
}

ArrayRange VariableStore::FindArrayRange(std::string_view prefix) const {
    ArrayRange range;
    const auto count = [&](const TVarStringList& list) {
        for (const VarLine& line : list) {
            const auto index = arrayIndex(line.name, prefix);
            if (!index) continue;
            range.lowest = std::min(range.lowest, *index);
            range.highest = std::max(range.highest, *index);
            ++range.count;
        }
    };
    if (locals_) count(*locals_);
    count(globals_);
    return range;
}

void VariableStore::clearArrayElements(std::string_view prefix, std::int32_t first,
                                       std::int32_t last) {
    std::vector<std::int32_t> indexes;
    const auto collect = [&](const TVarStringList& list) {
        for (const VarLine& line : list) {
            const auto index = arrayIndex(line.name, prefix);
            if (index && *index >= first && *index <= last) indexes.push_back(*index);
        }
    };
    if (locals_) collect(*locals_);
    collect(globals_);
    // Sorting and removing duplicates assigns each element once, even when both lists hold it;
    // assignByName reaches the local first.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // Only prefix + the decimal index is an element name, as when every index is assigned.
    const std::string base(prefix);
    for (const std::int32_t index : indexes)
        assignByName(base + std::to_string(index), {});
}

void VariableStore::ClearVariables(std::string_view list) {
    if (list.empty()) {
        // Names are copied first because emptying an untyped line removes it from the list being
        // walked.
        std::vector<std::string> names;
        names.reserve(globals_.size());
        for (const VarLine& line : globals_)
            names.push_back(line.name);
        // Only the global list: a local of the same name stays as it is.
        for (const std::string& name : names) {
            if (keptFromRun(name)) continue;
            // An untyped global is deleted; a typed one receives its type's conversion of empty
            // text.
            if (VarLine* line = globals_.find(name)) assignInList(globals_, *line, {}, false);
        }
        return;
    }
    std::string items(list);
    // Commas and bars both separate names: "a,b|c" clears a, b and c, each taken as a reference by
    // SetVariable.
    std::replace(items.begin(), items.end(), ',', '|');
    std::size_t start = 0;
    // `<=` also takes the item after the last separator.
    while (start <= items.size()) {
        const std::size_t end = std::min(items.find('|', start), items.size());
        SetVariable(std::string_view(items).substr(start, end - start), {});
        start = end + 1;
    }
}

void VariableStore::clearLists() {
    // Lines are handed to keepNotified before clear() empties them; a single Cleared event covers
    // the globals.
    keepNotified(globals_);
    globals_.clear();
    report(VariableEvent::Cleared, {}, {}, false, nullptr);
    if (!locals_) return;
    keepNotified(*locals_);
    locals_->clear();
}

// Ownership passes to the caller and locals_ becomes null, so the next local definition makes or
// reuses a list.
std::unique_ptr<TVarStringList> VariableStore::takeLocals() {
    reportLocals(VariableEvent::Deleted);
    return std::move(locals_);
}

void VariableStore::restoreLocals(std::unique_ptr<TVarStringList> saved) {
    reportLocals(VariableEvent::Deleted);
    // The current locals are emptied and kept as the spare list before the saved ones return.
    if (locals_) {
        if (!notifiedValues_.empty()) keepNotified(*locals_);
        locals_->clear();
        spareLocals_ = std::move(locals_);
    }
    locals_ = std::move(saved);
    reportLocals(VariableEvent::Created);
}

void VariableStore::reportEachLocal(VariableEvent event) const {
    for (const VarLine& line : *locals_)
        report(event, line.name, line.value(), true, line.info.get());
}

// Only globals are saved; [LastError] receives the error, or is emptied on success.
void VariableStore::SaveVariables(std::string_view file) {
    std::vector<VariablePair> pairs;
    pairs.reserve(globals_.size());
    for (const VarLine& line : globals_)
        pairs.push_back({line.name, line.value()});
    const VariablesFileOutcome outcome = saveVariablesFile(file, pairs);
    SetLastError(outcome.success ? std::string_view() : std::string_view(outcome.error));
}

void VariableStore::LoadVariables(std::string_view file, const Package* package) {
    VariablesFileOutcome outcome = loadVariablesFile(file, package);
    if (!outcome.success) {
        SetLastError(outcome.error);
        return;
    }
    // A value a typed variable refuses is reported on the way; the file as a whole loaded.
    for (const VariablePair& pair : outcome.variables.pairs)
        SetVariable(pair.name, pair.value);
    // Marks the load as a whole as successful.
    SetLastError({});
}

} // namespace tomelet
