/*
 * Hosts the publication's plug-ins for the window. The constructor installs playEffect as the
 * renderer for plug-in page transitions, and the destructor removes it. publicationLoaded loads
 * the package's plug-ins and then announces the load. The PlugInHost methods answer plug-in
 * questions from the window's page list and objects.
 */
#include "shell/PlayerPlugIns.h"

#include "engine/ActionEval.h"
#include "engine/ScriptHost.h"
#include "objects/core/FindObject.h"
#include "objects/core/TTomeletObj.h"
#include "package/Package.h"
#include "pages/PlayTransition.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "platform/CodePage.h"
#include "platform/qt/QtEffectSurfaces.h"
#include "shell/TWorkForm.h"

#include <QPainter>

namespace tomelet {

PlayerPlugIns::PlayerPlugIns(TWorkForm& window, Interpreter& interpreter, Package& package)
    : window_(window), interpreter_(interpreter), package_(package),
      plugIns_(interpreter, package, *this) {
    setPluginEffectRenderer([this](const TransitionCall& call, EffectTarget& target) {
        return playEffect(call, target);
    });
}

PlayerPlugIns::~PlayerPlugIns() {
    // Cleared here so the renderer never calls into this object after it is gone.
    setPluginEffectRenderer({});
}

std::optional<bool> PlayerPlugIns::playEffect(const TransitionCall& call, EffectTarget& target) {
    // nullopt tells the caller that the name is not a plug-in effect.
    if (!plugIns_.registry().FindEffect(call.name)) return std::nullopt;
    QImage& surface = target.surface();
    // The old and new pictures are as large as the surface, so the area lies at the same
    // place in all three.
    const QtEffectImage oldImage(surface);
    QImage arriving = surface.copy();
    {
        QPainter painter(&arriving);
        // Source replaces the pixels, alpha included, instead of blending the new picture over the
        // old one.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(call.area.topLeft(), call.newImage);
    }
    const QtEffectImage newImage(arriving);
    QtEffectTarget drawn(surface, [&target](const QRect& changed) { target.present(changed); });
    const QRect& area = call.area;
    // QRect's right and bottom are inclusive, so 1 is added to give end edges: an area at (10, 20)
    // of 100 x 50 gives 10, 20, 110, 70.
    const PlugIns::EffectDrawing drawing{oldImage.view(),   newImage.view(), drawn.target(),
                                         area.left(),       area.top(),      area.right() + 1,
                                         area.bottom() + 1, call.direction,  call.options};
    return plugIns_.RenderEffect(call.name, drawing);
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
    // 0 stands for an object that was not found.
    return found ? found.object->handle() : 0;
}

void PlayerPlugIns::showMessage(std::string_view text) {
    interpreter_.host().showError(text);
}

std::optional<std::intptr_t> PlayerPlugIns::renderPageImage(std::string_view pageTitle) {
    const TTLPageList& pages = window_.pageList();
    const int index = pages.indexOfName(pageTitle);
    // An unknown title gives nullopt and leaves the previous image as it was.
    if (index < 1) return std::nullopt;
    QWidget& background = pages.page(index)->background();
    // The image and its view are kept in members, so the returned address stays valid after the
    // call; the next call replaces both.
    pageImage_ = background.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pageImageView_ = {pageImage_.width(), pageImage_.height(),
                      std::int32_t(pageImage_.bytesPerLine()),
                      reinterpret_cast<const std::uint32_t*>(pageImage_.constBits())};
    return reinterpret_cast<std::intptr_t>(&pageImageView_);
}

} // namespace tomelet
