/*
 * Carries out a command that belongs to a plug-in. ExecuteCommand refuses groups with no plug-in,
 * no tlExecAction entry, or an earlier crash. It then turns each argument into a malloc'd C
 * string, with file-name arguments rewritten by argumentForPlugIn into a path on disk, and calls
 * the entry through callForeignCode. Afterwards it frees the strings and passes any fault to
 * reportFault, which switches off a plug-in that crashed.
 */
#include "engine/LoadedPlugIn.h"
#include "engine/PlugIns.h"
#include "engine/ScriptRun.h"
#include "package/Package.h"
#include "platform/ForeignCall.h"

#include <array>
#include <cstdlib>

namespace tomelet {

// Only the three file-name kinds are rewritten; other kinds and empty values pass through
// unchanged. An embedded name is resolved first. Otherwise the value is taken as a stored
// directory name, or else through ResolveShortName; if neither names an entry, or writing it out
// fails, the plug-in receives the value as given.
std::string PlugIns::argumentForPlugIn(ArgumentKind kind, const std::string& value) {
    const bool fileName = kind == ArgumentKind::FileName || kind == ArgumentKind::DataFile ||
                          kind == ArgumentKind::FileNameAlternative;
    if (!fileName || value.empty()) return value;
    PackageReader& reader = package_.reader();
    if (std::optional<std::string> standIn = reader.resolveEmbeddedName(value)) return *standIn;
    // A DataFile argument arrives as a bare file name, a FileName one as the stored name.
    const std::string stored =
        reader.FindEntryByDirectoryName(value) ? value : reader.ResolveShortName(value);
    if (!reader.FindEntryByDirectoryName(stored)) return value;
    const PackageResult<DiskFile> written = package_.extractor().GetFile(stored, false);
    return written ? written->path : value;
}

void PlugIns::ExecuteCommand(const ActionGroupRec& group, const ActionRec& action,
                             const ScriptArguments& arguments, ScriptRun& run) {
    // Held for the call: a script the plug-in runs meanwhile cannot unload it.
    const std::shared_ptr<LoadedPlugIn> plugIn = group.plugIn;
    if (!plugIn || plugIn->entries.execAction == nullptr) {
        run.ReportError(CommandNotAvailableCode,
                        "The plug-in " + group.name + " cannot carry out commands.");
        return;
    }
    // crash is set by reportFault and never cleared here, so the plug-in stays off for the rest of
    // the run.
    if (plugIn->crash) {
        run.ReportError(CommandNotAvailableCode, "The plug-in " + group.name +
                                                     " crashed earlier in this run (" +
                                                     *plugIn->crash + ") and is switched off.");
        return;
    }
    // Slots past action.maximum stay null, so the plug-in always receives MaximumArgumentCount
    // pointers, and free ignores the null ones.
    std::array<char*, MaximumArgumentCount> slots{};
    for (std::size_t index = 0; index < action.maximum && index < slots.size(); ++index)
        slots[index] =
            allocatePlugInText(argumentForPlugIn(action.kinds[index], arguments.values[index]));
    const TomeletExecActionEntry execAction = plugIn->entries.execAction;
    const std::int32_t id = action.id;
    // The plug-in may write into the slots; what the player allocated is what it frees.
    const std::array<char*, MaximumArgumentCount> allocated = slots;
    const std::optional<ForeignFault> fault =
        callForeignCode([&] { execAction(id, slots.data()); });
    // The strings are freed even when the call faulted.
    for (char* text : allocated)
        std::free(text);
    if (fault) reportFault(group.name, *plugIn, *fault, "its command " + action.name);
}

} // namespace tomelet
