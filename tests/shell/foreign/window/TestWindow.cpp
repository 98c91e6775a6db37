// A program of someone else's for the tests of the commands that act on other programs'
// windows: a window with a menu and an edit field that accepts dropped files, writing what
// happens to it, a line each, into the log file its first argument names. Its second
// argument is its title.

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>

namespace {

QFile logFile;

void writeLog(const QString& line) {
    logFile.write(line.toUtf8() + '\n');
    logFile.flush();
}

class TestWindow final : public QMainWindow {
public:
    TestWindow() {
        setAcceptDrops(true);
        QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
        addItem(file, QStringLiteral("&Open..."), QStringLiteral("menu Open"));
        addItem(file, QStringLiteral("Save &As...\tCtrl+Shift+S"), QStringLiteral("menu Save As"));
        file->addSeparator();
        QMenu* recent = file->addMenu(QStringLiteral("&Recent"));
        addItem(recent, QStringLiteral("first.txt"), QStringLiteral("menu Recent first"));
        addItem(recent, QStringLiteral("second.txt"), QStringLiteral("menu Recent second"));
        QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
        addItem(edit, QStringLiteral("&Copy"), QStringLiteral("menu Copy"));
        edit_ = new QLineEdit(this);
        setCentralWidget(edit_);
        edit_->installEventFilter(this);
        connect(edit_, &QLineEdit::textChanged,
                [](const QString& text) { writeLog(QStringLiteral("text ") + text); });
    }

private:
    static void addItem(QMenu* menu, const QString& caption, const QString& line) {
        connect(menu->addAction(caption), &QAction::triggered, [line] { writeLog(line); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            writeLog(QStringLiteral("key ") +
                     QKeySequence(key->keyCombination()).toString(QKeySequence::PortableText));
        } else if (event->type() == QEvent::MouseButtonPress) {
            writeLog(QStringLiteral("click"));
        }
        return QMainWindow::eventFilter(watched, event);
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls()) event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        for (const QUrl& url : event->mimeData()->urls())
            writeLog(QStringLiteral("drop ") + url.toLocalFile());
        event->acceptProposedAction();
    }
    void closeEvent(QCloseEvent* event) override {
        writeLog(QStringLiteral("closed"));
        event->accept();
    }

private:
    QLineEdit* edit_ = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    // The tests that start it run on the offscreen platform; it shows itself on the X server.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    if (argc < 2) return 2;
    logFile.setFileName(QString::fromLocal8Bit(argv[1]));
    if (!logFile.open(QIODevice::Append)) return 3;
    TestWindow window;
    window.setWindowTitle(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Test"));
    window.resize(240, 160);
    window.show();
    window.activateWindow();
    writeLog(QStringLiteral("shown"));
    return application.exec();
}
