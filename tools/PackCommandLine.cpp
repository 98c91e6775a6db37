/*
 * Parses tomelet-pack's arguments into a PackCommand in two steps. The loop stores each option's
 * value in a map under its long name, and takes the one argument that does not start with "-" (or
 * is exactly "-") as the folder. The checks that follow pick the action from that map and reject
 * combinations that do not fit it. --help ends parsing before those checks. packUsage joins the
 * option text with the manifest format.
 */
#include "tools/PackCommandLine.h"

#include "tools/Manifest.h"
#include "tools/PackError.h"

#include <map>
#include <optional>

namespace tomelet {
namespace {

// The tail limit named in this text is held equal to LargestTail by the static_assert below.
constexpr std::string_view Options = R"(Usage: tomelet-pack [options] FOLDER -o OUTPUT
       tomelet-pack --list PACKAGE
       tomelet-pack --extract PACKAGE FOLDER
       tomelet-pack --convert PROGRAM.exe -o OUTPUT
       tomelet-pack --standalone FOLDER -o OUTPUT

Packs a publication folder (RUNTIME.PUB and the files it embeds, with an
optional package.manifest) into a player executable: a copy of the player with
the package appended, mode 0755. With --bare it writes the package alone, for
"tomelet /R OUTPUT".

Options:
  -o, --output FILE    the file to write (required); it appears only when
                       complete
  --player FILE        the player executable to copy (default: the launcher
                       beside tomelet-pack, which runs the installed player and
                       says what to install where it is missing)
  --bare               write a bare package instead of a player executable
  --standalone         write a player executable that plays where neither the
                       player nor Qt is installed: it carries the player, the
                       libraries and plug-ins it needs (the web engine only for
                       browser and Flash objects, the media stack only for sound
                       and video), compressed; the first start unpacks them into
                       ~/.cache/tomelet/standalone, later starts reuse them
  --manifest FILE      the manifest to use (default: FOLDER/package.manifest
                       when it exists)
  --tail FILE          bytes to append after the package (such as a signature
                       block); at most 9993 bytes
  -v, --verbose        list every entry written
  --list PACKAGE       list the entries of a player executable or a bare
                       package
  --extract PACKAGE    write the files of a player executable or a bare package
                       into FOLDER (created when missing), with a
                       package.manifest that packs them again; names that would
                       leave FOLDER, entries past the end of the file and files
                       that exist already are refused before anything is
                       written
  --convert PROGRAM    write the package of a publication made for Windows
                       (PROGRAM.exe, or any packed publication) into a player
                       executable (or, with --bare, a bare package) and print
                       what of it will not work here, as "tomelet --check"
                       reports it (Windows-only plug-ins, missing files)
  -h, --help           show this text

Each option may be given once; "--option=VALUE" works as well as
"--option VALUE". Errors name the file and line at fault and exit with status 1.

)";

// longName is the map key under which a value is stored, so that short and long spellings of one
// option count as the same option.
struct OptionKind {
    std::string_view longName;
    bool takesValue;
};

// Options by every spelling the command line accepts.
const std::map<std::string_view, OptionKind>& knownOptions() {
    // A function-local static is built on the first call and shared by every later lookup.
    static const std::map<std::string_view, OptionKind> known = {
        {"-o", {"--output", true}},
        {"--output", {"--output", true}},
        {"--player", {"--player", true}},
        {"--bare", {"--bare", false}},
        {"--standalone", {"--standalone", false}},
        {"--manifest", {"--manifest", true}},
        {"--tail", {"--tail", true}},
        {"-v", {"--verbose", false}},
        {"--verbose", {"--verbose", false}},
        {"-h", {"--help", false}},
        {"--list", {"--list", true}},
        {"--extract", {"--extract", true}},
        {"--convert", {"--convert", true}},
        {"--help", {"--help", false}},
    };
    return known;
}

// Changing LargestTail breaks the build until the help text and this check are updated together.
static_assert(LargestTail == 9993, "the --help text names the tail limit");

} // namespace

