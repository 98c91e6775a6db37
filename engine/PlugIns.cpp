/*
 * Loads plug-in libraries and keeps them registered as command groups. loadPlugin chooses the
 * file, LoadPlugIn resolves it and loads it from inside its own folder, and registerLibrary calls
 * tlInitPlugIn to get the name, registers a group and records the optional entry points. It then
 * hands out the callbacks while loading_ points at that group, so that addAction and addEffect
 * fill it. current_ lets the C callbacks reach the live instance, and the destructor removes every
 * plug-in group.
 */
#include "engine/PlugIns.h"

#include "engine/ActionEval.h"
#include "engine/LoadedPlugIn.h"
#include "engine/PlugInCallbacks.h"
#include "engine/PlugInHost.h"
#include "engine/PlugInLibraryFile.h"
#include "engine/ScriptHost.h"
#include "messages/Messages.h"
#include "package/Package.h"
#include "platform/ForeignCall.h"
#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tomelet {
namespace {

// Codes without a message of their own, CannotLoad among them, get the general cannot-load
// message.
MessageId messageFor(PlugInLoadCode code) {
    switch (code) {
    case PlugInLoadCode::FileMissing:
        return MessageId::ThisFileDoesNotExist;
    case PlugInLoadCode::NotAPlugIn:
        return MessageId::NotAPlugIn;
    case PlugInLoadCode::AlreadyInstalled:
        return MessageId::PlugInAlreadyInstalled;
    case PlugInLoadCode::NameConflict:
        return MessageId::PlugInNameConflict;
    default:
        return MessageId::CannotLoadPlugIn;
    }
}

// The library is loaded from its own folder, so that what it opens by a bare name at load
// (its support files) is found beside it.
class WorkingFolder {
public:
    // If the current folder cannot be read or chdir fails, changed_ stays false, nothing is
    // restored, and the library loads from whatever folder is current.
    explicit WorkingFolder(const std::filesystem::path& folder) {
        std::error_code error;
        before_ = std::filesystem::current_path(error);
        changed_ = !error && chdir(folder.c_str()) == 0;
    }
    ~WorkingFolder() {
        if (changed_ && chdir(before_.c_str()) != 0) return;
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path before_;
    bool changed_ = false;
};

// Casts the symbol's address to the typed entry; callers treat null as "not exported".
template <typename Entry> Entry entryPoint(const DynamicLibrary& library, const char* name) {
    return reinterpret_cast<Entry>(library.symbol(name));
}

} // namespace

PlugIns* PlugIns::current_ = nullptr;

// Uses malloc so that the C side and the player can release the text with free. An empty view
// gives a one-byte "\0", and the result is null when memory runs out.
char* allocatePlugInText(std::string_view text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) return nullptr;
    text.copy(copy, text.size());
    copy[text.size()] = '\0';
    return copy;
}

// The C callbacks reach only the most recently constructed PlugIns.
PlugIns::PlugIns(Interpreter& interpreter, Package& package, PlugInHost& host)
    : interpreter_(interpreter), package_(package), host_(host) {
    current_ = this;
}

// The groups are gathered first because RemoveGroup changes the list being walked. current_ is
// cleared only while it still points here, so a newer instance stays current.
PlugIns::~PlugIns() {
    CommandRegistry& commands = registry();
    std::vector<ActionGroupRec*> plugInGroups;
    for (const auto& group : commands.groups())
        if (group->plugIn) plugInGroups.push_back(group.get());
    for (ActionGroupRec* group : plugInGroups)
        commands.RemoveGroup(*group);
    if (current_ == this) current_ = nullptr;
}

CommandRegistry& PlugIns::registry() const {
    return interpreter_.registry();
}

