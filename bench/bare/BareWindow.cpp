// The yardstick of the start-up benchmark: a plain Qt window of the given size that ends on its
// first paint, so that what Qt itself needs to get a window painted is measured on the same
// platform as the player.
//
//   tomelet-bare-window WIDTH HEIGHT

#include <QApplication>
#include <QPainter>
#include <QStringList>
#include <QWidget>
#include <cstdio>

namespace {

class BareWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::white);
        QCoreApplication::exit(0);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool widthRead = false;
    bool heightRead = false;
    const int width = arguments.size() == 3 ? arguments[1].toInt(&widthRead) : 0;
    const int height = arguments.size() == 3 ? arguments[2].toInt(&heightRead) : 0;
    if (!widthRead || !heightRead || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: tomelet-bare-window WIDTH HEIGHT\n");
        return 2;
    }
    BareWindow window;
    window.resize(width, height);
    window.show();
    return QApplication::exec();
}
