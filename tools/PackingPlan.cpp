/*
 * Turns a publication folder, and optionally its parsed manifest, into the ordered list of entries
 * to pack plus the directory settings. When the manifest has entry lines, each listed entry is
 * checked and planned in manifest order. Without them, the folder is scanned recursively and every
 * eligible file becomes an entry in sorted path order. Either way RUNTIME.PUB ends up first, and
 * each picture entry gets its size and transparency from the manifest or else from the picture's
 * own header. Every problem is thrown as PackError, naming the file that caused it and, for
 * manifests, the line.
 */
#include "tools/PackingPlan.h"

#include "platform/CodePage.h"
#include "tools/EntryNaming.h"
#include "tools/FileInputStream.h"
#include "tools/PackError.h"
#include "tools/PictureSniffer.h"

#include <algorithm>
#include <map>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

// Entry names are held in the code page, so they are converted to UTF-8 before going into a
// message.
std::string quotedName(std::string_view codePageText) {
    return "\"" + toUtf8(codePageText) + "\"";
}

bool isPublicationText(std::string_view name) {
    return equalsIgnoreCase(name, PublicationTextName);
}

// The folder's publication text, whatever the case of its name (it was written on Windows).
std::optional<fs::path> findPublicationText(const fs::path& folder) {
    // An exactly spelled RUNTIME.PUB is returned as soon as it is met. Case variants count only
    // when no exact match is met, and two or more of them are refused rather than picked by
    // iteration order.
    std::vector<fs::path> found;
    for (const fs::directory_entry& item : fs::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        if (item.is_regular_file() && isPublicationText(name)) {
            if (name == PublicationTextName) return item.path();
            found.push_back(item.path());
        }
    }
    if (found.size() > 1)
        throw PackError(folder.string() + " holds more than one RUNTIME.PUB differing only in " +
                        "letter case; keep one");
    if (found.empty()) return std::nullopt;
    return found.front();
}

[[noreturn]] void failWithoutPublicationText(const fs::path& folder) {
    throw PackError(folder.string() + " has no RUNTIME.PUB (the publication text)");
}

// Fills in the picture facts the manifest leaves out, from the picture's own header.
void settlePictureFacts(PlannedEntry& planned, const ManifestEntry* given,
                        const std::string& origin) {
    // Manifest values always win; the header only fills what the manifest left out. The height is
    // taken whenever the width is given, so the manifest is expected to set both together.
    EntrySpec& details = planned.details;
    const bool sizeGiven = given && given->imageWidth;
    const bool transparencyGiven = given && given->imageHasTransparency;
    if (sizeGiven) {
        details.imageWidth = *given->imageWidth;
        details.imageHeight = *given->imageHeight;
    }
    if (transparencyGiven) details.imageHasTransparency = *given->imageHasTransparency;
    if (sizeGiven && transparencyGiven) return;
    const std::string advice = given ? "give size=WIDTHxHEIGHT on its entry line"
                                     : "list it in " + std::string(ManifestFileName) +
                                           " with size=WIDTHxHEIGHT, or with type=1";
    // An entry without data has nothing to read a header from. A missing size is then an error,
    // while a missing transparency keeps the EntrySpec default.
    if (planned.source.empty()) {
        if (!sizeGiven)
            throw PackError(origin + "picture entry " + quotedName(details.name) +
                            " has no data to read its size from; " + advice);
        return;
    }
    const std::optional<PictureFacts> facts = sniffPicture(readWholeFile(planned.source));
    // A file that is no recognised picture is an error only when the size is still unknown. With
    // the size given, transparency keeps its default.
    if (!facts) {
        if (!sizeGiven)
            throw PackError(
                origin + "cannot read the size of the picture " + planned.source.string() +
                " (not a PNG, GIF, BMP or JPEG file, or its header is damaged); " + advice);
        return;
    }
    if (!sizeGiven) {
        details.imageWidth = facts->width;
        details.imageHeight = facts->height;
    }
    if (!transparencyGiven) details.imageHasTransparency = facts->transparent;
}

