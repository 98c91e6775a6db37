/*
 * Holds the application title in one function-local static string, which the getter returns by
 * reference and the setter overwrites.
 */
#include "shell/ApplicationTitle.h"

namespace tomelet {
namespace {

std::string& title() {
    static std::string kept;
    return kept;
}

} // namespace

const std::string& applicationTitle() {
    return title();
}

void setApplicationTitle(std::string_view text) {
    title() = text;
}

} // namespace tomelet
