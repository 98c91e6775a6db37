#pragma once

#include "package/PublicationModel.h"
#include "pages/BackgroundLook.h"

#include <QRect>
#include <QWidget>
#include <string>

namespace tomelet {

class ImageCache;

// A page's background: fills its page and is the parent of the page's objects. The master
// page's background also serves as the layer that carries the master objects onto a page.
class TTomeletBackground final : public QWidget {
public:
    TTomeletBackground(QWidget* parent, ImageCache& images, bool isMasterPage);

    // Takes the page keys as the publication text gives them.
    void applyDefinition(const PageBackground& definition);

    const BackgroundLook& look() const { return look_; }
    void setLook(const BackgroundLook& look);

    bool IsMasterPage() const { return isMasterPage_; }
    bool ShowMasterPage() const { return showMasterPage_; }
    void setShowMasterPage(bool show) { showMasterPage_ = show; }
    const std::string& Effect() const { return effect_; }
    const std::string& EffectOptions() const { return effectOptions_; }
    void setEffect(std::string effect) { effect_ = std::move(effect); }
    void setEffectOptions(std::string options) { effectOptions_ = std::move(options); }
    const std::string& EnterAction() const { return enterAction_; }
    const std::string& ExitAction() const { return exitAction_; }

    // The window's page area, in this control's coordinates: where it paints and aligns.
    const QRect& pageArea() const { return pageArea_; }
    void setPageArea(const QRect& area);

    // Paints the background into `painter`, moved by (dx, dy).
    void renderBackground(QPainter& painter, int dx, int dy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ImageCache& images_;
    const bool isMasterPage_;
    BackgroundLook look_;
    bool showMasterPage_ = true;
    std::string effect_;
    std::string effectOptions_;
    std::string enterAction_;
    std::string exitAction_;
    QRect pageArea_;
};

} // namespace tomelet