PackCommand parsePackCommandLine(const std::vector<std::string>& arguments,
                                 const std::filesystem::path& defaultPlayer) {
    std::map<std::string_view, std::string> given;
    std::optional<std::string> folder;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Only "-" alone is taken as a positional argument among words that start with a dash, so
        // a folder named "-x" is read as an unknown option.
        if (!argument.starts_with('-') || argument == "-") {
            if (folder)
                throw PackError("more than one folder given: \"" + *folder + "\" and \"" +
                                argument + "\"");
            folder = argument;
            continue;
        }
        // The split is at the first '=', so "--output=a=b" gives the value "a=b"; with no '=',
        // substr(0, npos) keeps the whole argument.
        const std::size_t equals = argument.find('=');
        const std::string spelling = argument.substr(0, equals);
        const auto known = knownOptions().find(spelling);
        if (known == knownOptions().end())
            throw PackError("unknown option " + spelling + " (see tomelet-pack --help)");
        const OptionKind& option = known->second;
        std::string value;
        // A value may follow the option as the next argument even when that argument starts with a
        // dash: "-o --bare" sets the output to "--bare".
        if (!option.takesValue) {
            if (equals != std::string::npos)
                throw PackError(std::string(option.longName) + " takes no value");
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (index + 1 < arguments.size()) {
            value = arguments[++index];
        } else {
            throw PackError(std::string(option.longName) + " needs a value");
        }
        // This also catches an explicit empty value such as "--output=".
        if (option.takesValue && value.empty())
            throw PackError(std::string(option.longName) + " needs a value");
        // Duplicates are found by long name, so "-o a --output b" fails with "--output is given
        // twice".
        if (!given.emplace(option.longName, value).second)
            throw PackError(std::string(option.longName) + " is given twice");
    }

    PackCommand command;
    // Help returns before the action checks, but unknown options and duplicates have already been
    // rejected by the loop.
    if (given.contains("--help")) {
        command.help = true;
        return command;
    }
    // Each contains() counts as 0 or 1, so actions is the number of the three actions given.
    const int actions = int(given.contains("--list")) + int(given.contains("--extract")) +
                        int(given.contains("--convert"));
    if (actions > 1) throw PackError("--list, --extract and --convert exclude each other");
    if (given.contains("--list") || given.contains("--extract")) {
        const bool listing = given.contains("--list");
        // Listing and extracting write no package, so every packing option is refused rather than
        // ignored.
        for (const std::string_view packingOnly : {"--output", "--player", "--bare", "--manifest",
                                                   "--tail", "--verbose", "--standalone"})
            if (given.contains(packingOnly))
                throw PackError(std::string(packingOnly) + " only applies to packing");
        command.action = listing ? PackAction::List : PackAction::Extract;
        // The key is known to be present here, so operator[] reads the stored value and adds
        // nothing to the map.
        command.package = listing ? given["--list"] : given["--extract"];
        if (listing && folder)
            throw PackError("--list takes only the package; \"" + *folder + "\" is one too many");
        if (!listing && !folder)
            throw PackError("no folder to extract into given: --extract PACKAGE FOLDER");
        if (!listing) command.extractFolder = *folder;
        return command;
    }
    // Convert takes its input from --convert, while plain packing needs the positional folder;
    // both then share the output and player checks below.
    const bool converting = given.contains("--convert");
    if (converting) {
        // The publication's own manifest comes with its package.
        for (const std::string_view packingOnly : {"--manifest", "--tail"})
            if (given.contains(packingOnly))
                throw PackError(std::string(packingOnly) + " does not apply to --convert");
        if (folder)
            throw PackError("--convert takes only the program; \"" + *folder +
                            "\" is one too many");
        command.action = PackAction::Convert;
        command.package = given["--convert"];
    } else if (!folder) {
        throw PackError("no publication folder given (see tomelet-pack --help)");
    }
    // Both packing and converting need --output.
    if (!given.contains("--output")) throw PackError("no output file given: add -o OUTPUT");
    if (given.contains("--bare") && given.contains("--player"))
        throw PackError("--bare and --player exclude each other");
    if (given.contains("--bare") && given.contains("--standalone"))
        throw PackError("--bare and --standalone exclude each other");
    // Only the flag is set here; the caller fills PackRequest.standaloneFrom.
    command.standalone = given.contains("--standalone");
    command.verbose = given.contains("--verbose");
    PackRequest& request = command.request;
    if (folder) request.folder = *folder;
    request.output = given["--output"];
    // operator[] yields an empty string for an absent option, and packPublication reads an empty
    // manifest or tail path as not given.
    request.manifest = given["--manifest"];
    request.tail = given["--tail"];
    // With --bare the player stays empty, which packPublication takes as a request for a bare
    // package with no executable around it.
    if (!given.contains("--bare"))
        request.player =
            given.contains("--player") ? std::filesystem::path(given["--player"]) : defaultPlayer;
    return command;
}

std::string packUsage() {
    return std::string(Options) + std::string(manifestHelp());
}

} // namespace tomelet
