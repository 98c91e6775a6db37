// The second yardstick of the start-up benchmark: the demo's first page ("Welcome" under its
// master page) drawn by a plain Qt program, with nothing of the player in it. The same window
// (menu bar over an 800 x 600 page), the same gradient and header bar, the same texts laid out
// through QTextDocument in the same fonts, the same logo picture and the same push buttons at
// the same places. It ends on its first paint, as the bare window does.
//
//   tomelet-demo-first-page DEMO-FOLDER

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QKeySequence>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QTextDocument>
#include <QTime>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int PageWidth = 800;
constexpr int PageHeight = 600;

// A publication colour: red in the low byte.
QColor colour(unsigned value) {
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

// Points at 96 pixels per inch, as the player sizes publication fonts; "Arial" is Liberation
// Sans on Linux.
QFont publicationFont(int points, bool bold) {
    QFont result(QStringLiteral("Liberation Sans"));
    result.setPixelSize((points * 96 + 36) / 72);
    result.setBold(bold);
    return result;
}

struct TextBox {
    QRect box;
    int margin;
    QFont font;
    QColor colour;
    QString text;
};

class Page final : public QWidget {
public:
    Page(QWidget* parent, const QString& demoFolder) : QWidget(parent) {
        logo_.load(demoFolder + QStringLiteral("/logo.png"));
        const QColor white = colour(16777215);
        const QString time = QTime::currentTime().toString(QStringLiteral("H:mm:ss"));
        const TextBox boxes[] = {
            {{16, 10, 400, 28},
             0,
             publicationFont(16, true),
             white,
             QStringLiteral("Tomelet Demo")},
            {{640, 14, 144, 20}, 2, publicationFont(10, false), white, time},
            {{16, 566, 300, 20},
             0,
             publicationFont(10, false),
             colour(4210752),
             QStringLiteral("Page 1 of 10: Welcome")},
            {{120, 86, 600, 40},
             0,
             publicationFont(24, true),
             colour(8404992),
             QStringLiteral("Welcome to Tomelet")},
            {{40, 170, 720, 80},
             0,
             publicationFont(12, false),
             colour(0),
             QStringLiteral("Hello, friend!\nYou have opened this page 1 time(s) and clicked 0 "
                            "time(s).\nThis publication is packed into the player it runs in.")},
        };
        for (const TextBox& box : boxes) {
            auto document = std::make_unique<QTextDocument>();
            document->setDefaultFont(box.font);
            document->setDocumentMargin(0);
            document->setPlainText(box.text);
            document->setTextWidth(box.box.width() - 2 * box.margin);
            texts_.push_back({box.box.adjusted(box.margin, box.margin, -box.margin, -box.margin),
                              box.colour, std::move(document)});
        }
        const struct {
            QRect box;
            const char* caption;
        } buttons[] = {
            {{560, 556, 110, 32}, "< Back"},
            {{676, 556, 110, 32}, "Next >"},
            {{40, 280, 220, 36}, "Tell me your name"},
            {{280, 280, 220, 36}, "Take the tour"},
        };
        for (const auto& button : buttons) {
            auto* push = new QPushButton(QString::fromLatin1(button.caption), this);
            push->setFont(publicationFont(10, true));
            push->setGeometry(button.box);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, colour(16777215));
        gradient.setColorAt(1, colour(16247986));
        painter.fillRect(rect(), gradient);
        painter.fillRect(0, 0, PageWidth, 48, colour(8404992));
        if (!logo_.isNull()) {
            const QRect logo(40, 80, 64, 64);
            QRect placed(QPoint(), logo_.size().boundedTo(logo.size()));
            placed.moveCenter(logo.center());
            painter.drawImage(placed, logo_);
        }
        for (const Text& text : texts_) {
            painter.save();
            painter.translate(text.box.topLeft());
            // Plain text takes its colour from the palette of the paint context.
            QAbstractTextDocumentLayout::PaintContext context;
            context.palette.setColor(QPalette::Text, text.colour);
            context.clip = QRectF(0, 0, text.box.width(), text.box.height());
            painter.setClipRect(context.clip);
            text.document->documentLayout()->draw(&painter, context);
            painter.restore();
        }
        QCoreApplication::exit(0);
    }

private:
    struct Text {
        QRect box;
        QColor colour;
        std::unique_ptr<QTextDocument> document;
    };
    QImage logo_;
    std::vector<Text> texts_;
};

// The demo's main menu.
void addMenus(QMenuBar& bar) {
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Start page"));
    file->addAction(QStringLiteral("&Sounds on clicks"))->setCheckable(true);
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"));
    QMenu* pages = bar.addMenu(QStringLiteral("&Pages"));
    const char* pageItems[] = {"&Welcome", "&Pictures", "&Form", "&About", "&Motion"};
    int key = Qt::Key_1;
    for (const char* item : pageItems)
        pages->addAction(QString::fromLatin1(item))
            ->setShortcut(QKeySequence(int(Qt::CTRL) | key++));
    QMenu* help = bar.addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&About Tomelet Demo..."));
    help->addAction(QStringLiteral("Welcome page visits: 1"))->setEnabled(false);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: tomelet-demo-first-page DEMO-FOLDER\n");
        return 2;
    }
    QWidget window;
    auto* bar = new QMenuBar(&window);
    addMenus(*bar);
    const int barHeight = bar->sizeHint().height();
    bar->setGeometry(0, 0, PageWidth, barHeight);
    auto* page = new Page(&window, arguments[1]);
    page->setGeometry(0, barHeight, PageWidth, PageHeight);
    window.resize(PageWidth, PageHeight + barHeight);
    window.show();
    return QApplication::exec();
}