PlannedEntry planManifestEntry(const fs::path& folder, const ManifestEntry& entry,
                               const std::string& origin) {
    PlannedEntry planned;
    planned.details.name = entry.name;
    // The type defaults from the entry name, and compression is on unless the manifest switches it
    // off.
    planned.details.type = entry.type.value_or(defaultEntryType(entry.name));
    planned.details.compress = entry.compress.value_or(true);
    if (entry.withoutData) {
        if (isPublicationText(entry.name))
            throw PackError(origin + "RUNTIME.PUB cannot be an entry without data");
    } else {
        // The source is resolved against the folder, either the manifest's own path or one derived
        // from the entry name. It must be an existing regular file, and the message tells a
        // missing path apart from a folder or other non-file.
        planned.source =
            folder / (entry.source.empty() ? defaultSourcePath(entry.name) : entry.source);
        if (!fs::is_regular_file(planned.source))
            throw PackError(origin + "the source file " + planned.source.string() + " of entry " +
                            quotedName(entry.name) +
                            (fs::exists(planned.source) ? " is not a file" : " does not exist"));
    }
    // Picture facts on a non-picture entry are an error rather than being ignored.
    const bool pictureFactsGiven = entry.imageWidth || entry.imageHasTransparency;
    if (planned.details.type == EntryType::Picture)
        settlePictureFacts(planned, &entry, origin);
    else if (pictureFactsGiven)
        throw PackError(origin + "size and transparent apply only to pictures (type 3)");
    return planned;
}

std::vector<PlannedEntry> planFromManifest(const fs::path& folder, const Manifest& manifest) {
    std::vector<PlannedEntry> entries;
    std::optional<PlannedEntry> publicationText;
    for (const ManifestEntry& entry : manifest.entries) {
        const std::string origin = manifest.fileName + ":" + std::to_string(entry.line) + ": ";
        PlannedEntry planned = planManifestEntry(folder, entry, origin);
        // The publication text is held back and placed first later. If the manifest lists it
        // twice, the later line wins.
        if (isPublicationText(entry.name))
            publicationText = std::move(planned);
        else
            entries.push_back(std::move(planned));
    }
    // A manifest may leave out RUNTIME.PUB. It is then taken from the folder with default details,
    // still as the first entry.
    if (!publicationText) {
        const std::optional<fs::path> source = findPublicationText(folder);
        if (!source) failWithoutPublicationText(folder);
        publicationText = PlannedEntry{{std::string(PublicationTextName)}, *source};
    }
    entries.insert(entries.begin(), std::move(*publicationText));
    return entries;
}

// fs::equivalent also matches the same file reached through another path. A comparison that fails,
// for instance on a path that does not exist, counts as not skipped.
bool isSkipped(const fs::path& path, const std::vector<fs::path>& skipped) {
    return std::any_of(skipped.begin(), skipped.end(), [&](const fs::path& other) {
        std::error_code error;
        return fs::equivalent(path, other, error);
    });
}

