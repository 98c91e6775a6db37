#pragma once

#include <QImage>

class QPainter;

namespace tomelet {

class TTLPageList;

// Page `index` made current for a print: the container switches to it (its objects leave and
// enter as on a page change, without scripts, effect or history) and back when the print is
// done. No events are handled in between, so the screen never shows the switched page; the
// window's updates are not frozen because a widget whose updates are off renders nothing.
class PrintedPageSwitch {
public:
    PrintedPageSwitch(TTLPageList& pages, int index);
    ~PrintedPageSwitch();
    PrintedPageSwitch(const PrintedPageSwitch&) = delete;
    PrintedPageSwitch& operator=(const PrintedPageSwitch&) = delete;

private:
    void switchTo(int index);

    TTLPageList& pages_;
    int shownBefore_;
};

// The page as the screen shows it, at the size of the page area.
QImage renderPageImage(TTLPageList& pages, int index);

// The page drawn again at `scaleX` x `scaleY` into `printed` (device pixels), so lines and
// text come out finer than the screen's; `detail` (at most 1) is the share of the printer's
// resolution it is drawn at.
void drawPageScaled(TTLPageList& pages, int index, QPainter& painter, const QRect& printed,
                    double scaleX, double scaleY, double detail);

} // namespace tomelet
