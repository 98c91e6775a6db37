/*
 * Exercises the small widgets: label, panel, paint box and win control. Each test builds them
 * under one 400 x 200 parent whose 14-point DejaVu Sans font has antialiasing off, so text sizes
 * and pixels come out steady. Helpers scan grabbed images for inked rows or a given colour. Colour
 * values read back as blue in the high byte and red in the low byte. The tests cover default
 * sizes, label auto-size and alignment, accelerators, text layout, embossing when disabled, panel
 * border and margin, and the paint and mouse callbacks.
 */
#include "objects/TTomeletLabel.h"
#include "objects/TTomeletPaintBox.h"
#include "objects/TTomeletPanel.h"
#include "objects/TTomeletWinControl.h"
#include "pages/ColourNames.h"
#include "tests/support/QtTestApplication.h"

#include <QEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tomelet {
namespace {

using testing::colourAt;

constexpr Colour White = 0xFFFFFF;

class AuxiliaryControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_.resize(400, 200);
        QFont font("DejaVu Sans", 14);
        font.setStyleStrategy(QFont::NoAntialias);
        parent_.setFont(font);
    }

    // The rows of `image` that hold a pixel other than `background`.
    static std::pair<int, int> inkRows(const QImage& image, Colour background) {
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (colourAt(image, x, y) != background) {
                    if (first < 0) first = y;
                    last = y;
                }
        return {first, last};
    }

    // True as soon as any pixel equals colour, scanning row by row.
    static bool holds(const QImage& image, Colour colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (colourAt(image, x, y) == colour) return true;
        return false;
    }

    // Declared before parent_ so the QApplication exists before the widget is built, since member
    // order sets construction order.
    QApplication& application_ = testing::qtApplication(); // before any widget
    QWidget parent_;
};

TEST_F(AuxiliaryControlsTest, DefaultSizes) {
    EXPECT_EQ(TTomeletLabel(&parent_).size(), QSize(65, 17));
    EXPECT_EQ(TTomeletPaintBox(&parent_).size(), QSize(105, 105));
    EXPECT_EQ(TTomeletWinControl(&parent_).size(), QSize(185, 105));
}

TEST_F(AuxiliaryControlsTest, AutoSizedLabelKeepsTheEdgeItIsAlignedTo) {
    // A left-aligned auto-sized label keeps its x at 100 and fits its width to the caption's
    // advance, within 1 px.
    TTomeletLabel left(&parent_);
    left.setGeometry(100, 10, 65, 17);
    left.setCaption("A longer caption");
    EXPECT_EQ(left.x(), 100);
    EXPECT_NEAR(left.width(), left.fontMetrics().horizontalAdvance("A longer caption"), 1);
    EXPECT_NEAR(left.height(), left.fontMetrics().height(), 1);

    TTomeletLabel right(&parent_);
    right.setAlignment(Qt::AlignRight);
    right.setGeometry(100, 40, 65, 17);
    right.setCaption("A longer caption");
    EXPECT_EQ(right.width(), left.width());
    // A right-aligned label grows leftwards and keeps its right edge at 100 + 65 = 165.
    EXPECT_EQ(right.x() + right.width(), 165);
}

TEST_F(AuxiliaryControlsTest, LabelMeasuresAnEmptyCaptionAsABlankAndAmpersandsAsAccelerators) {
    const auto sizeOf = [&](const QString& caption, bool showAccelChar) {
        TTomeletLabel label(&parent_);
        label.setShowAccelChar(showAccelChar);
        // Setting "x" first means the measured size comes from changing the caption away from "x".
        label.setCaption("x");
        label.setCaption(caption);
        return label.size();
    };
    const QSize blank = sizeOf(" ", true);
    EXPECT_GT(blank.width(), 0);
    // An empty caption and a lone "&" both measure as a blank; with accelerators shown, "&" takes
    // no width.
    EXPECT_EQ(sizeOf("", true), blank);
    EXPECT_EQ(sizeOf("&", true), blank);
    EXPECT_EQ(sizeOf("A&B", true), sizeOf("AB", true));
    // With accelerators not shown, the "&" is drawn and widens the label.
    EXPECT_GT(sizeOf("A&B", false).width(), sizeOf("AB", false).width());
}

TEST_F(AuxiliaryControlsTest, LabelIsOpaqueAndLaysItsTextOutTopCentreOrBottom) {
    std::vector<std::pair<int, int>> rows;
    for (const auto layout : {TTomeletLabel::TextLayout::Top, TTomeletLabel::TextLayout::Centre,
                              TTomeletLabel::TextLayout::Bottom}) {
        TTomeletLabel label(&parent_);
        label.setAutoSize(false);
        label.setGeometry(0, 0, 60, 90);
        label.setColour(White);
        label.setTextLayout(layout);
        label.setCaption("X");
        const QImage image = label.grab().toImage();
        // White corners show that the whole 60 x 90 label is painted with its colour.
        EXPECT_EQ(colourAt(image, 59, 0), White);
        EXPECT_EQ(colourAt(image, 59, 89), White);
        rows.push_back(inkRows(image, White));
    }
    const int textHeight = parent_.fontMetrics().height();
    // Top ink ends within the first text height. Centre ink starts near the middle, (90 -
    // textHeight) / 2 down, with 2 px of slack. Bottom ink starts within the last text height and
    // below the centre ink.
    EXPECT_LT(rows[0].second, textHeight);
    EXPECT_GT(rows[1].first, rows[0].first + (90 - textHeight) / 2 - 2);
    EXPECT_LT(rows[1].second, rows[2].first);
    EXPECT_GE(rows[2].first, 90 - textHeight);
}

