#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <filesystem>

namespace tomelet {

// The screen saver's preview in the desktop's settings: the package's preview picture
// stretched over the whole window, or black when there is none.
class ScreenSaverPreview final : public QWidget {
public:
    explicit ScreenSaverPreview(QImage picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// The preview run: the picture read from the package of `program`, shown inside the window
// `parentWindow` until that closes it. Returns at once, with 0, where the platform cannot
// place a window inside another program's.
int runScreenSaverPreview(const std::filesystem::path& program, std::uint64_t parentWindow);

// The preview picture the package names; a null image when it names none or it cannot be
// read.
QImage previewPicture(const std::filesystem::path& packageFile);

} // namespace tomelet
