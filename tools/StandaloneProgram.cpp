/*
 * Builds the start of a standalone program. The publication text in the plan's first entry is read
 * to learn which parts it uses, and the files those parts need are gathered, with generated files
 * written to a scratch folder beside the prefix. The launcher is then copied to the prefix and the
 * bundle appended to it. A BundleError on the way becomes a PackError.
 */
#include "tools/StandaloneProgram.h"

#include "package/InputStream.h"
#include "package/PublicationTextReader.h"
#include "standalone/BundleWriter.h"
#include "tools/FileInputStream.h"
#include "tools/PackError.h"
#include "tools/StandaloneContents.h"
#include "tools/StandaloneParts.h"

namespace tomelet {
namespace {

namespace fs = std::filesystem;

StandaloneParts partsOf(const PackingPlan& plan) {
    // An empty plan, or a first entry without a source, is rejected before anything is read.
    if (plan.entries.empty() || plan.entries.front().source.empty())
        throw PackError("a standalone program needs the publication text");
    const std::string text = readWholeFile(plan.entries.front().source);
    MemoryInputStream stream(text);
    const PublicationReadResult read = readPublicationText(stream);
    if (!read.success) throw PackError("the publication text cannot be read: " + read.errorMessage);
    return standalonePartsOf(read.model);
}

} // namespace

void writeStandalonePrefix(const fs::path& launcher, const fs::path& playerFolder,
                           const PackingPlan& plan, const fs::path& prefix) {
    const StandaloneParts parts = partsOf(plan);
    // For example, prefix "out/app" gives the scratch folder "out/app.files".
    const fs::path scratch = prefix.string() + ".files";
    std::error_code ignored;
    try {
        // Emptied first, so files left by an earlier run are not bundled. It is removed again
        // after success and after a BundleError.
        fs::remove_all(scratch, ignored);
        const std::vector<BundleFile> files =
            standaloneFiles(systemSources(playerFolder), parts, scratch);
        fs::copy_file(launcher, prefix, fs::copy_options::overwrite_existing);
        appendBundle(prefix, files);
    } catch (const BundleError& failure) {
        fs::remove_all(scratch, ignored);
        throw PackError(std::string("cannot make the standalone program: ") + failure.what());
    }
    fs::remove_all(scratch, ignored);
}

} // namespace tomelet
