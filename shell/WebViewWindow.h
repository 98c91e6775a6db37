#pragma once

class QWidget;

namespace tomelet {

struct PublicationModel;

// Qt draws a window that holds a web view (browser and Flash objects) through OpenGL. A
// window made for plain drawing is destroyed and made anew when the first view joins it:
// [WinHandle] changes, a program holding the old handle is left with a dead window, and the
// window flickers. For a publication with such objects the window is made ready for them
// from the start: call before its native window is first made.
void prepareForWebViews(QWidget& window, const PublicationModel& model);

} // namespace tomelet
