#pragma once

namespace tomelet {

class CommandRegistry;
class TWorkForm;

// Binds SetPageBackground, SetPageEffect, ShowMasterPage and HideMasterPage to the pages of
// `window`.
void bindPageCommands(CommandRegistry& registry, TWorkForm& window);

} // namespace tomelet
