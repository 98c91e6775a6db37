#pragma once

#include <QWidget>
#include <string>

namespace tomelet {

class ImageCache;
class TTomeletBackground;

// One page of the page container: the container's size and exactly one child, its
// background, which paints everything, so the page itself never erases.
class TTLPage final : public QWidget {
public:
    TTLPage(QWidget* container, std::string name, ImageCache& images, bool isMasterPage);

    const std::string& name() const { return name_; }
    TTomeletBackground& background() const { return *background_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::string name_;
    TTomeletBackground* background_;
};

} // namespace tomelet
