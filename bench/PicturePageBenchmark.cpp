// A page of 50 pictures and 50 anti-aliased shapes in the publication window on Qt's offscreen
// platform, repainted whole, next to plain Qt painting the same pictures and figures.
// - BM_PicturePageRepaint: one paint of the page as the window paints it (frames per second).
// - BM_PlainQtPicturePage, the anchor: the same decoded pictures drawn at the same places and
//   sizes and the same figures filled and outlined with anti-aliasing, by QPainter alone.
// The pictures are PNGs with an alpha channel in three sizes, shown in the normal, stretched,
// proportional and tiled styles; the shapes are ellipses, rounded rectangles, polygons and
// lines with arrow caps, two pixels wide.

#include "bench/ChildProcess.h"
#include "bench/StartedWindow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// Pictures take indices 0 to 49 and shapes 50 to 99 of one sequence, so with ten columns the page
// holds ten rows of cells and the shapes fill the last five.
constexpr int Pictures = 50;
constexpr int Shapes = 50;
constexpr int Columns = 10;
// These are the cell pitch, and cell() shrinks each cell by 8 to leave a gap. The last cell, index
// 99, starts at x = 10 + 9 * 78 = 712 and y = 10 + 9 * 52 = 478 and ends at 782 by 522, inside the
// 800 by 600 screen.
constexpr int CellWidth = 78;
constexpr int CellHeight = 52;
// One file is written per size, and picture index i uses file i % 3, so each size appears in about
// a third of the picture cells.
constexpr int PictureSizes[] = {48, 96, 200};
// These are the style codes in the order drawPicture's cases read them, and both benchmarks pick
// one with index % 4, so a given cell gets the same style in each.
constexpr int PictureStyles[] = {0, 1, 2, 3};

// Red grows with x and green with y, and alpha rises from 0 at the top-left to just under 255 at
// the bottom-right. For size 48 the largest alpha is 94 * 255 / 96 = 249, so every pixel needs
// blending.
QImage picture(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y,
                           qRgba(x * 255 / size, y * 255 / size, 160, (x + y) * 255 / (2 * size)));
    return image;
}

// For index 13, column 3 and row 1 give x = 10 + 3 * 78 = 244 and y = 10 + 52 = 62, in a 70 by 44
// rectangle.
QRect cell(int index) {
    return {10 + (index % Columns) * CellWidth, 10 + (index / Columns) * CellHeight, CellWidth - 8,
            CellHeight - 8};
}

// The publication text names the picture files by their paths inside folder_, so the text is only
// usable while this Fixture is alive.
class Fixture {
public:
    Fixture() {
        // Files are written in PictureSizes order, so files_[0] is the 48-pixel picture and
        // files_[2] the 200-pixel one.
        for (const int size : PictureSizes) {
            const std::string file =
                (folder_.path() / ("picture" + std::to_string(size) + ".png")).string();
            picture(size).save(QString::fromStdString(file));
            files_.push_back(file);
        }
    }

    // The objects are written in index order, each as a block of key=value lines over the page
    // header, with positions and sizes taken from cell() as the plain painter uses them.
    std::string publication() const {
        std::string text = "TITLE=Pictures\nSCREENWIDTH=800\nSCREENHEIGHT=600\n"
                           "NEWPAGE=Pictures\nPAGESTYLE=1\nPAGEGRADIENT1=16777215\n"
                           "PAGEGRADIENT2=8404992\nPAGEGRADIENTDIR=1\n";
        for (int index = 0; index < Pictures + Shapes; ++index) {
            const QRect area = cell(index);
            const bool isPicture = index < Pictures;
            // The fill colour steps by 0x010203 per index: index 2 gives 0x3264C6, and index 99
            // still stays below 0x1000000.
            text += "OBJECTTYPE=" + std::string(isPicture ? "4" : shapeType(index)) +
                    "\nNAME=Object" + std::to_string(index) + "\nX=" + std::to_string(area.x()) +
                    "\nY=" + std::to_string(area.y()) + "\nW=" + std::to_string(area.width()) +
                    "\nH=" + std::to_string(area.height()) +
                    "\nLINECOLOR=128\nLINEWIDTH=2\nFILLCOLOR=" +
                    std::to_string(0x3060C0 + index * 0x010203) +
                    "\nFILLPATTERN=" + (isPicture ? "1" : "0") + "\n";
            // Only polygons (index % 4 == 2) and lines (index % 4 == 3) need more than their box.
            // The POINTS list starts with 5 and then gives the same five vertices drawShape uses,
            // relative to the cell. The line runs from the cell's top-left to its right() and
            // bottom() corner, which are one pixel inside its width and height.
            if (isPicture)
                text += "FILENAME=" + files_[std::size_t(index) % files_.size()] +
                        "\nPICTSTYLE=" + std::to_string(PictureStyles[index % 4]) + "\n";
            else if (index % 4 == 2)
                text += "POINTS=5,35,0,70,16,58,44,12,44,0,16\n";
            else if (index % 4 == 3)
                text += "X1=" + std::to_string(area.left()) + "\nY1=" + std::to_string(area.top()) +
                        "\nX2=" + std::to_string(area.right()) +
                        "\nY2=" + std::to_string(area.bottom()) + "\nENDCAPS=513\n";
        }
        return tomelet::bench::withCrLf(text);
    }

