/*
 * Builds a TWorkForm from publication text for offscreen tests, and lets a test pump Qt events
 * until a condition holds. createWindow parses the text into a model and resets the host's start
 * and close flags. It then attaches the window to the test host and to a registry kept in the test
 * folder, and only then builds the window. showAndStart presents that window and waits for the
 * host's started callback. The window uses the registry, image cache, variable store and host,
 * which are all members declared earlier, so they are built before it.
 */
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
#include "tests/support/WorkFormTestHost.h"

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
    // Makes sure the shared test application exists before any test body runs, because windows can
    // only be made once it does.
    WorkFormFixture() { qtApplication(); }

    // `text` uses "\n" between lines.
    static PublicationModel publicationModel(std::string_view text) {
        // Each LF gets a CR in front of it, giving the CR LF line breaks the reader expects:
        // "A\nB" is read as "A\r\nB".
        std::string publication;
        for (const char character : text) {
            if (character == '\n') publication += '\r';
            publication += character;
        }
        MemoryInputStream stream(publication);
        PublicationReadResult read = readPublicationText(stream);
        // A failed read is only a non-fatal failure, so the test goes on with whatever model the
        // result holds.
        EXPECT_TRUE(read.success) << read.errorMessage;
        return std::move(read.model);
    }

    TWorkForm& createWindow(std::string_view text, TWorkForm::StartOptions options = {}) {
        const PublicationModel model = publicationModel(text);
        // The flags live in the host, which is shared by every window of a test, so they are
        // cleared here. Otherwise a second window in the same test would look already started or
        // closed.
        started_ = false;
        closed_ = false;
        window_ = std::make_unique<TWorkForm>(variables_, images_);
        window_->setHost(&host_);
        window_->setPositionRegistry(registry_);
        window_->createFromPublication(model, options);
        return *window_;
    }

    // Shows the window and waits for its first-paint start to show the start page.
    void showAndStart() {
        window_->present();
        // Fails after processUntil's default of 3000 ms if the host's started() was never called.
        ASSERT_TRUE(processUntil([this] { return started_; })) << "the start page never showed";
    }

    // Pumps events in slices of up to 20 ms, sleeping 2 ms after each, until done() holds or the
    // time runs out. It then checks done() once more, so a condition met during the last slice
    // still counts.
    static bool processUntil(const std::function<bool()>& done, int milliseconds = 3000) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done() && elapsed.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        return done();
    }

    // geometry is the whole primary screen, while availableGeometry leaves out space the desktop
    // reserves, such as panels.
    static QRect screenArea() { return QGuiApplication::primaryScreen()->geometry(); }
    static QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    std::string writePicture(const std::string& name, const QImage& image) {
        const std::string path = (folder_ / name).string();
        // Qt picks the format from the name's suffix, so "a.png" is written as PNG.
        image.save(QString::fromStdString(path));
        return path;
    }

    TemporaryFolder folder_;
    // The window keeps its position here, not in the user's own registry.
    EmulatedRegistry registry_{(folder_ / "registry").string()};
    Package package_;
    // package_ is declared before images_, so it is built before the cache that is given it.
    ImageCache images_{package_, decodeFirstFrameShownAt};
    VariableStore variables_;
    // Before the window, which it outlives.
    WorkFormTestHost host_;
    // These are references into host_, so the fixture sees what the host records. They are bound
    // while the fixture is built, after host_ already exists.
    std::vector<std::string>& scripts_ = host_.scripts;
    bool& started_ = host_.isStarted;
    bool& closed_ = host_.isClosed;
    std::unique_ptr<TWorkForm> window_;
};

} // namespace tomelet::testing