// Only successes are recorded in loadedEntries_, so an entry that failed is tried again on a later
// call.
void PlugIns::loadPlugin(const LibRec& entry, const std::string& libraryPath) {
    if (loadedEntries_.contains(entry.directoryName)) return;
    const PlugInLibraryFile file = choosePlugInLibrary(package_, entry.directoryName, libraryPath);
    switch (file.problem) {
    case PlugInFileProblem::None:
        // A publication may carry the Linux build as a plug-in entry of its own beside the
        // Windows one: whichever comes first loads it, once.
        if (!file.linuxBuildEntry.empty() && loadedEntries_.contains(file.linuxBuildEntry)) {
            loadedEntries_.insert(entry.directoryName);
            return;
        }
        // LoadPlugIn shows its own failure, so nothing more is shown here.
        if (LoadPlugIn(file.path, libraryPath) == PlugInLoadCode::Loaded) {
            loadedEntries_.insert(entry.directoryName);
            if (!file.linuxBuildEntry.empty()) loadedEntries_.insert(file.linuxBuildEntry);
        }
        return;
    case PlugInFileProblem::Missing:
        showLoadFailure(libraryPath, PlugInLoadCode::FileMissing);
        return;
    case PlugInFileProblem::WindowsWithoutLinuxBuild:
        interpreter_.host().showFailure(
            std::string(extractFileName(entry.directoryName)) +
            " is a Windows library, which cannot run on this system, and no Linux build " +
            file.linuxBuildName + " was found among the publication's files or beside it.");
        // These cases break instead of returning, so the general cannot-load message follows the
        // specific text. Missing returns early with the file-missing message alone.
        break;
    case PlugInFileProblem::NotALibrary:
        interpreter_.host().showFailure(libraryPath + " is not a shared library.");
        break;
    }
    showLoadFailure(libraryPath, PlugInLoadCode::CannotLoad);
}

// Canonicalising lets FindGroupByFile match one file reached by different paths. If
// weakly_canonical fails, the absolute path is used instead.
PlugInLoadCode PlugIns::LoadPlugIn(const std::string& nativePath, std::string_view shownPath) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(nativePath, error);
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    if (error) resolved = absolute;
    PlugInLoadCode code = PlugInLoadCode::Loaded;
    if (!std::filesystem::is_regular_file(resolved, error))
        code = PlugInLoadCode::FileMissing;
    else if (registry().FindGroupByFile(resolved.string()))
        code = PlugInLoadCode::AlreadyInstalled;
    if (code == PlugInLoadCode::Loaded) {
        // The old folder is restored only when this block ends, after registerLibrary returns, so
        // tlInitPlugIn and the register calls also run inside the library's folder.
        const WorkingFolder inLibraryFolder(resolved.parent_path());
        auto library = std::make_unique<DynamicLibrary>(resolved.string());
        if (!library->loaded()) {
            interpreter_.host().showFailure(library->error());
            code = PlugInLoadCode::CannotLoad;
        } else {
            code = registerLibrary(std::move(library), resolved.string());
        }
    }
    // The failure is shown with shownPath, the form the user knows, rather than the native path.
    if (code != PlugInLoadCode::Loaded) showLoadFailure(shownPath, code);
    return code;
}

