#pragma once

#include "platform/AtomicFile.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

class Package;

struct VariablePair {
    std::string name;
    std::string value;
    bool operator==(const VariablePair&) const = default;
};

// The variables file of SaveVariables and LoadVariables: one "Name=Value" line per global
// variable, lines ended by CR LF, every carriage return inside written "[#13]" and every line
// feed "[#10]". Names starting with "*/*" are the publication's scratch variables and are
// never written.
std::string encodeVariablesFile(const std::vector<VariablePair>& globals);

struct DecodedVariables {
    // In file order, to be assigned one after the other.
    std::vector<VariablePair> pairs;
    // Lines without "=" or with an empty name, which carry nothing to assign.
    std::size_t ignoredLines = 0;
    // The file ends inside a line (no line end after it): the file was cut short, and that
    // line's value may be incomplete. It is loaded all the same.
    bool unterminatedLastLine = false;
};

// Reads any bytes: a line ends at CR LF, CR or LF; it is split at its first "="; "[#13]"
// and "[#10]" become the characters again.
DecodedVariables decodeVariablesFile(std::string_view bytes);

struct VariablesFileOutcome {
    bool success = false;
    std::string error; // for [LastError] when not successful
    DecodedVariables variables;
};

// SaveVariables: `file` is a publication path (relative to the current folder).
VariablesFileOutcome saveVariablesFile(std::string_view file,
                                       const std::vector<VariablePair>& globals,
                                       const ChunkWriter& writer = {});

// LoadVariables: the package entry of that name when the package has one (in a test run the
// disk file the test run's file list gives for it), else the disk file `file`.
VariablesFileOutcome loadVariablesFile(std::string_view file, const Package* package);

// Files larger than this are refused rather than read into memory.
inline constexpr std::size_t MaximumVariablesFileSize = 256u * 1024u * 1024u;

} // namespace tomelet
