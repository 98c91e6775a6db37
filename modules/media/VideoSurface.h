#pragma once

#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

namespace tomelet {

// Where a device's video shows: a plain widget that paints the latest frame its sink received,
// scaled to the widget. Qt's own video widget wraps a native window of its own, which does not
// survive the page moves and re-parenting of the player's pages.
class VideoSurface final : public QWidget {
public:
    explicit VideoSurface(QWidget* parent);

    QVideoSink* sink() const { return sink_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVideoSink* sink_;
    QVideoFrame frame_;
};

} // namespace tomelet
