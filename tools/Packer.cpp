/*
 * Packs a publication folder into a player executable or a bare package. The steps are: check the
 * player and the tail, load the manifest, build a PackingPlan with planPackage, write it through
 * PackageWriter into OUTPUT.partial, and rename that file to OUTPUT. An empty player path means a
 * bare package. When the request also names standaloneFrom, a standalone prefix is written first
 * and replaces the player as the base. Errors other than PackError are rethrown as PackError.
 */
#include "tools/Packer.h"

#include "package/InputStream.h"
#include "package/PackageWriter.h"
#include "tools/FileInputStream.h"
#include "tools/PackError.h"
#include "tools/PackingPlan.h"
#include "tools/StandaloneProgram.h"

#include <optional>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

// The tail and the package marker together have to fit inside the area at the end of the file that
// the player searches for the marker.
static_assert(LargestTail == MarkerSearchLimit - static_cast<std::int64_t>(PackageMarker.size()));

std::string readTail(const fs::path& path) {
    if (!fs::is_regular_file(path)) throw PackError("the tail " + path.string() + " is not a file");
    std::string tail = readWholeFile(path);
    if (static_cast<std::int64_t>(tail.size()) > LargestTail)
        throw PackError("the tail " + path.string() + " is " + std::to_string(tail.size()) +
                        " bytes; the player finds the package only behind a tail of at most " +
                        std::to_string(LargestTail) + " bytes");
    return tail;
}

void checkPlayer(const PackRequest& request) {
    if (!fs::is_regular_file(request.player))
        throw PackError("the player executable " + request.player.string() +
                        (fs::exists(request.player) ? " is not a file" : " does not exist"));
    std::error_code error;
    // A missing output sets the error and returns false, so an output that does not exist yet
    // passes.
    if (fs::equivalent(request.player, request.output, error))
        throw PackError("the output " + request.output.string() +
                        " would replace the player executable it is made from");
}

std::optional<Manifest> loadManifest(const PackRequest& request) {
    // An explicit --manifest is read even when the folder has its own; without either, the plan is
    // made with no manifest.
    if (!request.manifest.empty()) return readManifest(request.manifest);
    const fs::path inFolder = request.folder / ManifestFileName;
    if (fs::exists(inFolder)) return readManifest(inFolder);
    return std::nullopt;
}

std::vector<LibRec> writePackage(const PackingPlan& plan, const fs::path& player,
                                 const fs::path& path, std::string_view tail) {
    PackageWriter writer(path, player);
    for (const PlannedEntry& entry : plan.entries) {
        // An entry planned with no source gets a directory record but no data.
        if (entry.source.empty()) {
            writer.addEntryWithoutData(entry.details);
            continue;
        }
        FileInputStream data(entry.source);
        writer.addEntry(entry.details, data);
    }
    // finish writes the directory and then the tail after the entries' data.
    writer.finish(plan.directory, tail);
    return writer.entries();
}

} // namespace

PackResult packPublication(const PackRequest& request) {
    if (request.output.empty()) throw PackError("no output file given");
    try {
        if (!request.player.empty()) checkPlayer(request);
        const std::string tail = request.tail.empty() ? std::string() : readTail(request.tail);
        const std::optional<Manifest> manifest = loadManifest(request);
        // The output, the player and the tail go into the skip list that planPackage is given.
        std::vector<fs::path> skipped = {request.output};
        for (const fs::path& input : {request.player, request.tail})
            if (!input.empty()) skipped.push_back(input);
        const PackingPlan plan = planPackage(request.folder, manifest, skipped);

        // Written beside the output and renamed, so a failure never leaves half a package
        // under the output's name.
        const fs::path partial = request.output.string() + ".partial";
        // A standalone program starts with the launcher and everything the player needs.
        const fs::path prefix = request.output.string() + ".standalone";
        // Standalone needs both a player, the launcher it starts from, and the folder that
        // standaloneFrom names.
        const bool standalone = !request.player.empty() && !request.standaloneFrom.empty();
        PackResult result;
        try {
            if (standalone)
                writeStandalonePrefix(request.player, request.standaloneFrom, plan, prefix);
            result.entries =
                writePackage(plan, standalone ? prefix : request.player, partial, tail);
            if (standalone) fs::remove(prefix);
            // Only executables get mode 0755; a bare package keeps the mode it was created with.
            if (!request.player.empty())
                fs::permissions(partial, fs::perms::owner_all | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read |
                                             fs::perms::others_exec);
            fs::rename(partial, request.output);
        } catch (...) {
            std::error_code ignored;
            fs::remove(partial, ignored);
            fs::remove(prefix, ignored);
            throw;
        }
        result.directory = plan.directory;
        // The size is read from the renamed output, the file the caller is given.
        result.fileSize = fs::file_size(request.output);
        return result;
    } catch (const PackError&) {
        throw;
    } catch (const std::exception& failure) {
        // Manifest, stream, writer and file-system faults all carry their own what and where.
        throw PackError(failure.what());
    }
}

} // namespace tomelet
