#pragma once

#include <string_view>

namespace tomelet {

// Whether `name` (bare, any case) is a variable that a run from a web page may neither read
// nor change: it holds a credential or decides where the player sends data (the mail server
// and its log-in, the settings of every HTTP request) or, like [Clipboard], reaches beyond
// the publication.
bool isKeptFromWebPages(std::string_view name);

} // namespace tomelet
