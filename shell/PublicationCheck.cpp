/*
 * Checks a publication without a window and writes one line for each thing it uses that this
 * player cannot find or carry out. checkPublication opens the package and runs PlugInCheck on
 * every plug-in entry, loading the libraries when given a PlugIns instance. It then installs the
 * package's fonts and hands the collected scripts, objects, fonts, files, effects and settings to
 * checkUses. Plug-ins and fonts come first so that plug-in commands and effects are in the
 * registry, and packaged faces are known, when their uses are checked. Every problem goes through
 * CheckReport, whose count sets the exit status.
 */
#include "shell/PublicationCheck.h"

#include "engine/CommandRegistry.h"
#include "engine/NotOnLinux.h"
#include "engine/PlugInLibraryFile.h"
#include "engine/PlugIns.h"
#include "engine/ScriptCommandWord.h"
#include "engine/ScriptLineKind.h"
#include "engine/ScriptText.h"
#include "objects/media/TTomeletFlash.h"
#include "package/Package.h"
#include "package/PackagePluginLoader.h"
#include "package/PublicationUses.h"
#include "pages/PlayTransition.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/qt/QtFonts.h"
#include "shell/PlayerStartup.h"

#include <QFont>
#include <QFontDatabase>
#include <map>

namespace tomelet {
namespace {

// The report's lines, counted as they are written.
class CheckReport {
public:
    // The report only refers to the stream; the stream must outlive it.
    explicit CheckReport(std::ostream& out) : out_(out) {}

    // "kind name: problem (place)"
    void missing(std::string_view kind, std::string_view name, std::string_view problem,
                 const std::string& place) {
        out_ << kind << ' ' << name << ": " << problem;
        if (!place.empty()) out_ << " (" << place << ')';
        out_ << '\n';
        // Each problem line counts once, so the same missing thing used in three places counts
        // three times.
        ++count_;
    }
    int count() const { return count_; }

private:
    std::ostream& out_;
    int count_ = 0;
};

// Finds each plug-in library as loading would; with `plugIns`, loads those it finds, so that
// their commands and effects are known to the rest of the check.
class PlugInCheck final : public PackagePluginLoader {
public:
    PlugInCheck(Package& package, PlugIns* plugIns, CheckReport& report)
        : package_(package), plugIns_(plugIns), report_(report) {}

    // The installer calls this for each library entry. Only a file found as loading would find it
    // reaches load; each other outcome becomes exactly one report line.
    void loadPlugin(const LibRec& entry, const std::string& libraryPath) override {
        const PlugInLibraryFile file =
            choosePlugInLibrary(package_, entry.directoryName, libraryPath);
        // The report names the plug-in by the last part of its directory name.
        const std::string name(extractFileName(entry.directoryName));
        switch (file.problem) {
        case PlugInFileProblem::None:
            load(name, file.path, libraryPath);
            return;
        case PlugInFileProblem::Missing:
            report_.missing("plug-in", name, "the library " + libraryPath + " does not exist", {});
            return;
        case PlugInFileProblem::WindowsWithoutLinuxBuild:
            report_.missing("plug-in", name,
                            "a Windows library; no Linux build " + file.linuxBuildName +
                                " among the publication's files or beside it",
                            {});
            return;
        case PlugInFileProblem::NotALibrary:
            report_.missing("plug-in", name, "not a shared library", {});
            return;
        }
    }

private:
    void load(const std::string& name, const std::string& nativePath,
              const std::string& shownPath) {
        // Without a PlugIns instance only the presence of the library file is checked, and no load
        // failure can be reported.
        if (!plugIns_) return;
        // The native path is what gets loaded; the shown path is what the report quotes.
        switch (plugIns_->LoadPlugIn(nativePath, shownPath)) {
        case PlugInLoadCode::Loaded:
        // The same library twice: its commands are there once.
        case PlugInLoadCode::AlreadyInstalled:
            return;
        case PlugInLoadCode::FileMissing:
            report_.missing("plug-in", name, "the library " + shownPath + " does not exist", {});
            return;
        case PlugInLoadCode::NotAPlugIn:
            report_.missing("plug-in", name, "the library has no plug-in entry point", {});
            return;
        case PlugInLoadCode::NameConflict:
            report_.missing("plug-in", name, "its name is taken by another plug-in", {});
            return;
        case PlugInLoadCode::CannotLoad:
            report_.missing("plug-in", name, "the library cannot be loaded", {});
            return;
        }
    }

