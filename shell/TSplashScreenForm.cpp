/*
 * A frameless, always-on-top splash window with two modes. Picture mode shows at once, with an
 * optional frame and progress bar. Message mode shows a label over a bar that appears only after a
 * delay. In both modes a single-shot timer sets closable_, and CloseSplash pumps events until
 * then. So the loader calls ShowSplash, feeds setProgressMaximum and setProgress, and finally
 * CloseSplash. Progress of any size is scaled onto a bar of 0 to 1000.
 */
#include "shell/TSplashScreenForm.h"

#include "commands/WholeFile.h"
#include "imaging/LoadPicture.h"
#include "package/LocalisedTexts.h"
#include "package/Package.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/qt/QtBitmap.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <qdrawutil.h>

namespace tomelet {
namespace {

// The bar's range, so byte counts of any size map onto fine steps that fit in an int.
constexpr int BarResolution = 1000;
constexpr int MessagePadding = 12;
constexpr int MessageMinimumTextHeight = 13;
constexpr int MessageExtraHeight = 35;
constexpr int MessageExtraWidth = 24;

Qt::WindowFlags splashFlags() {
    return Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
}

} // namespace

TSplashScreenForm::TSplashScreenForm(const QImage& picture, bool withProgress, bool withFrame)
    : QWidget(nullptr, splashFlags()), picture_(picture), withFrame_(withFrame) {
    const int border = withFrame ? FrameBorder : 0;
    QSize client = picture.size() + QSize(2 * border, 2 * border);
    // Example: a 200×100 picture with frame and bar gives 206×106, plus 16+3, so 206×125. Without
    // a frame, the bar adds no height and lies over the bottom of the picture.
    if (withProgress && withFrame) client.rheight() += BarHeight + border;
    setFixedSize(client);
    if (withProgress) {
        bar_ = new QProgressBar(this);
        bar_->setRange(0, BarResolution);
        bar_->setTextVisible(false);
        // The bar sits FrameBorder in from the sides and the bottom. With a frame, that puts it
        // just below the picture.
        bar_->setGeometry(FrameBorder, client.height() - FrameBorder - BarHeight,
                          client.width() - 2 * FrameBorder, BarHeight);
    }
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    // In picture mode the timeout only allows closing, since the window is already visible.
    connect(&timer_, &QTimer::timeout, this, [this] { closable_ = true; });
    centreOnScreen();
    show();
    // Started after show, so the 1.5 s count from when the picture appears.
    timer_.start(PictureMinimumMilliseconds);
}

TSplashScreenForm::TSplashScreenForm(const QString& message, const QFont& font)
    : QWidget(nullptr, splashFlags()) {
    // The delayed show then does not take focus from the window that is loading.
    setAttribute(Qt::WA_ShowWithoutActivating);
    message_ = new QLabel(message, this);
    message_->setFont(font);
    message_->setAlignment(Qt::AlignCenter);
    const QSize text = message_->sizeHint();
    // Example: a 180×15 text gives a 204×50 window, the label at (12,6) 180 wide, and the bar at
    // (12,22) 180 wide.
    const int panelHeight = std::max(MessageMinimumTextHeight, text.height());
    const QSize client(text.width() + MessageExtraWidth, panelHeight + MessageExtraHeight);
    setFixedSize(client);
    message_->setGeometry(MessagePadding, MessagePadding / 2, client.width() - 2 * MessagePadding,
                          panelHeight);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, BarResolution);
    bar_->setTextVisible(false);
    bar_->setGeometry(MessagePadding, client.height() - MessagePadding - BarHeight,
                      client.width() - 2 * MessagePadding, BarHeight);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        closable_ = true;
        // Shown only when no total is known yet or at most half is done. For example, 600 of 1000
        // at the timeout means the message never appears.
        if (maximum_ == 0 || progress_ <= maximum_ / 2) show();
    });
    centreOnScreen();
    // There is no show here: the message window stays hidden until the timeout decides.
    timer_.start(MessageDelayMilliseconds);
}

std::unique_ptr<TSplashScreenForm> TSplashScreenForm::ShowSplash(const Package& package) {
    const PackageDirectory& directory = package.reader().directory();
    if (directory.splashImage.empty()) return nullptr;
    std::string bytes;
    bool read = false;
    // In a test run the picture is read from the disk at its resolved path rather than from the
    // package.
    if (directory.isTestRun()) {
        read = readWholeFile(resolvePublicationPath(directory.splashImage), bytes) == 0;
    } else if (PackageResult<std::string> entry =
                   package.reader().ReadEntryToMemory(directory.splashImage)) {
        bytes = std::move(entry).value();
        read = true;
    }
    const PictureResult picture =
        read ? loadPicture(bytes, directory.splashImage) : PictureResult{};
    // A picture that cannot be read or decoded falls back to the localised please-wait message in
    // the application font.
    if (!read || !picture.succeeded()) {
        const std::string_view wait = standardLocalisedText(LocalisedText::PleaseWait);
        return std::make_unique<TSplashScreenForm>(QString::fromStdString(toUtf8(wait)),
                                                   QApplication::font());
    }
    return std::make_unique<TSplashScreenForm>(
        toQImage(picture.picture.bitmap()),
        (directory.splashOptions & SplashOption::ProgressBar) != 0,
        (directory.splashOptions & SplashOption::Frame) != 0);
}

void TSplashScreenForm::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    // Centres on the primary screen's full geometry. Without a screen, the window stays where it
    // is.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void TSplashScreenForm::setProgressMaximum(std::uint64_t maximum) {
    maximum_ = maximum;
    updateBar();
}

void TSplashScreenForm::setProgress(std::uint64_t done) {
    progress_ = done;
    updateBar();
}

void TSplashScreenForm::updateBar() {
    // Without a bar, or before a total is known, the value is only stored for later.
    if (!bar_ || maximum_ == 0) return;
    // Example: 300 of 1200 gives 250. Progress past the maximum is clamped, so the bar never
    // passes 1000.
    const std::uint64_t done = std::min(progress_, maximum_);
    bar_->setValue(int(done * BarResolution / maximum_));
}

void TSplashScreenForm::CloseSplash() {
    // Handles events for up to 10 ms and then sleeps 10 ms, so the timer's timeout can be
    // delivered. When closable_ is already set, this returns at once.
    while (!closable_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!closable_) QThread::msleep(10);
    }
    // A bar that is visible jumps to full and is repainted now, so the end shows before the window
    // closes. The bar of a message window that never showed is skipped.
    if (bar_ && bar_->isVisible()) {
        bar_->setValue(BarResolution);
        bar_->repaint();
    }
    close();
}

void TSplashScreenForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Message mode has no picture, so only the raised panel is drawn. The label and the bar paint
    // themselves.
    if (picture_.isNull()) {
        qDrawWinPanel(&painter, rect(), palette(), false);
        return;
    }
    const int border = withFrame_ ? FrameBorder : 0;
    if (withFrame_) qDrawWinPanel(&painter, rect(), palette(), false);
    painter.drawImage(border, border, picture_);
}

} // namespace tomelet
