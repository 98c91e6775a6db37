#pragma once

#include "imaging/LoadPicture.h"
#include "package/Package.h"
#include "package/imagecache/ImageCache.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TestFiles.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace tomelet::testing {

// A page container of a given size with named pages, and pictures on disk for wallpapers.
class PageFixture : public ::testing::Test {
protected:
    PageFixture() {
        qtApplication();
        pages_ = std::make_unique<TTLPageList>(nullptr, images_);
    }

    TTomeletBackground& addPage(const std::string& name) {
        return pages_->insertPage(name, pages_->count()).background();
    }

    // Sizes the container and its page area alike.
    void setSize(int width, int height) {
        pages_->resize(width, height);
        pages_->setPageArea(QRect(0, 0, width, height));
    }

    QImage render(int index) {
        QImage image(pages_->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        pages_->renderPage(index, painter, 0, 0);
        return image;
    }

    // A picture file on disk whose name serves as a wallpaper file name.
    std::string writePicture(const std::string& name, const QImage& image) {
        const std::string path = (folder_ / name).string();
        image.save(QString::fromStdString(path));
        return path;
    }

    TemporaryFolder folder_;
    Package package_;
    ImageCache images_{package_, decodeFirstFrameShownAt};
    std::unique_ptr<TTLPageList> pages_;
};

} // namespace tomelet::testing
