#include "shell/PlayerPlugIns.h"

#include "engine/ActionEval.h"
#include "engine/ScriptHost.h"
#include "objects/FindObject.h"
#include "objects/TTomeletObj.h"
#include "package/Package.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "platform/CodePage.h"
#include "shell/TWorkForm.h"

namespace tomelet {

PlayerPlugIns::PlayerPlugIns(TWorkForm& window, Interpreter& interpreter, Package& package)
    : window_(window), interpreter_(interpreter), package_(package),
      plugIns_(interpreter, package, *this) {
    window_.onPlugInMessage = [this](std::int32_t code, std::int32_t value) {
        plugIns_.BroadcastMessage(code, value);
    };
}

PlayerPlugIns::~PlayerPlugIns() {
    window_.onPlugInMessage = {};
}

void PlayerPlugIns::publicationLoaded() {
    package_.installer().LoadPlugins(plugIns_);
    plugIns_.BroadcastMessage(TOMELET_MESSAGE_LOADED, 0);
}

// Asked only when a plug-in loads: the native window then exists from before its first show,
// so that the number stays the window's.
std::intptr_t PlayerPlugIns::windowHandle() const {
    return std::intptr_t(window_.winId());
}

std::vector<std::string> PlayerPlugIns::pageTitles() const {
    std::vector<std::string> titles;
    const TTLPageList& pages = window_.pageList();
    for (int index = 1; index < pages.count(); ++index)
        titles.push_back(pages.page(index)->name());
    return titles;
}

std::uint64_t PlayerPlugIns::objectWindowHandle(std::string_view objectName) const {
    const ObjectReference found = FindObject(window_.pageList(), {}, objectName);
    return found ? found.object->handle() : 0;
}

void PlayerPlugIns::showMessage(std::string_view text) {
    interpreter_.host().showError(text);
}

std::optional<std::intptr_t> PlayerPlugIns::renderPageImage(std::string_view pageTitle) {
    const TTLPageList& pages = window_.pageList();
    const int index = pages.indexOfName(pageTitle);
    if (index < 1) return std::nullopt;
    QWidget& background = pages.page(index)->background();
    pageImage_ = background.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pageImageView_ = {pageImage_.width(), pageImage_.height(),
                      std::int32_t(pageImage_.bytesPerLine()),
                      reinterpret_cast<const std::uint32_t*>(pageImage_.constBits())};
    return reinterpret_cast<std::intptr_t>(&pageImageView_);
}

} // namespace tomelet
