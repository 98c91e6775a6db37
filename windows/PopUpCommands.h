#pragma once

#include "windows/FloatingWindowHost.h"

#include <QFont>
#include <functional>

namespace tomelet {

class CommandRegistry;

// Balloon, StickyNote, PopUpImage, Menu and MenuEx, with the dialog font of the publication.
// The host's parts must outlive the registry's handlers.
void bindPopUpCommands(CommandRegistry& registry, FloatingWindowHost host,
                       std::function<QFont()> dialogFont);

} // namespace tomelet
