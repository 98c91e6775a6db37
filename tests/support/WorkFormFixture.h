#pragma once

#include "engine/VariableStore.h"
#include "package/InputStream.h"
#include "package/Package.h"
#include "package/PublicationTextReader.h"
#include "package/imagecache/ImageCache.h"
#include "pages/TTLPageList.h"
#include "platform/EmulatedRegistry.h"
#include "shell/TWorkForm.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TestFiles.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tomelet::testing {

// A publication window made from a publication text, on the offscreen platform.
class WorkFormFixture : public ::testing::Test {
protected:
    WorkFormFixture() { qtApplication(); }

    // `text` uses "\n" between lines.
    static PublicationModel publicationModel(std::string_view text) {
        std::string publication;
        for (const char character : text) {
            if (character == '\n') publication += '\r';
            publication += character;
        }
        MemoryInputStream stream(publication);
        PublicationReadResult read = readPublicationText(stream);
        EXPECT_TRUE(read.success) << read.errorMessage;
        return std::move(read.model);
    }

    TWorkForm& createWindow(std::string_view text, TWorkForm::StartOptions options = {}) {
        const PublicationModel model = publicationModel(text);
        started_ = false;
        closed_ = false;
        window_ = std::make_unique<TWorkForm>(variables_, images_);
        window_->setScriptRunner([this](std::string_view script, std::uint8_t flags,
                                        std::uint8_t source, int, std::string_view name) {
            scripts_.push_back(std::string(script) + " (" + std::to_string(source) + ", " +
                               std::string(name) + ", " + std::to_string(flags) + ")");
        });
        window_->setPositionRegistry(registry_);
        window_->onStarted = [this] { started_ = true; };
        window_->onClosed = [this] { closed_ = true; };
        window_->createFromPublication(model, options);
        return *window_;
    }

    // Shows the window and waits for its first-paint start to show the start page.
    void showAndStart() {
        window_->present();
        ASSERT_TRUE(processUntil([this] { return started_; })) << "the start page never showed";
    }

    static bool processUntil(const std::function<bool()>& done, int milliseconds = 3000) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done() && elapsed.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        return done();
    }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->geometry(); }
    static QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    std::string writePicture(const std::string& name, const QImage& image) {
        const std::string path = (folder_ / name).string();
        image.save(QString::fromStdString(path));
        return path;
    }

    TemporaryFolder folder_;
    // The window keeps its position here, not in the user's own registry.
    EmulatedRegistry registry_{(folder_ / "registry").string()};
    Package package_;
    ImageCache images_{package_, decodeFirstFrameShownAt};
    VariableStore variables_;
    std::unique_ptr<TWorkForm> window_;
    std::vector<std::string> scripts_;
    bool started_ = false;
    bool closed_ = false;
};

} // namespace tomelet::testing
