#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

// Where one of the player's modules (libraries it loads on first use) or support files is, by
// its name below the modules' folder ("libtomelet-media.so", "ruffle/ruffle.js"): in the
// build's folder when the running program lies in the build tree (the build's own player,
// tests, benchmarks, publications packed in the build folder), else in the installed player's
// folder (the player's own, when the player itself runs from <prefix>/lib/tomelet/). Never beside a publication: a file a browser or an archive put there must not run.
// A file that another user could change, or that lies in a folder another user could change,
// is never chosen; the reason goes to standard error and the result is empty, so loading
// fails. Otherwise the installed path when the file is nowhere, so loading fails with the
// loader's own reason.
std::string findProgramModule(std::string_view fileName);

// A folder as the file system knows it, whatever it is called.
struct FolderIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
};

// The same choice for a program at `program` (native, links resolved): `buildTree` is the
// build tree's folder, none when there is none to recognise. `refusal` says why a file found
// was not chosen.
std::string chooseProgramModule(std::string_view fileName, const std::filesystem::path& program,
                                std::optional<FolderIdentity> buildTree,
                                const std::filesystem::path& installedFolder, std::string& refusal);

} // namespace tomelet
