/*
 * Tests TSplashScreenForm in its two forms. One is a picture splash, optionally framed by
 * FrameBorder pixels and optionally carrying a progress bar BarHeight high. The other is a text
 * message that appears only after a delay, and only while less than half the progress is done.
 * Layout is checked through exact sizes and bar geometry, and timing through QElapsedTimer and a
 * processUntil that pumps Qt events. The last test builds splashes from packages with ShowSplash.
 */
#include "package/Package.h"
#include "shell/TSplashScreenForm.h"
#include "tests/package/PackageFixture.h"
#include "tests/support/QtTestApplication.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

// Short names for the form's layout constants used in the expected sizes.
constexpr int Border = TSplashScreenForm::FrameBorder;
constexpr int Bar = TSplashScreenForm::BarHeight;

class SplashScreenTest : public ::testing::Test {
protected:
    SplashScreenTest() { testing::qtApplication(); }

    // Handles messages until `done` holds, for at most `milliseconds`; whether it holds.
    static bool processUntil(const std::function<bool()>& done, int milliseconds) {
        QElapsedTimer elapsed;
        elapsed.start();
        // Sleeps 5 ms between passes so the wait does not spin. The final check means a condition
        // that became true at the limit still counts.
        while (!done() && elapsed.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        return done();
    }

    // A package naming `splashBytes` as its splash picture "splash.png".
    Package& packageWithSplash(const std::string& splashBytes, std::uint8_t options) {
        const std::filesystem::path path = folder_ / "splash.pkg";
        PackageDirectory directory;
        directory.splashImage = "splash.png";
        directory.splashOptions = options;
        testing::writePackage(path,
                              {testing::stored("RUNTIME.PUB", "TITLE=Splash\r\n"),
                               testing::stored("splash.png", splashBytes)},
                              directory);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void, and this helper returns a reference.
        EXPECT_TRUE(testing::succeeded(package_.OpenPackage(path)));
        return package_;
    }

    testing::TemporaryFolder folder_;
    Package package_;
};

TEST_F(SplashScreenTest, PictureWithFrameAndBarLaysOutAroundThePicture) {
    QImage picture(100, 60, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The second flag asks for the progress bar and the third for the frame.
    TSplashScreenForm framed(picture, true, true);
    EXPECT_TRUE(framed.isVisible());
    // The picture sits one border in from the top. One border separates it from the bar, and one
    // border lies below the bar, which gives 60 + 3·Border + Bar in height.
    EXPECT_EQ(framed.size(), QSize(100 + 2 * Border, 60 + 3 * Border + Bar));
    EXPECT_EQ(framed.progressBar()->geometry(),
              QRect(Border, framed.height() - Border - Bar, framed.width() - 2 * Border, Bar));
    // A pixel at the picture's centre, offset by the border, is red, so the picture is drawn
    // inside the frame.
    EXPECT_EQ(framed.grab().toImage().pixel(Border + 50, Border + 30), qRgb(255, 0, 0));

    // Without a frame the bar lies over the picture's foot.
    const TSplashScreenForm bare(picture, true, false);
    // Without a frame the window is exactly the picture, and the bar is inset by one border from
    // the sides and the bottom.
    EXPECT_EQ(bare.size(), QSize(100, 60));
    EXPECT_EQ(bare.progressBar()->geometry(),
              QRect(Border, 60 - Border - Bar, 100 - 2 * Border, Bar));
    const TSplashScreenForm plain(picture, false, true);
    EXPECT_EQ(plain.size(), QSize(100 + 2 * Border, 60 + 2 * Border));
    // Without the bar flag there is no bar widget at all, not merely a hidden one.
    EXPECT_EQ(plain.progressBar(), nullptr);
}

TEST_F(SplashScreenTest, PictureStaysAtLeastItsMinimumThenShowsTheBarFull) {
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QElapsedTimer shown;
    shown.start();
    TSplashScreenForm splash(picture, true, true);
    // Progress 1000 of 4000 shows as 250 on the bar, so the value is rescaled rather than copied.
    splash.setProgressMaximum(4000);
    splash.setProgress(1000);
    EXPECT_EQ(splash.progressBar()->value(), 250);
    // The splash is not yet closable because its minimum display time has not passed.
    EXPECT_FALSE(splash.closable());
    // CloseSplash waits until PictureMinimumMilliseconds have passed since the form was built,
    // then fills the bar and hides the form.
    splash.CloseSplash();
    EXPECT_GE(shown.elapsed(), TSplashScreenForm::PictureMinimumMilliseconds);
    EXPECT_EQ(splash.progressBar()->value(), splash.progressBar()->maximum());
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(SplashScreenTest, MessageShowsOnlyWhenLessThanHalfIsDoneAfterItsDelay) {
    TSplashScreenForm slow(QStringLiteral("Please wait..."), QApplication::font());
    slow.setProgressMaximum(100);
    // Exactly half done (50 of 100) counts as slow; 51 of 100 counts as quick.
    slow.setProgress(50);
    TSplashScreenForm quick(QStringLiteral("Please wait..."), QApplication::font());
    quick.setProgressMaximum(100);
    quick.setProgress(51);
    EXPECT_FALSE(slow.isVisible());
    EXPECT_TRUE(processUntil([&slow] { return slow.isVisible(); }, 5000));
    // The quick message becomes closable without ever having been shown.
    EXPECT_TRUE(processUntil([&quick] { return quick.closable(); }, 5000));
    EXPECT_FALSE(quick.isVisible());
    EXPECT_GE(slow.height(), 13 + 35);
}

TEST_F(SplashScreenTest, StartSplashComesFromThePackageOrFallsBackToTheMessage) {
    const auto picture = TSplashScreenForm::ShowSplash(
        packageWithSplash(testing::pngBytes({40, 30}, Qt::darkCyan), SplashOption::Frame));
    ASSERT_TRUE(picture);
    // A framed picture without a bar: 40 + 2·Border by 30 + 2·Border.
    EXPECT_EQ(picture->size(), QSize(40 + 2 * Border, 30 + 2 * Border));
    EXPECT_EQ(picture->progressBar(), nullptr);
    // Closed before the next call because packageWithSplash reopens the same package_ on a
    // rewritten file.
    package_.ClosePackage(true);

    // Bytes that are not an image make ShowSplash fall back to the text message.
    const auto message = TSplashScreenForm::ShowSplash(packageWithSplash("not a picture", 3));
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->isVisible()) << "the message waits before it shows";
    package_.ClosePackage(true);

    const std::filesystem::path path = folder_ / "plain.pkg";
    testing::writePackage(path, {testing::stored("RUNTIME.PUB", "TITLE=Plain\r\n")});
    ASSERT_TRUE(testing::succeeded(package_.OpenPackage(path)));
    // A package that names no splash image gets no splash form.
    EXPECT_FALSE(TSplashScreenForm::ShowSplash(package_));
}

} // namespace
} // namespace tomelet
