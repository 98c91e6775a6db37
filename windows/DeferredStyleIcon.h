#pragma once

#include <QIcon>
#include <QStyle>

class QWidget;

namespace tomelet {

// A standard icon of `widget`'s style that the style is asked for only when the icon is first
// drawn or measured. On X, the style looks standard icons up in the desktop's icon theme,
// whose index takes longer to read than the rest of the window's start; an icon that is
// never drawn (a tray icon without a tray) then costs nothing. The icon counts as not null
// before that: meant for the icons the style always has a picture of.
QIcon deferredStyleIcon(QWidget& widget, QStyle::StandardPixmap which);

} // namespace tomelet
