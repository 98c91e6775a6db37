#pragma once

namespace tomelet {

// Qt WebEngine reports on every start how it set up its drawing (the "qt.webenginecontext"
// report, for developers). A normal run keeps it out of the terminal; QT_LOGGING_RULES
// still brings it back.
void quietEngineContextReport();

// Drawing in software where no GL context can be made is the player's choice, so the engine's
// note that it found no graphics back end tells nothing; every other message still goes out.
void quietSoftwareRenderingNotice();

} // namespace tomelet
