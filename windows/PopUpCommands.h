#pragma once

#include "windows/FloatingWindowHost.h"

#include <QFont>
#include <functional>
#include <vector>

namespace tomelet {

class CommandRegistry;

// Balloon, StickyNote, PopUpImage, Menu and MenuEx, with the dialog font of the publication;
// `windowBackgrounds` are those of the open custom windows, where objects are looked for
// first. The host's parts must outlive the registry's handlers.
void bindPopUpCommands(CommandRegistry& registry, FloatingWindowHost host,
                       std::function<QFont()> dialogFont,
                       std::function<std::vector<QWidget*>()> windowBackgrounds);

} // namespace tomelet
