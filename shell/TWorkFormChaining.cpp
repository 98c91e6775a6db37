// Another publication in the publication window: RunTomelet closes the playing one without
// ending the player, and the next one takes its place whole.

#include "engine/VariableStore.h"
#include "package/imagecache/ImageCache.h"
#include "pages/TTLPageList.h"
#include "shell/TWorkForm.h"

namespace tomelet {

bool TWorkForm::beginChaining(bool closeWindows) {
    if (!closeQuery()) return false;
    closeSteps(closeWindows);
    return true;
}

void TWorkForm::closeForChaining(bool clearVariables) {
    const bool coveredMonitor = publication_->style == WindowStyle::FullScreen;
    // The publication goes whole, before the variables and pictures it may use.
    installPublication(std::make_unique<PlayingPublication>(
        images_, ChainedStart{.keepsWindowPlace = !coveredMonitor}));
    // A window that covers the monitor goes on showing its pages' place until the next
    // publication's start page shows.
    if (coveredMonitor) publication_->pages().show();
    host_->publicationReplaced();
    if (clearVariables) variables_.ClearVariables({});
    images_.Clear();
    clearMask();
}

} // namespace tomelet
