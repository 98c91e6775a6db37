#include "platform/qt/SharedGlContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt's own, exported for the programs that provide the shared context themselves.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();

namespace tomelet {
namespace {

QOpenGLContext* madeContext = nullptr;

// Before the application's platform goes, as Qt does with the context it makes itself.
void deleteMadeContext() {
    if (qt_gl_global_share_context() == madeContext) qt_gl_set_global_share_context(nullptr);
    delete madeContext;
    madeContext = nullptr;
}

} // namespace

QOpenGLContext& sharedGlContext() {
    if (QOpenGLContext* shared = qt_gl_global_share_context()) return *shared;
    madeContext = new QOpenGLContext;
    madeContext->setFormat(QSurfaceFormat::defaultFormat());
    madeContext->create();
    qt_gl_set_global_share_context(madeContext);
    qAddPostRoutine(deleteMadeContext);
    return *madeContext;
}

} // namespace tomelet
