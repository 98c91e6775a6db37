#pragma once

class QOpenGLContext;

namespace tomelet {

// The application-wide OpenGL context that the web engine looks for when it loads. Qt would make
// it with the application (Qt::AA_ShareOpenGLContexts), loading the OpenGL driver in every run,
// though most publications never show a web view; the player makes it the first time this is
// called, before the web engine loads. Where no GL context can be made it exists but is not
// valid. It lives until the application ends.
QOpenGLContext& sharedGlContext();

} // namespace tomelet
