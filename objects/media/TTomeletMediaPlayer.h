#pragma once

#include "objects/core/PageLivedPlayer.h"
#include "objects/media/MediaDevice.h"
#include "objects/pictures/PicturePlacement.h"

#include <QTimer>
#include <memory>
#include <string>

namespace tomelet {

class TTomeletPushBtn;
class TTomeletTrackBar;

// Action sources of the media player's own events.
namespace MediaPlayerSource {
inline constexpr std::uint8_t Play = 14;
inline constexpr std::uint8_t Cancel = 15;
} // namespace MediaPlayerSource

// A sound or video file played inside a page, with a strip of play, pause and stop buttons and
// a position slider below the video. The device is made when the page is entered; the file is
// opened once the page is on screen and closed when the page is left.
class TTomeletMediaPlayer : public PageLivedPlayer, private MediaDeviceEvents {
public:
    TTomeletMediaPlayer(QWidget* parent, ObjectEnvironment& environment);
    ~TTomeletMediaPlayer() override;

    const std::string& FileName() const { return fileName_; }
    bool IsOpen() const { return open_; }
    bool Loop() const { return loop_; }
    bool ShowControls() const { return showControls_; }
    // Builds or removes the control strip.
    void setShowControls(bool shown);
    TPicturePaintModes PaintMode() const { return paintMode_; }
    bool playing() const { return playing_; }

    // MediaPlayerPlay and the play button: plays and runs PlayAction.
    void playWithAction();
    // MediaPlayerPause and the pause button: pauses a playing file, continues a paused one.
    void pauseOrContinue();
    // MediaPlayerStop and the stop button: stops, rewinds and runs CancelAction.
    void stopWithAction();
    // MediaPlayerRewind.
    void stopAndRewind();
    // The length of the open file; 0 when none is open.
    qint64 mediaLength() const;

    // The device while the page shows; none otherwise (and when no device can be made, with the
    // reason in playerError()).
    MediaDevice* device() const { return device_.get(); }
    // The area the video shows in.
    QWidget* videoArea() const { return paintBox_; }
    TTomeletPushBtn* playButton() const { return playButton_; }
    TTomeletPushBtn* pauseButton() const { return pauseButton_; }
    TTomeletPushBtn* stopButton() const { return stopButton_; }
    TTomeletTrackBar* trackBar() const { return trackBar_; }

    void ObjInit() override;
    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;
    std::string scriptFileName() const override { return fileName_; }
    bool setScriptFileName(const std::string& fileName) override;
    void refreshByScript() override;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    void resizeEvent(QResizeEvent* event) override;
    QWidget* playerWindow() const override { return device_ ? device_->videoWidget() : nullptr; }
    void createPlayer() override;
    void destroyPlayer() override;
    void pageShown() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Hovering counts over the video area only.
    void mouseEntered() override {}
    void mouseLeft() override {}

private:
    void playbackEnded() override;
    void playbackFailed(const QString& error) override;

    void buildStrip();
    void destroyStrip();
    void openFile();
    void closeFile();
    void play();
    void layOut();
    void updateButtons();
    void showPosition();
    // The slider was moved by the user.
    void sliderMoved();
    void seekTo(qint64 position);
    int stripHeight() const;

    std::string fileName_;
    bool loop_ = false;
    bool showControls_ = true;
    TPicturePaintModes paintMode_ = TPicturePaintModes::pStretch;
    std::string clickAction_;
    std::string playAction_;
    std::string doneAction_;
    std::string cancelAction_;

    std::unique_ptr<MediaDevice> device_;
    QWidget* paintBox_;
    QTimer positionTimer_;
    TTomeletPushBtn* playButton_ = nullptr;
    TTomeletPushBtn* pauseButton_ = nullptr;
    TTomeletPushBtn* stopButton_ = nullptr;
    TTomeletTrackBar* trackBar_ = nullptr;
    int stripHeight_ = 0;
    int sliderWidth_ = 100;
    bool open_ = false;
    bool playing_ = false;
    bool showsVideo_ = false;
    bool insideVideo_ = false;
};

} // namespace tomelet
