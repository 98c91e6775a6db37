#include "standalone/LibraryClosure.h"

#include "platform/ElfNeededLibraries.h"
#include "standalone/BundleFormat.h"

#include <array>
#include <fstream>
#include <glob.h>
#include <set>
#include <string_view>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

void readConfiguration(const fs::path& file, std::vector<fs::path>& folders, int depth) {
    std::ifstream input(file);
    std::string line;
    while (depth < 8 && std::getline(input, line)) {
        line = line.substr(0, line.find('#'));
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        line = line.substr(start, line.find_last_not_of(" \t\r") - start + 1);
        if (line.starts_with("include") && line.size() > 7 && (line[7] == ' ' || line[7] == '\t')) {
            std::string pattern = line.substr(line.find_first_not_of(" \t", 7));
            if (!pattern.starts_with('/')) pattern = (file.parent_path() / pattern).string();
            glob_t found{};
            if (::glob(pattern.c_str(), 0, nullptr, &found) == 0)
                for (std::size_t index = 0; index < found.gl_pathc; ++index)
                    readConfiguration(found.gl_pathv[index], folders, depth + 1);
            ::globfree(&found);
        } else if (line.starts_with('/')) {
            folders.emplace_back(line);
        }
    }
}

} // namespace

std::vector<fs::path> loaderSearchFolders(const fs::path& configuration) {
    std::vector<fs::path> folders;
    readConfiguration(configuration, folders, 0);
    for (const char* standard : {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64",
                                 "/usr/lib64", "/lib", "/usr/lib"})
        folders.emplace_back(standard);
    return folders;
}

std::map<std::string, fs::path>
libraryClosure(const std::vector<fs::path>& programs, const std::vector<fs::path>& folders,
               const std::function<bool(const std::string&)>& provided) {
    std::map<std::string, fs::path> found;
    std::vector<fs::path> waiting = programs;
    std::set<std::string> seen;
    while (!waiting.empty()) {
        const fs::path file = waiting.back();
        waiting.pop_back();
        const std::optional<std::vector<std::string>> needed = elfNeededLibraries(file);
        if (!needed) throw BundleError(file.string() + " is no readable 64-bit ELF file");
        for (const std::string& library : *needed) {
            if (provided(library) || !seen.insert(library).second) continue;
            fs::path where;
            // The file's own run path first, as the loader takes it (after LD_LIBRARY_PATH,
            // which packing does not look at).
            std::vector<fs::path> searched = elfLibraryFolders(file);
            searched.insert(searched.end(), folders.begin(), folders.end());
            for (const fs::path& folder : searched) {
                std::error_code error;
                const fs::path candidate = folder / library;
                if (fs::is_regular_file(candidate, error) && elfNeededLibraries(candidate)) {
                    where = candidate;
                    break;
                }
            }
            if (where.empty())
                throw BundleError(library + ", which " + file.string() +
                                  " needs, is in none of the loader's folders");
            found.emplace(library, where);
            waiting.push_back(where);
        }
    }
    return found;
}

bool isSystemLibrary(const std::string& name) {
    static constexpr std::array<std::string_view, 16> CLibrary = {"libc.so.6",
                                                                  "libm.so.6",
                                                                  "libdl.so.2",
                                                                  "libpthread.so.0",
                                                                  "librt.so.1",
                                                                  "libresolv.so.2",
                                                                  "libutil.so.1",
                                                                  "libanl.so.1",
                                                                  "libmvec.so.1",
                                                                  "libBrokenLocale.so.1",
                                                                  "libthread_db.so.1",
                                                                  "libc_malloc_debug.so.0",
                                                                  "libnss_files.so.2",
                                                                  "libnss_dns.so.2",
                                                                  "ld-linux-x86-64.so.2",
                                                                  "libmemusage.so"};
    // The GL vendors' drivers, which must match the machine's graphics; the dispatch and
    // kernel-interface libraries (libGLX, libEGL, libOpenGL, libdrm, libgbm) are carried, as
    // a minimal system lacks them, and load the machine's drivers.
    static constexpr std::array<std::string_view, 5> DriverPrefixes = {
        "libGLX_", "libEGL_", "libGLESv2_", "libglapi.", "libnvidia-"};
    for (const std::string_view library : CLibrary)
        if (name == library) return true;
    for (const std::string_view prefix : DriverPrefixes)
        if (name.starts_with(prefix)) return true;
    return false;
}

} // namespace tomelet
