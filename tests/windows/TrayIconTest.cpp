// The tray icon's own picture when the application has none: the style's computer icon,
// asked of the style only once the icon is drawn.

#include "tests/support/QtTestApplication.h"
#include "windows/DeferredStyleIcon.h"
#include "windows/TomeletTray.h"

#include <QApplication>
#include <QImage>
#include <QProxyStyle>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace tomelet::testing {
namespace {

// Counts the standard icons asked of it.
class CountingStyle final : public QProxyStyle {
public:
    // Counts every standard icon request and then forwards it to the base style, so the test can
    // see whether and when the tray asks.
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        ++asked;
        return QProxyStyle::standardIcon(which, option, widget);
    }
    // Mutable because standardIcon is a const override.
    mutable int asked = 0;
};

TEST(TrayIconTest, TheFallbackIconIsAskedOfTheStyleOnceWhenDrawnAndIsTheStylesIcon) {
    qtApplication();
    // The tray falls back to the style's icon only when the application has no window icon, so the
    // test needs none to be set.
    ASSERT_TRUE(QApplication::windowIcon().isNull());
    CountingStyle style;
    QWidget window;
    window.setStyle(&style);
    TTomeletTrayIcon tray(window, nullptr, "Hint");
    const QIcon icon = tray.systemTrayIcon().icon();
    EXPECT_FALSE(icon.isNull());
    // Taking the icon does not yet ask the style; the request waits until a pixmap is drawn.
    EXPECT_EQ(style.asked, 0);

    const QImage expected =
        style.baseStyle()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32).toImage();
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(icon.pixmap(32).toImage(), expected);
    EXPECT_FALSE(icon.pixmap(16).isNull());
    // Drawing at 32 and then at 16 pixels asks the style only once in total.
    EXPECT_EQ(style.asked, 1);
}

TEST(TrayIconTest, AnIconDrawnAfterItsWidgetIsGoneTakesTheApplicationsStyle) {
    qtApplication();
    QIcon icon;
    {
        auto window = std::make_unique<QWidget>();
        // The widget is destroyed before the icon is drawn, so the icon must then use
        // QApplication::style() instead of the widget's style.
        icon = deferredStyleIcon(*window, QStyle::SP_ComputerIcon);
    }
    const QImage expected =
        QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(16).toImage();
    EXPECT_EQ(icon.pixmap(16).toImage(), expected);
}

} // namespace
} // namespace tomelet::testing
