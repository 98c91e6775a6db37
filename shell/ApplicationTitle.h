#pragma once

#include <string>
#include <string_view>

namespace tomelet {

// The application title ([AppTitle], TITLE=), kept by the player itself: given to Qt as the
// application's display name, it would be appended to the title of every window and dialog
// on X11 ("Note — Publication"), where the publication's titles must show as they are.
const std::string& applicationTitle();
void setApplicationTitle(std::string_view title);

} // namespace tomelet