    Package& package_;
    PlugIns* plugIns_;
    CheckReport& report_;
};

// Variables are filled in only as the script runs, and addresses are not files.
bool namesFileToCheck(std::string_view name) {
    if (name.empty() || name.find('[') != std::string_view::npos) return false;
    if (name.find("://") != std::string_view::npos) return false;
    const std::size_t colon = name.find(':');
    // "about:blank", "mailto:..." name no file; "C:\..." does.
    return colon == std::string_view::npos || colon == 1;
}

void checkScript(const ScriptUse& use, const CommandRegistry& registry, Package& package,
                 CheckReport& report) {
    // Lines are numbered from 1, and the same number goes to GetLine and to the place text.
    const ScriptLines lines(*use.script);
    for (int number = 1; number <= static_cast<int>(lines.size()); ++number) {
        const std::string_view line = GetLine(lines, number);
        if (ClassifyLine(line).kind != LineKind::Command) continue;
        const std::string word(CommandWord(line));
        // The registry is searched with the upper-cased word, while the report quotes the word as
        // the script wrote it.
        const ActionLookup lookup = registry.FindAction(UpperCommandWord(line));
        if (!lookup) {
            report.missing("command", word, "unknown to this player and the plug-ins it found",
                           use.place.text(number));
            continue;
        }
        const ActionRec& action = *lookup.action;
        const auto id = static_cast<CommandId>(action.id);
        // Only built-in commands can be unavailable here; a command a loaded plug-in registered
        // counts as available. A command that is not on Linux is not also reported as unbound.
        if (lookup.group->kind == GroupKind::BuiltIn && hasTrait(id, CommandTrait::NotOnLinux))
            report.missing("command", action.name,
                           "not available on Linux: " + std::string(notOnLinuxReason(id)),
                           use.place.text(number));
        else if (lookup.group->kind == GroupKind::BuiltIn && !registry.isBound(id))
            report.missing("command", action.name, "not implemented in this build",
                           use.place.text(number));
        // Arguments are checked even when the command itself was reported. Only positions below
        // both the written count and the action's maximum are looked at, and only those the action
        // declares as file names.
        const WrittenArguments arguments = SplitArguments(line);
        for (int index = 0; index < arguments.count && index < action.maximum; ++index) {
            const std::string_view file = arguments.values[static_cast<std::size_t>(index)];
            if (action.kinds[static_cast<std::size_t>(index)] == ArgumentKind::FileName &&
                namesFileToCheck(file) && !package.extractor().Finds(file))
                report.missing("file", file,
                               "neither among the publication's files nor on disk beside it",
                               use.place.text(number));
        }
    }
}

// Installed, carried by the package, or drawn by the installed font that stands in for it.
bool fontInstalled(const std::string& face) {
    // The face name is turned into UTF-8 before Qt is asked about it.
    const QString family = QString::fromStdString(toUtf8(face));
    if (QFontDatabase::hasFamily(family)) return true;
    // A face counts as present when any of Qt's substitutes for it is installed.
    for (const QString& substitute : QFont::substitutes(family))
        if (QFontDatabase::hasFamily(substitute)) return true;
    return false;
}

void checkSettings(const PublicationSettings& settings, CheckReport& report) {
    // Any nonzero bidi mode is reported, with its value written into the line.
    if (settings.bidiMode != 0)
        report.missing("setting", "BIDIMODE=" + std::to_string(settings.bidiMode),
                       "right-to-left layout is not carried out by this build", "publication");
    if (settings.noPrintScreen)
        report.missing("setting", "NOPRINTSCRN=Yes",
                       "the Print Screen key is not blocked by this build", "publication");
}

void checkUses(const PublicationModel& model, const CommandRegistry& registry, Package& package,
               CheckReport& report) {
    const PublicationUses uses = collectUses(model);
    for (const ScriptUse& script : uses.scripts)
        checkScript(script, registry, package, report);
    // Asked once for all Flash objects; an empty text means nothing is missing, and then no Flash
    // object is reported.
    const std::string flashMissing = TTomeletFlash::missingFlashPlayer();
    for (const ObjectUse& object : uses.objects)
        if (object.type == ObjectType::Flash && !flashMissing.empty())
            report.missing("object class", "Flash", flashMissing, object.place.text());
    // Each face is asked of the font database once: publications name few faces many times.
    std::map<std::string, bool> installedFaces;
    for (const NamedUse& font : uses.fonts) {
        // try_emplace adds a face only on its first use, so the font database is asked once per
        // face. Every later use reads the stored answer and still gets its own report line.
        const auto [face, added] = installedFaces.try_emplace(font.name, false);
        if (added) face->second = fontInstalled(font.name);
        if (!face->second)
            report.missing("font", font.name, "not installed and not among the publication's files",
                           font.place.text());
    }
    // The same rule as for file arguments in scripts: variable names and addresses are skipped.
    for (const NamedUse& file : uses.files)
        if (namesFileToCheck(file.name) && !package.extractor().Finds(file.name))
            report.missing("file", file.name,
                           "neither among the publication's files nor on disk beside it",
                           file.place.text());
    // An effect counts when it is built in or when the registry has it, which includes effects
    // from plug-ins loaded earlier in the check.
    for (const NamedUse& effect : uses.effects)
        if (!builtInEffectIndex(effect.name) && !registry.FindEffect(effect.name))
            report.missing("effect", effect.name,
                           "neither built in nor registered by a plug-in it found",
                           effect.place.text());
    checkSettings(model.settings, report);
}

} // namespace

int checkPublication(const std::filesystem::path& publication, CommandRegistry& registry,
                     PlugIns* plugIns, std::ostream& report) {
    // Removes the package's fonts when the package closes, so it outlives the package.
    QtFontHost fonts;
    Package package;
    const LoadedPublication loaded = openPublication(package, publication);
    // An unreadable publication gives a single line naming the file and exit status 2; nothing
    // else is checked.
    if (loaded.failure) {
        report << publication.string() << ": " << loaded.failure->detail << '\n';
        return 2;
    }
    CheckReport lines(report);
    // Both the plug-in check and the use checks write through the same report, so one count covers
    // them all.
    PlugInCheck plugInCheck(package, plugIns, lines);
    package.installer().LoadPlugins(plugInCheck);
    package.installer().InstallFonts(fonts);
    // The package's fonts are installed just before, so packaged faces pass fontInstalled.
    checkUses(loaded.model, registry, package, lines);
    package.ClosePackage(true);
    // 0 when no line was written, otherwise 1.
    return lines.count() == 0 ? 0 : 1;
}

} // namespace tomelet
