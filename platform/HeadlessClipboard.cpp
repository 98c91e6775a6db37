/*
 * Reports every clipboard write as a failure, since there is no clipboard.
 */
#include "platform/HeadlessClipboard.h"

namespace tomelet {

void HeadlessClipboard::setText(const std::string&) {
    reportFailure_("The clipboard cannot be written: this player runs without a window system, "
                   "so there is none.");
}

} // namespace tomelet
