#include "shell/WebViewWindow.h"

#include "package/PublicationModel.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/SharedGlContext.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <algorithm>

namespace tomelet {
namespace {

bool holdsWebView(const std::vector<ObjectDefinition>& objects) {
    return std::any_of(objects.begin(), objects.end(), [](const ObjectDefinition& object) {
        return object.type == ObjectType::WebBrowser || object.type == ObjectType::Flash ||
               holdsWebView(object.children);
    });
}

} // namespace

void prepareForWebViews(QWidget& window, const PublicationModel& model) {
    const bool needed =
        std::any_of(model.pages.begin(), model.pages.end(),
                    [](const PageDefinition& page) { return holdsWebView(page.objects); });
    if (!needed || window.findChild<QOpenGLWidget*>(QString(), Qt::FindDirectChildrenOnly)) return;
    // Where the platform has no OpenGL, or draws into memory only (offscreen, which cannot put
    // OpenGL drawing into a window even where it can make a context), web views draw without
    // it and the window stays as it is made.
    if (isHeadlessDisplay()) return;
    // Made before the window, whose OpenGL drawing then shares the web views' textures.
    if (!sharedGlContext().isValid()) return;
    // A widget that draws through OpenGL, never shown: Qt makes the window that holds it ready
    // for OpenGL drawing when it makes it, as it does for the web views later.
    auto* surface = new QOpenGLWidget(&window);
    surface->setObjectName(QStringLiteral("web view surface"));
    surface->hide();
}

} // namespace tomelet