std::vector<PlannedEntry> planFromFolder(const fs::path& folder,
                                         const std::vector<fs::path>& skipped) {
    std::map<std::string, fs::path> files; // by relative path, so the package is reproducible
    for (auto item = fs::recursive_directory_iterator(folder);
         item != fs::recursive_directory_iterator(); ++item) {
        const fs::path relative = item->path().lexically_relative(folder);
        // Names starting with a dot are hidden: such files are dropped and such folders are not
        // descended into.
        if (item->path().filename().string().starts_with('.')) {
            if (item->is_directory()) item.disable_recursion_pending();
            continue;
        }
        // Only the manifest at the folder's top level is left out, since the whole relative path
        // is compared with the bare file name; one in a subfolder is packed.
        if (!item->is_regular_file() || relative == ManifestFileName ||
            isSkipped(item->path(), skipped))
            continue;
        files.emplace(relative.generic_string(), item->path());
    }

    std::vector<PlannedEntry> entries;
    std::map<std::string, fs::path, CaseInsensitiveLess> byName;
    for (const auto& [relative, path] : files) {
        std::string utf8Name = relative;
        // Subfolders become backslash-separated entry names, e.g. pics/cover.png becomes
        // pics\cover.png. That name must then fit the current code page exactly and stay within
        // LargestEntryName bytes.
        std::replace(utf8Name.begin(), utf8Name.end(), '/', '\\');
        std::optional<std::string> name = toCodePageExactly(utf8Name);
        if (!name)
            throw PackError(path.string() + ": the name has characters the " +
                            std::string(CodePage::current().name()) +
                            " code page cannot hold; rename the file or list it in " +
                            std::string(ManifestFileName));
        if (name->size() > LargestEntryName)
            throw PackError(path.string() + ": the name is longer than the " +
                            std::to_string(LargestEntryName) + " bytes a package name can hold");
        // Any spelling of the publication text's name is stored under the canonical name. Only a
        // top-level file qualifies, since a subfolder name keeps its backslash prefix.
        if (isPublicationText(*name)) *name = PublicationTextName;
        // byName compares without case, so pics/Logo.png and PICS/logo.PNG collide here and the
        // pack fails rather than keeping two names that compare equal.
        const auto [existing, added] = byName.emplace(*name, path);
        if (!added)
            throw PackError(existing->second.string() + " and " + path.string() +
                            " would both be the entry " + quotedName(*name) +
                            " (entry names compare without case)");
        PlannedEntry planned{{*name, defaultEntryType(*name)}, path};
        if (planned.details.type == EntryType::Picture)
            settlePictureFacts(planned, nullptr, path.string() + ": ");
        // The sorted map can place the publication text anywhere, so it is moved to the front
        // here; the other entries keep their sorted order.
        if (isPublicationText(*name))
            entries.insert(entries.begin(), std::move(planned));
        else
            entries.push_back(std::move(planned));
    }
    // This catches a folder with no top-level RUNTIME.PUB, including an empty folder.
    if (entries.empty() || !isPublicationText(entries.front().details.name))
        failWithoutPublicationText(folder);
    return entries;
}

// The player would silently show no splash or preview for a name the package lacks.
void checkImageNames(const PackingPlan& plan, const Manifest& manifest) {
    // An empty name means the setting is unused. The line number comes from settingLines, which
    // must hold every setting that names an image, or at() throws std::out_of_range.
    auto check = [&](const std::string& setting, const std::string& name) {
        if (name.empty()) return;
        const bool isEntry =
            std::any_of(plan.entries.begin(), plan.entries.end(), [&](const PlannedEntry& entry) {
                return equalsIgnoreCase(entry.details.name, name);
            });
        if (!isEntry)
            throw PackError(manifest.fileName + ":" +
                            std::to_string(manifest.settingLines.at(setting)) + ": the " + setting +
                            " image " + quotedName(name) + " is not an entry of the package");
    };
    check("splash", plan.directory.splashImage);
    check("preview", plan.directory.previewImage);
}

} // namespace

PackingPlan planPackage(const fs::path& folder, const std::optional<Manifest>& manifest,
                        const std::vector<fs::path>& skipped) {
    if (!fs::is_directory(folder)) throw PackError(folder.string() + " is not a folder");
    PackingPlan plan;
    if (manifest) plan.directory = manifest->directory;
    // A manifest without entry lines still supplies the directory settings, but the entries then
    // come from scanning the folder. The skipped list is consulted only on that scanning path.
    plan.entries = manifest && !manifest->entries.empty() ? planFromManifest(folder, *manifest)
                                                          : planFromFolder(folder, skipped);
    if (manifest) checkImageNames(plan, *manifest);
    return plan;
}

} // namespace tomelet