TEST_F(AuxiliaryControlsTest, DisabledLabelDrawsItsTextEmbossed) {
    TTomeletLabel label(&parent_);
    label.setColour(0x00FF00);
    label.setCaption("Disabled");
    label.setEnabled(false);
    const QImage image = label.grab().toImage();
    // Drawing in both the shadow and the highlight colours is what the test takes as the embossed
    // look.
    EXPECT_TRUE(holds(image, rgbColour(ButtonShadowColour)));
    EXPECT_TRUE(holds(image, rgbColour(ButtonHighlightColour)));
}

TEST_F(AuxiliaryControlsTest, LabelAcceleratorFocusesItsFocusControl) {
    TTomeletLabel label(&parent_);
    QLineEdit edit(&parent_);
    QLineEdit other(&parent_);
    other.setFocus();
    label.setCaption("&Name");
    label.setFocusControl(&edit);
    QShortcutEvent shortcut(QKeySequence::mnemonic("&Name"), 0);
    // A hidden edit cannot take the focus, so the first shortcut leaves the focus on other; once
    // shown, the edit gets it.
    edit.hide(); // cannot take the focus
    QCoreApplication::sendEvent(&label, &shortcut);
    EXPECT_EQ(parent_.focusWidget(), &other);
    edit.show();
    QCoreApplication::sendEvent(&label, &shortcut);
    EXPECT_EQ(parent_.focusWidget(), &edit);
}

TEST_F(AuxiliaryControlsTest, PanelFramesItsColourInsideAndInsetsItsChildren) {
    TTomeletPanel panel(&parent_);
    panel.setGeometry(0, 0, 20, 16);
    panel.setColour(0x0000FF);
    panel.setBorderColour(0xFF0000);
    panel.setBorderWidth(2);
    panel.setMargin(3);
    // Border 2 plus margin 3 insets each side by 5: a 20 x 16 panel leaves (5, 5, 10, 6).
    EXPECT_EQ(panel.contentsRect(), QRect(5, 5, 10, 6));
    const QImage image = panel.grab().toImage();
    // These points lie in the 2 px border band on the top, left, right and bottom sides.
    for (const QPoint border :
         {QPoint(0, 0), QPoint(1, 1), QPoint(18, 14), QPoint(19, 8), QPoint(10, 15)})
        EXPECT_EQ(colourAt(image, border.x(), border.y()), 0xFF0000)
            << border.x() << "," << border.y();
    // These lie inside the border, and (2, 2) is within the margin, so the margin is painted with
    // the panel colour.
    for (const QPoint inside : {QPoint(2, 2), QPoint(17, 13), QPoint(10, 8)})
        EXPECT_EQ(colourAt(image, inside.x(), inside.y()), 0x0000FF)
            << inside.x() << "," << inside.y();
    EXPECT_EQ(TTomeletPanel().borderColour(), ActiveBorderColour);
}

TEST_F(AuxiliaryControlsTest, PaintBoxHandsItsOwnerAPainterWithItsFontAndColour) {
    TTomeletPaintBox box(&parent_);
    box.setColour(QColor(10, 20, 30));
    std::optional<QColor> brush;
    std::optional<QString> family;
    box.setOnPaint([&](QPainter& painter) {
        brush = painter.brush().color();
        family = painter.font().family();
        painter.drawRect(box.rect().adjusted(0, 0, -1, -1));
    });
    const QImage image = box.grab().toImage();
    ASSERT_TRUE(brush.has_value());
    EXPECT_EQ(*brush, QColor(10, 20, 30));
    EXPECT_EQ(*family, parent_.font().family());
    // QColor(10, 20, 30) reads back as 0x1E140A, since Colour keeps blue in the high byte and red
    // in the low byte.
    EXPECT_EQ(colourAt(image, 50, 50), 0x1E140A);

    std::vector<std::string> calls;
    box.setOnMouseEnter([&] { calls.push_back("enter"); });
    box.setOnMouseLeave([&] { calls.push_back("leave"); });
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    // Enter and leave events reach the two handlers in the order they are sent.
    QCoreApplication::sendEvent(&box, &enter);
    QCoreApplication::sendEvent(&box, &leave);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(AuxiliaryControlsTest, WinControlPassesPaintAndMouseToItsOwner) {
    TTomeletWinControl control(&parent_);
    control.setOnPaint([&](QPainter& painter) { painter.fillRect(control.rect(), Qt::red); });
    std::vector<std::string> calls;
    control.setOnMouseDown([&](QMouseEvent& event) {
        calls.push_back("down " + std::to_string(int(event.position().x())));
    });
    control.setOnMouseMove([&](QMouseEvent&) { calls.push_back("move"); });
    control.setOnMouseUp([&](QMouseEvent&) { calls.push_back("up"); });
    // Qt::red reads back as 0x0000FF in the same layout, showing the owner's paint handler filled
    // the control.
    EXPECT_EQ(colourAt(control.grab().toImage(), 100, 50), 0x0000FF);
    const QPointF at(7, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    for (QMouseEvent* event : {&press, &move, &release})
        QCoreApplication::sendEvent(&control, event);
    // The handlers get the events themselves, so the press reports its x of 7.
    EXPECT_EQ(calls, (std::vector<std::string>{"down 7", "move", "up"}));
}

} // namespace
} // namespace tomelet
