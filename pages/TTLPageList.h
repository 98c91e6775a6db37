#pragma once

#include <QRect>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace tomelet {

class ImageCache;
class TTLPage;
class TTomeletBackground;

// The page container: page 0, the master page, then the pages in text order; one of them is
// displayed at a time. Pages that are not displayed are hidden and hold no window resources.
class TTLPageList final : public QWidget {
public:
    // Creates the master page.
    TTLPageList(QWidget* parent, ImageCache& images);

    int count() const { return int(pages_.size()); }
    // None when out of range.
    TTLPage* page(int index) const;
    // Case-insensitive; -1 when no page has the name.
    int indexOfName(std::string_view name) const;
    bool validIndex(int index) const { return index >= 0 && index < count(); }
    // Throws std::out_of_range ("Invalid page index.") for an index beyond the count. The
    // page starts hidden.
    TTLPage& insertPage(std::string name, int index);
    // Every page goes; a new, empty master page takes page 0's place and none is displayed.
    void deleteAllPages();
    // Pages 1..n in order, for scripts and the slide show's "All".
    std::vector<std::string> pageNames() const;

    // -1 before a page is displayed.
    int PageIndex() const { return pageIndex_; }
    // The index being switched to while a switch runs, else PageIndex.
    int NextPageIndex() const { return nextPageIndex_; }
    // The switch: OnPageChange(target), the target shown in front and the old page hidden,
    // then OnPageChanged. Setting the current index again does nothing; an index out of range
    // throws std::out_of_range ("Invalid page index.").
    void setPageIndex(int index);
    std::function<void(int target)> OnPageChange;
    std::function<void()> OnPageChanged;

    TTomeletBackground& masterBackground() const;
    // Puts the master background on page `index` when that page shows the master page, with
    // the page's look; otherwise takes it back to page 0 as a plain white layer.
    void applyMasterPage(int index);

    // The window's page area, given to every page background.
    const QRect& pageArea() const { return pageArea_; }
    void setPageArea(const QRect& area);

    // Paints page `index` (its background, the master layer when shown, its objects) into
    // `painter`, moved by (dx, dy). Nothing for an invalid index.
    void renderPage(int index, QPainter& painter, int dx, int dy) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ImageCache& images_;
    std::vector<TTLPage*> pages_;
    int pageIndex_ = -1;
    int nextPageIndex_ = -1;
    QRect pageArea_;
};

} // namespace tomelet
