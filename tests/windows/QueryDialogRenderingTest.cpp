/*
 * Renders the query dialog for five combinations of message, buttons and picture, and compares
 * each grab with a committed reference picture. A bold 12-pixel Arial and a fixed gradient keep
 * the pictures the same from run to run. Each case's name also serves as the name of its reference
 * file.
 */
#include "tests/support/ReferenceImage.h"
#include "tests/windows/ModalDialogDriver.h"
#include "windows/TQueryForm.h"

#include <QLinearGradient>
#include <QPainter>

namespace tomelet {
namespace {

QImage gradientPicture() {
    // A diagonal dark-blue-to-yellow gradient gives the picture case a fixed image with no file to
    // load.
    QImage picture(48, 40, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 48, 40);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

struct RenderingCase {
    const char* name;
    const char* message;
    const char* buttons;
    bool withPicture;
};

class QueryDialogRenderingTest : public ::testing::TestWithParam<RenderingCase> {
protected:
    testing::AnsweredDialogs dialogs_;
};

TEST_P(QueryDialogRenderingTest, DrawsAsTheReferencePicture) {
    const RenderingCase& test = GetParam();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    // Cases without a picture pass a null QImage. The buttons string gives one caption per
    // "|"-separated part.
    TQueryForm form(font, "Title", test.message, test.buttons,
                    test.withPicture ? gradientPicture() : QImage());
    // Compared with pictures committed beside this test; TOMELET_UPDATE_REFERENCE_IMAGES=1
    // remakes them after a change of the layout made on purpose.
    EXPECT_TRUE(
        testing::matchesReference(form.grab().toImage(), "tests/windows/reference", test.name));
}

INSTANTIATE_TEST_SUITE_P(
    QueryDialog, QueryDialogRenderingTest,
    ::testing::Values(RenderingCase{"query-one-button", "The order was sent.", "OK", false},
                      RenderingCase{"query-two-buttons", "Save the order?", "Yes|No", false},
                      RenderingCase{"query-three-buttons", "Save the order before closing?",
                                    "Yes|No|Cancel", false},
                      RenderingCase{"query-picture", "With the publication's picture.", "OK", true},
                      RenderingCase{"query-long-message",
                                    "The first line of a longer message|a second line that is "
                                    "longer than the first one|and a third.",
                                    "&Retry|&Ignore", false}),
    [](const ::testing::TestParamInfo<RenderingCase>& info) {
        // GoogleTest parameter names may hold only letters, digits and underscores, so hyphens
        // become underscores. The reference file keeps the hyphenated name.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
} // namespace tomelet
