#pragma once

#include <filesystem>

namespace tomelet {

enum class PublicationProbe {
    Publication,    // a package with a publication text at the end of the file
    NotPublication, // readable, but no package (or a damaged one, or one without its text)
    Unreadable,     // missing, not a regular file, or not readable
};

// Whether a file carries a publication the player can play: a packed publication, a bare
// package, or a Windows program with a package appended. Reads only the end of the file and
// the package's directory.
PublicationProbe probePublication(const std::filesystem::path& file);

} // namespace tomelet
