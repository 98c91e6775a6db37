/*
 * Loads the debugger library, starts it, and forwards run events to its entry points. start makes
 * the library's folder current for the load and the Debug_Start call. It also points the file-wide
 * keywordRegistry at the registry, so that listKeywords, which the library calls back, can name
 * the commands. Each later entry call goes through call, which runs the foreign code under
 * callForeignCode. After the first fault, active_ is false, no entry is called again, and answers
 * fall back to their defaults.
 */
#include "engine/DebuggerLink.h"

#include "engine/CommandRegistry.h"
#include "engine/PlugInCallbacks.h"
#include "platform/DynamicLibrary.h"
#include "platform/ForeignCall.h"

#include <filesystem>
#include <iostream>

namespace tomelet {

namespace {

// These block words come first in the keyword list, ahead of the registry's visible commands.
constexpr std::string_view BlockKeywords[] = {"ELSE",    "ENDIF",    "ENDWHILE",
                                              "ENDLOOP", "DEBUGOFF", "DEBUGON"};

// The registry whose commands ListKeywords names: the one of the link that runs.
const CommandRegistry* keywordRegistry = nullptr;

void listKeywords(void* list, TomeletAddKeyword add) {
    const OwnCodeScope own;
    // Nothing is listed before start sets keywordRegistry, or after the link that set it is
    // destroyed.
    if (add == nullptr || keywordRegistry == nullptr) return;
    for (const std::string& word : debuggerKeywords(*keywordRegistry))
        add(list, word.c_str());
}

// A null string pointer reaches the library as a null C string, not as an empty one.
const char* orNull(const std::string* text) {
    return text ? text->c_str() : nullptr;
}

// The current folder for the time the library loads and starts: it may look for files of
// its own beside it.
class FolderScope {
public:
    // When the current folder cannot be read, previous_ stays empty and the folder is not changed,
    // so the destructor restores nothing. A failed change is ignored, since the library path below
    // is already complete.
    explicit FolderScope(const std::string& folder) {
        std::error_code error;
        previous_ = std::filesystem::current_path(error);
        if (!error) std::filesystem::current_path(folder, error);
    }
    ~FolderScope() {
        std::error_code error;
        if (!previous_.empty()) std::filesystem::current_path(previous_, error);
    }
    FolderScope(const FolderScope&) = delete;
    FolderScope& operator=(const FolderScope&) = delete;

private:
    std::filesystem::path previous_;
};

template <typename Entry> Entry entryOf(const DynamicLibrary& library, const char* name) {
    // Each method checks its entry for null before using it, so the library may lack any entry
    // except Debug_Start.
    return reinterpret_cast<Entry>(library.symbol(name));
}

} // namespace

std::vector<std::string> debuggerKeywords(const CommandRegistry& registry) {
    std::vector<std::string> words(std::begin(BlockKeywords), std::end(BlockKeywords));
    for (const auto& group : registry.groups())
        for (const auto& action : group->actions)
            if (!action->hidden) words.push_back(action->name);
    return words;
}

DebuggerLink::DebuggerLink(std::unique_ptr<DynamicLibrary> library, const CommandRegistry& registry)
    : library_(std::move(library)), registry_(registry) {
    addAction_ = entryOf<TomeletDebugAddActionEntry>(*library_, "Debug_AddAction");
    actionStart_ = entryOf<TomeletDebugActionStartEntry>(*library_, "Debug_ActionStart");
    actionComplete_ = entryOf<TomeletDebugActionCompleteEntry>(*library_, "Debug_ActionComplete");
    setVar_ = entryOf<TomeletDebugSetVarEntry>(*library_, "Debug_SetVar");
    message_ = entryOf<TomeletDebugMessageEntry>(*library_, "Debug_Message");
    errorReport_ = entryOf<TomeletDebugErrorReportEntry>(*library_, "Debug_ErrorReport");
    stop_ = entryOf<TomeletDebugStopEntry>(*library_, "Debug_Stop");
}

std::unique_ptr<DebuggerLink> DebuggerLink::start(const std::string& nativeFolder,
                                                  const StartInfo& info,
                                                  const CommandRegistry& registry,
                                                  std::string& error) {
    const FolderScope folder(nativeFolder);
    const std::string path = (std::filesystem::path(nativeFolder) / LibraryName).string();
    auto library = std::make_unique<DynamicLibrary>(path);
    if (!library->loaded()) {
        error = library->error();
        return nullptr;
    }
    const auto startEntry = entryOf<TomeletDebugStartEntry>(*library, "Debug_Start");
    if (startEntry == nullptr) {
        error = path + " has no Debug_Start.";
        return nullptr;
    }
    std::unique_ptr<DebuggerLink> link(new DebuggerLink(std::move(library), registry));
    // Set before Debug_Start, because the library may call listKeywords while it starts.
    keywordRegistry = &registry;
    const PlugInCallbacks& callbacks = plugInCallbacks();
    bool started = false;
    const std::optional<ForeignFault> fault = callForeignCode([&] {
        started = startEntry(info.applicationWindow, info.publicationWindow, info.testRunMode,
                             listKeywords, callbacks.interfaceAccess, callbacks.runScript,
                             callbacks.setVar, callbacks.getVar) != 0;
    });
    // When the link is destroyed on this return, its destructor also clears keywordRegistry.
    if (fault || !started) {
        error = fault ? path + ": Debug_Start failed: " + fault->description
                      : path + ": Debug_Start answered false.";
        // A debugger that did not start is not stopped.
        link->stop_ = nullptr;
        return nullptr;
    }
    return link;
}

DebuggerLink::~DebuggerLink() {
    if (stop_) call("Debug_Stop", [this] { stop_(); });
    // Cleared only while it still points to this link's registry.
    if (keywordRegistry == &registry_) keywordRegistry = nullptr;
}

template <typename Call> void DebuggerLink::call(const char* entry, Call&& work) {
    if (!active_) return;
    // A fault is reported once on standard error, and from then on every call returns at once.
    const std::optional<ForeignFault> fault = callForeignCode(work);
    if (!fault) return;
    active_ = false;
    std::cerr << "tomelet: the debugger failed in " << entry << " (" << fault->description
              << "); the publication goes on without it.\n";
}

void DebuggerLink::addAction(std::int32_t serial, const std::string* text, std::int32_t kind) {
    if (addAction_) call("Debug_AddAction", [&] { addAction_(serial, orNull(text), kind); });
}

void DebuggerLink::actionStart(std::int32_t serial, std::string_view name, std::int32_t objectType,
                               std::uint8_t actionSource) {
    if (!actionStart_) return;
    const std::string text(name);
    call("Debug_ActionStart",
         [&] { actionStart_(serial, text.c_str(), objectType, actionSource); });
}

std::int32_t DebuggerLink::actionComplete(TomeletDebugRun run) {
    // The library writes skipLines into this copy. After a fault, 0 is returned whatever it wrote.
    run.skipLines = 0;
    if (actionComplete_) call("Debug_ActionComplete", [&] { actionComplete_(&run); });
    return active_ ? run.skipLines : 0;
}

void DebuggerLink::setVariable(std::int32_t kind, const std::string* name, const std::string* value,
                               bool local, char typeLetter) {
    if (!setVar_) return;
    call("Debug_SetVar", [&] {
        setVar_(kind, orNull(name), orNull(value), local ? 1 : 0,
                static_cast<unsigned char>(typeLetter));
    });
}

void DebuggerLink::runStarted(const RunStart& start) {
    // Kind 4 with no text is sent only for the first run alive.
    if (start.firstAlive) addAction(start.serial, nullptr, 4);
    if (start.announced)
        actionStart(start.serial, start.name, start.objectType, start.actionSource);
}

std::int32_t DebuggerLink::linePassed(const TomeletDebugRun& run, std::string_view text,
                                      PassedLine kind) {
    const std::string line(text);
    // The line is recorded first, then actionComplete returns the number of lines the debugger
    // asks to skip.
    addAction(run.serial, &line, static_cast<std::int32_t>(kind));
    return actionComplete(run);
}

void DebuggerLink::lastErrorSet(std::uint32_t runsAlive, std::string_view text) {
    const std::string shown(text);
    // The count of runs alive is passed where other calls pass a run serial.
    addAction(static_cast<std::int32_t>(runsAlive), &shown, 2);
}

void DebuggerLink::variableChanged(VariableEvent event, std::string_view name,
                                   std::string_view value, bool local, char typeLetter) {
    if (event == VariableEvent::Cleared) {
        // A clear sends no name or value, and local is always false.
        setVariable(static_cast<std::int32_t>(event), nullptr, nullptr, false, typeLetter);
        return;
    }
    const std::string nameText(name);
    const std::string valueText(value);
    setVariable(static_cast<std::int32_t>(event), &nameText, &valueText, local, typeLetter);
}

void DebuggerLink::message(std::int32_t code, std::intptr_t value) {
    if (message_) call("Debug_Message", [&] { message_(code, value); });
}

std::int32_t DebuggerLink::errorReport(std::string_view script, std::string_view message,
                                       std::string_view runName, bool breakpoint, std::int32_t line,
                                       std::uint8_t actionSource) {
    if (!errorReport_) return TOMELET_DEBUG_CONTINUE;
    const std::string scriptText(script);
    const std::string messageText(message);
    const std::string nameText(runName);
    std::int32_t answer = TOMELET_DEBUG_CONTINUE;
    call("Debug_ErrorReport", [&] {
        answer = errorReport_(scriptText.c_str(), messageText.c_str(), nameText.c_str(),
                              breakpoint ? 1 : 0, line, actionSource);
    });
    // Without the entry, or after a fault, the run is told to continue.
    return active_ ? answer : TOMELET_DEBUG_CONTINUE;
}

} // namespace tomelet