    const std::vector<std::string>& files() const { return files_; }

private:
    // The type is chosen by the same index % 4 that drawShape switches on, so each index gets the
    // matching case in both benchmarks. The first shape, index 50, is a polygon.
    static const char* shapeType(int index) {
        static constexpr const char* Types[] = {"6", "17", "23", "7"};
        return Types[index % 4];
    }

    tomelet::bench::BenchmarkFolder folder_;
    std::vector<std::string> files_;
};

// The files and text are built before measurePageRepaint, so writing them is not timed.
void BM_PicturePageRepaint(benchmark::State& state) {
    const Fixture fixture;
    tomelet::bench::measurePageRepaint(state, fixture.publication());
}

// What each style draws in a cell, as the plain painter sees it.
void drawPicture(QPainter& painter, const QImage& image, const QRect& area, int style) {
    // In case 0 the source rectangle is the cell's size at natural scale, so a 200-pixel picture
    // in a 70 by 44 cell shows only its top-left 70 by 44 pixels.
    switch (style) {
    case 0:
        painter.drawImage(area.topLeft(), image, QRect(QPoint(), area.size()));
        break;
    case 1:
        painter.drawImage(area, image);
        break;
    case 2: {
        // A 96 by 96 picture fitted into 70 by 44 becomes 44 by 44, drawn from the cell's top-left
        // corner.
        const QSize fitted = image.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(area.topLeft(), fitted), image);
        break;
    }
    default:
        // The image is converted to a pixmap on every call, so that conversion counts in each
        // frame.
        painter.drawTiledPixmap(area, QPixmap::fromImage(image));
        break;
    }
}

void drawShape(QPainter& painter, const QRect& area, int index) {
    // Insetting by 1 and 2 keeps the two-pixel pen, centred on the path, within the cell: a
    // 70-wide cell gets a stroke from x + 0 to x + 69.
    const QRectF box = QRectF(area).adjusted(1, 1, -2, -2);
    QPainterPath path;
    switch (index % 4) {
    case 0:
        path.addEllipse(box);
        break;
    case 1:
        path.addRoundedRect(box, 10, 10);
        break;
    case 2:
        path.addPolygon(QPolygonF({QPointF(35, 0), QPointF(70, 16), QPointF(58, 44),
                                   QPointF(12, 44), QPointF(0, 16)})
                            .translated(area.topLeft()));
        // This joins the last vertex back to the first so the stroke closes the outline.
        path.closeSubpath();
        break;
    // Lines return early and skip the fill and stroke below. The brush they set has no effect on
    // later shapes, because fillPath and strokePath take their own colour and pen.
    default:
        painter.setPen(QPen(QColor(128, 0, 0), 2));
        painter.drawLine(area.topLeft(), area.bottomRight());
        painter.setBrush(QColor(128, 0, 0));
        painter.drawPolygon(
            QPolygonF({QPointF(area.bottomRight()), QPointF(area.bottomRight()) - QPointF(10, 3),
                       QPointF(area.bottomRight()) - QPointF(3, 10)}));
        return;
    }
    painter.fillPath(path, QColor(0x30, 0x60, 0xC0));
    painter.strokePath(path, QPen(QColor(128, 0, 0), 2));
}

void BM_PlainQtPicturePage(benchmark::State& state) {
    const Fixture fixture;
    // The pictures are decoded once from the same files, outside the timed loop.
    std::vector<QImage> images;
    for (const std::string& file : fixture.files())
        images.emplace_back(QString::fromStdString(file));
    // The frame is the same 800 by 600 as the publication's screen.
    QImage frame(800, 600, QImage::Format_RGB32);
    QLinearGradient gradient(0, 0, 0, 600);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(0, 0x40, 0x80));
    for (auto _ : state) {
        // A new painter each iteration puts its begin and end in every frame. The gradient covers
        // the whole frame first as the page background, and anti-aliasing is turned on only for
        // what follows.
        QPainter painter(&frame);
        painter.fillRect(frame.rect(), gradient);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int index = 0; index < Pictures; ++index)
            drawPicture(painter, images[std::size_t(index) % images.size()], cell(index),
                        PictureStyles[index % 4]);
        for (int index = Pictures; index < Pictures + Shapes; ++index)
            drawShape(painter, cell(index), index);
    }
    // kIsRate divides the iteration count by the elapsed time, which gives frames per second.
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_PicturePageRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQtPicturePage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
