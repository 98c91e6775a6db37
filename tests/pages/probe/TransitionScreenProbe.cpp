// Plays a Dissolve from red to blue in a small window on a real X server while a second
// connection to the server reads the window's pixels every few milliseconds, and prints, one
// a line, each new count of blue pixels the server held. Frames that reached the server as
// they were drawn show as a rising series; frames merged by Qt's painting would show as a
// jump from 0 to all.

#include "pages/ScreenTransition.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int Width = 64;
constexpr int Height = 48;

class RedWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

QImage solid(QColor colour) {
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Blue pixels of the window as the X server holds them, or -1 when it cannot tell.
int bluePixels(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_get_image_cookie_t cookie =
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, Width, Height, ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr);
    if (!reply || reply->depth < 24) {
        std::free(reply);
        return -1;
    }
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
    const int count = xcb_get_image_data_length(reply) / 4;
    int blue = 0;
    for (int index = 0; index < count; ++index)
        if ((pixels[index] & 0xFFFFFF) == 0x0000FF) ++blue;
    std::free(reply);
    return blue;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    RedWindow window;
    window.resize(Width, Height);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) &&
           waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Let the first paint reach the server.
    for (int round = 0; round < 10; ++round)
        QApplication::processEvents(QEventLoop::AllEvents, 20);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return 2;
    const auto target = xcb_window_t(window.winId());
    std::atomic<bool> playing = true;
    std::atomic<bool> readOnce = false;
    std::vector<int> seen;
    std::thread reader([&] {
        while (playing) {
            const int blue = bluePixels(connection, target);
            if (seen.empty() || seen.back() != blue) seen.push_back(blue);
            readOnce = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    // The effect starts once the reader has seen the window before it, however loaded the
    // machine is.
    while (!readOnce)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Speed 10 leaves 100 ms between the 8 frames, plenty for the reader to see each.
    tomelet::playTransitionOnScreen(window, window.rect(), solid(Qt::red),
                                    {"Dissolve", "10", 0, {}, solid(Qt::blue), {}});
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    playing = false;
    reader.join();
    xcb_disconnect(connection);
    for (const int blue : seen)
        std::printf("%d\n", blue);
    return 0;
}
