#pragma once

namespace tomelet {

class CommandRegistry;
class TWorkForm;

// Binds GotoPage, GotoPageNum, GotoFirstPage, GotoLastPage, GotoPrevPage, GotoNextPage and
// ReturnToPage to the pages of `window`. (The registry refuses them where page changes are
// not allowed.)
void bindNavigationCommands(CommandRegistry& registry, TWorkForm& window);

} // namespace tomelet
