#pragma once

#include "engine/ArgumentKind.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tomelet {

// The action language's own name among the languages a function file may be written in.
inline constexpr std::string_view ActionLanguageName = "Tomelet";
inline constexpr std::size_t MaximumFunctionParameters = 9;

struct FunctionParameter {
    // As the header writes it, "[Name]" mostly: the text the body is searched for.
    std::string name;
    ArgumentKind kind = ArgumentKind::Text;
};

// A function file read: its parameters, language and body.
struct FunctionDefinition {
    std::array<FunctionParameter, MaximumFunctionParameters> parameters;
    std::size_t parameterCount = 0;
    std::string language{ActionLanguageName};
    // The lines after the header, as written, each ended by CR LF.
    std::string body;
};

// Reads any bytes as a function file. When the first line is "{Tomelet Function}" the header
// runs to the line "{End}" (to the end of the file when there is none): "Key=Value" lines,
// of which "Language" names the language and each "Param" (up to nine) adds a parameter
// "name|kind"; the rest is the body. A file without that first line is all body, in the action
// language, without parameters.
FunctionDefinition parseFunctionFile(std::string_view bytes);

// The kind a Param line names: "Number", "Mixed", "FileName", "Variable", "DataFile", and
// Text for any other name.
ArgumentKind functionParameterKind(std::string_view name);

// Files larger than this are refused rather than read into memory.
inline constexpr std::size_t MaximumFunctionFileSize = 64u * 1024u * 1024u;

} // namespace tomelet
