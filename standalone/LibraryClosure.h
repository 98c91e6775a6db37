#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tomelet {

// The folders the system's loader searches for a library named without a path: those of
// `configuration` (/etc/ld.so.conf and the files it includes), then the default ones.
std::vector<std::filesystem::path>
loaderSearchFolders(const std::filesystem::path& configuration = "/etc/ld.so.conf");

// The libraries `programs` need, directly and through each other, each found as the loader
// finds it: in the first of `folders` that holds a 64-bit ELF file of that name. Names that
// `provided` accepts are left out, with what only they need. Throws BundleError naming the
// first library that is nowhere, or a program that is no readable ELF file.
std::map<std::string, std::filesystem::path>
libraryClosure(const std::vector<std::filesystem::path>& programs,
               const std::vector<std::filesystem::path>& folders,
               const std::function<bool(const std::string&)>& provided);

// Whether every Linux desktop of the platform has the library as part of the system: the C
// library and its loader, and the vendor drivers of the X and GL stack, which must be the
// machine's own.
bool isSystemLibrary(const std::string& name);

} // namespace tomelet
