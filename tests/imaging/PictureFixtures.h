/*
 * Builds the path of a test picture under the source tree's tests/imaging/data folder and reads
 * that file whole into a byte string.
 */
#pragma once

#include "BuildFolders.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tomelet {

inline std::filesystem::path pictureFixturePath(const std::string& name) {
    return std::filesystem::path(TOMELET_SOURCE_DIR) / "tests/imaging/data" / name;
}

inline std::string readPictureFixture(const std::string& name) {
    // Binary mode keeps the bytes unaltered; a file that fails to open reports no error here.
    std::ifstream file(pictureFixturePath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace tomelet
