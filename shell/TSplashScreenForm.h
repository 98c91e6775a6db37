#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;

namespace tomelet {

class Package;

// The splash screen: a picture while the publication loads, or a "please wait" message
// while an object loads a long file. Either stays until its timer has fired, so a picture
// splash is seen for at least 1.5 s however fast the load is, and a message never flashes
// up for a load that is nearly done.
class TSplashScreenForm final : public QWidget {
public:
    // The border around the picture with a frame, and the bar's distance from the edges.
    static constexpr int FrameBorder = 3;
    static constexpr int BarHeight = 16;
    static constexpr int PictureMinimumMilliseconds = 1500;
    static constexpr int MessageDelayMilliseconds = 500;

    // Picture mode: shown at once, centred on the screen.
    TSplashScreenForm(const QImage& picture, bool withProgress, bool withFrame);
    // Message mode: shown after a moment, and only while less than half is done.
    TSplashScreenForm(const QString& message, const QFont& font);

    // The start's splash: the package's splash picture (from the disk in a test run) with
    // the progress bar and frame its options ask for; the message when the picture cannot
    // be read. None when the package names no splash picture.
    static std::unique_ptr<TSplashScreenForm> ShowSplash(const Package& package);

    // The total the progress counts up to, and how much of it is done.
    void setProgressMaximum(std::uint64_t maximum);
    void setProgress(std::uint64_t done);
    std::uint64_t progress() const { return progress_; }
    QProgressBar* progressBar() const { return bar_; }

    // Waits, keeping the messages flowing, until the splash may close; fills a visible bar
    // and closes.
    void CloseSplash();
    bool closable() const { return closable_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void centreOnScreen();
    void updateBar();

    QImage picture_;
    bool withFrame_ = false;
    QProgressBar* bar_ = nullptr;
    QLabel* message_ = nullptr;
    QTimer timer_;
    bool closable_ = false;
    std::uint64_t maximum_ = 0;
    std::uint64_t progress_ = 0;
};

} // namespace tomelet