PlugInLoadCode PlugIns::registerLibrary(std::unique_ptr<DynamicLibrary> library,
                                        const std::string& file) {
    const auto initPlugIn = entryPoint<TomeletInitPlugInEntry>(*library, "tlInitPlugIn");
    if (initPlugIn == nullptr) return PlugInLoadCode::NotAPlugIn;

    // The plug-in may malloc all three texts, but only the first, the name, is used. All three are
    // freed even after a fault, and a null name becomes "".
    char* texts[3] = {nullptr, nullptr, nullptr};
    const std::intptr_t window = host_.windowHandle();
    std::optional<ForeignFault> fault =
        callForeignCode([&] { initPlugIn(window, &texts[0], &texts[1], &texts[2]); });
    const std::string name = texts[0] ? texts[0] : "";
    for (char* text : texts)
        std::free(text);
    if (fault) {
        interpreter_.host().showFailure(file + ": " + fault->description);
        return PlugInLoadCode::CannotLoad;
    }
    // On this return and on the NotAPlugIn return, the unique_ptr destroys the library object.
    if (registry().FindGroupByName(name)) return PlugInLoadCode::NameConflict;

    // The handle is read before the library is moved into LoadedPlugIn.
    void* const handle = library->handle();
    auto plugIn = std::make_shared<LoadedPlugIn>(std::move(library));
    const DynamicLibrary& loaded = plugIn->library();
    ActionGroupRec& group = registry().RegisterGroup(name, file, handle, GroupKind::PlugIn);
    // The group holds a shared_ptr, and ExecuteCommand, RenderEffect and BroadcastMessage take
    // copies of it for the length of each call.
    group.plugIn = plugIn;
    PlugInEntryPoints& entries = plugIn->entries;
    entries.execAction = entryPoint<TomeletExecActionEntry>(loaded, "tlExecAction");
    entries.editAction = loaded.symbol("tlEditAction");
    entries.message = entryPoint<TomeletMessageEntry>(loaded, "tlMessage");
    entries.about = loaded.symbol("tlAbout");

    const PlugInCallbacks& callbacks = plugInCallbacks();
    const auto registerScriptProcessor =
        entryPoint<TomeletRegisterScriptProcessorEntry>(loaded, "tlRegisterScriptProcessor");
    const auto registerInterfaceAccess =
        entryPoint<TomeletRegisterInterfaceAccessEntry>(loaded, "tlRegisterInterfaceAccess");
    const auto registerStreamAccess =
        entryPoint<TomeletRegisterStreamAccessEntry>(loaded, "tlRegisterStreamAccess");
    const auto registerEffect = entryPoint<TomeletRegisterEffectEntry>(loaded, "tlRegisterEffect");
    const auto registerPlugIn = entryPoint<TomeletRegisterPlugInEntry>(loaded, "tlRegisterPlugIn");

    // loading_ is set only while the register entries run; addAction and addEffect calls that come
    // at other times are dropped.
    loading_ = &group;
    fault = callForeignCode([&] {
        if (registerScriptProcessor) registerScriptProcessor(callbacks.runScript);
        if (registerInterfaceAccess) registerInterfaceAccess(callbacks.interfaceAccess);
        if (registerStreamAccess) registerStreamAccess(callbacks.streamAccess);
        // Render entries are looked up only when the plug-in registers effects. The extended entry
        // is preferred, and the plain one is looked up only when the extended one is missing.
        if (registerEffect) {
            registerEffect(callbacks.addEffect);
            entries.renderEffectEx =
                entryPoint<TomeletRenderEffectExEntry>(loaded, "tlRenderEffectEx");
            if (entries.renderEffectEx == nullptr)
                entries.renderEffect =
                    entryPoint<TomeletRenderEffectEntry>(loaded, "tlRenderEffect");
            entries.editEffect = loaded.symbol("tlEditEffect");
        }
        if (registerPlugIn)
            registerPlugIn(callbacks.addAction, callbacks.reserved, callbacks.getVar,
                           callbacks.setVar);
    });
    loading_ = nullptr;
    // A fault here removes the group again, so the plug-in is not left half-registered.
    if (fault) {
        interpreter_.host().showFailure(file + ": " + fault->description);
        registry().RemoveGroup(group);
        return PlugInLoadCode::CannotLoad;
    }
    return PlugInLoadCode::Loaded;
}

void PlugIns::showLoadFailure(std::string_view shownPath, PlugInLoadCode code) {
    host_.showMessage(std::string(shownPath) + "\r" + GetMessageText(messageFor(code)));
}

void PlugIns::BroadcastMessage(std::int32_t code, std::int32_t value) {
    // A plug-in's RunScript may load nothing, but a group list that changes while it runs is
    // walked by copy.
    std::vector<std::pair<const ActionGroupRec*, std::shared_ptr<LoadedPlugIn>>> plugIns;
    for (const auto& group : registry().groups())
        if (group->plugIn) plugIns.emplace_back(group.get(), group->plugIn);
    for (const auto& [group, plugIn] : plugIns) {
        const TomeletMessageEntry message = plugIn->entries.message;
        // Plug-ins that crashed earlier, and those without tlMessage, are skipped.
        if (message == nullptr || plugIn->crash) continue;
        if (const std::optional<ForeignFault> fault =
                callForeignCode([&] { message(code, value); }))
            reportFault(group->name, *plugIn, *fault, "message " + std::to_string(code));
    }
}

// A fault that is not a crash only shows its description and leaves the plug-in usable. A crash
// sets crash, which ExecuteCommand, RenderEffect and BroadcastMessage check before calling the
// plug-in again.
void PlugIns::reportFault(const std::string& plugInName, LoadedPlugIn& plugIn,
                          const ForeignFault& fault, std::string_view during) {
    if (!fault.crashed) {
        interpreter_.host().showFailure(fault.description);
        return;
    }
    plugIn.crash = fault.description;
    interpreter_.host().showFailure(
        "The plug-in " + plugInName + " crashed during " + std::string(during) + " (" +
        fault.description +
        "). It is switched off until the publication is started again; the publication's "
        "data is untouched, but save your work and restart it to use the plug-in again.");
}

} // namespace tomelet
