#pragma once

#include "engine/FunctionFile.h"

#include <string>
#include <string_view>

namespace tomelet {

class Package;

// Where function files come from: the playing package, and in a test run the folder that
// holds the author's function files.
struct FunctionFileSource {
    const Package* package = nullptr;
    // A publication path; a name without a drive is taken from it. Empty outside test runs.
    std::string testRunFolder;
};

// Loads function files and keeps the last one, so that calling one function again and again
// reads it once.
class TFunctionLoader {
public:
    // True when `file` is the function loaded last (names without case), or when it was read
    // now: from the package entry of that name, else from the disk. False when it cannot be
    // read; the last function is forgotten then.
    bool LoadFunction(std::string_view file, const FunctionFileSource& source);

    const FunctionDefinition& function() const { return function_; }
    const std::string& loadedFile() const { return loadedFile_; }
    // How many files were read, for telling a cached call from a read one.
    int readCount() const { return readCount_; }

private:
    std::string loadedFile_;
    FunctionDefinition function_;
    int readCount_ = 0;
};

} // namespace tomelet
