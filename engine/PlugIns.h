#pragma once

#include "engine/CommandRegistry.h"
#include "engine/ScriptArguments.h"
#include "package/PackagePluginLoader.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tomelet/plugin.h>

namespace tomelet {

class DynamicLibrary;
class Interpreter;
class LoadedPlugIn;
class Package;
class PlugInHost;
class ScriptRun;
struct ForeignFault;

// The outcome of loading one library; every code but Loaded is shown with its message.
enum class PlugInLoadCode : int {
    Loaded = 0,
    FileMissing = 1,
    NotAPlugIn = 2,
    AlreadyInstalled = 3,
    NameConflict = 4,
    CannotLoad = 5,
};

// The action source of the runs plug-ins start.
inline constexpr std::uint8_t PlugInActionSource = 61;

// The plug-ins of the player: loading their libraries into command groups, the callbacks they
// call, their commands, the publication's events they hear of. Everything happens on the
// user-interface thread. The callbacks a plug-in receives are plain C functions, so they
// reach the one PlugIns that exists at a time.
class PlugIns final : public PackagePluginLoader {
public:
    PlugIns(Interpreter& interpreter, Package& package, PlugInHost& host);
    // Unloads every plug-in.
    ~PlugIns() override;
    PlugIns(const PlugIns&) = delete;
    PlugIns& operator=(const PlugIns&) = delete;

    // A plug-in entry of the package, put on disk at `libraryPath`; an entry of a name loaded
    // before (a chained publication carrying the same plug-in) is not loaded again.
    void loadPlugin(const LibRec& entry, const std::string& libraryPath) override;
    // Loads the ELF library at `nativePath` and registers its group. A code other than Loaded
    // is shown with `shownPath` (publication form).
    PlugInLoadCode LoadPlugIn(const std::string& nativePath, std::string_view shownPath);

    // Message `code` with `value` to every plug-in, in the order they were loaded.
    void BroadcastMessage(std::int32_t code, std::int32_t value);
    // Hands a plug-in command's prepared arguments to its library.
    void ExecuteCommand(const ActionGroupRec& group, const ActionRec& action,
                        const ScriptArguments& arguments, ScriptRun& run);

    // Page-transition effects, for the page change to offer next to its own.
    struct Effect {
        std::string name;
        std::uint32_t id = 0;
        std::string plugIn;
    };
    // The effects every plug-in registered, in registration order.
    std::vector<Effect> effects() const;
    struct EffectDrawing {
        // Null when there is no old image.
        const TomeletImage* oldImage = nullptr;
        const TomeletImage* newImage = nullptr;
        TomeletTarget* target = nullptr;
        // In the target; right and bottom exclusive.
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        // The new page's index minus the current one's; 0 without a page change.
        std::int32_t pageStep = 0;
        std::string_view parameter;
    };
    // Draws the transition of the effect named `effectName` (without case) through its
    // plug-in's tlRenderEffectEx, else tlRenderEffect. False when no plug-in has the effect,
    // its plug-in has no render entry or failed, or the entry answered false: the caller
    // then shows the new image without a transition.
    bool RenderEffect(std::string_view effectName, const EffectDrawing& drawing);

    CommandRegistry& registry() const;
    static PlugIns* current() { return current_; }

    // The callbacks, as the C functions of the contract call them.
    void addAction(std::int32_t id, const char* name, const unsigned char* kinds,
                   std::int32_t highestIndex, std::int32_t count);
    void addEffect(std::int32_t id, const char* name);
    void getVariable(const char* name, char** value);
    void setVariable(const char* name, const char* value);
    void runScript(const char* script);
    bool interfaceAccess(std::int32_t code, char** text);
    bool streamAccess(const char* name, int* descriptor);

    // A call into `plugIn` failed: shown, and after a crash the plug-in is switched off.
    // `during` says what the player asked of it.
    void reportFault(const std::string& plugInName, LoadedPlugIn& plugIn, const ForeignFault& fault,
                     std::string_view during);

private:
    void showLoadFailure(std::string_view shownPath, PlugInLoadCode code);
    // Steps 4 to 7 of loading, the library loaded; the group is removed again on failure.
    PlugInLoadCode registerLibrary(std::unique_ptr<DynamicLibrary> library,
                                   const std::string& file);
    // The text an argument of `kind` reaches the plug-in as: an embedded file's written path.
    std::string argumentForPlugIn(ArgumentKind kind, const std::string& value);
    std::string interfaceAnswer(std::int32_t code, const char* input, bool& answered);

    static PlugIns* current_;
    Interpreter& interpreter_;
    Package& package_;
    PlugInHost& host_;
    // The group whose registration runs: AddAction and AddEffect add to it.
    ActionGroupRec* loading_ = nullptr;
    // Entry names loaded in this run, across chained publications.
    std::set<std::string, CaseInsensitiveLess> loadedEntries_;
};

// Copies `text` into memory from malloc, for a plug-in to own or to read during a call.
char* allocatePlugInText(std::string_view text);

} // namespace tomelet
