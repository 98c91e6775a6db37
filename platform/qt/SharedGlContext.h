#pragma once

class QOpenGLContext;

namespace tomelet {

// The application-wide OpenGL context that web views and the windows holding them share their
// drawing with. Qt would make it with the application (Qt::AA_ShareOpenGLContexts), loading the
// OpenGL driver in every run, though most publications never show a web view; the player makes
// it the first time this is called: before a window that will hold web views is made, and
// before the web engine loads (which looks for it then). Where no GL context can be made it
// exists but is not valid. It lives until the application ends.
QOpenGLContext& sharedGlContext();

} // namespace tomelet
