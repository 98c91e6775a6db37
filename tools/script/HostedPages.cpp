#include "tools/script/HostedPages.h"

#include "engine/LenientNumber.h"
#include "engine/ScriptLanguage.h"
#include "engine/VariableStore.h"
#include "package/InputStream.h"
#include "package/Package.h"
#include "package/PublicationTextReader.h"
#include "package/imagecache/ImageCache.h"
#include "platform/Paths.h"
#include "platform/qt/QtApplication.h"
#include "shell/PlayerScripting.h"
#include "shell/TWorkForm.h"
#include "tools/FileInputStream.h"
#include "tools/TerminalAlert.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>

namespace tomelet {
namespace {

// A publication text written by hand with "\n" alone gets the "\r\n" the format has; a text
// with "\r\n" anywhere is taken as it is.
std::string withFormatLineEnds(std::string text) {
    if (text.find("\r\n") != std::string::npos) return text;
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (const char byte : text) {
        if (byte == '\n') converted += '\r';
        converted += byte;
    }
    return converted;
}

std::optional<std::string> readText(const std::filesystem::path& file) {
    try {
        return readWholeFile(file);
    } catch (const StreamError& error) {
        std::cerr << "tomelet-script: " << file.string() << ": " << error.what() << '\n';
        return std::nullopt;
    }
}

// Events until `done`, for at most a while: a start page that never shows must not hang the
// run.
bool processUntil(const std::function<bool()>& done) {
    constexpr int LongestStartMilliseconds = 30000;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < LongestStartMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return done();
}

// Everything that is due now: posted messages, page changes, repaints, deletions. Timers that
// are not due yet are not waited for, and an object that keeps posting work (an animation
// without pause) cannot hold the run for more than a few seconds.
void settle() {
    constexpr int LongestSettleMilliseconds = 5000;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!dispatcher->processEvents(QEventLoop::AllEvents)) break;
        if (elapsed.elapsed() > LongestSettleMilliseconds) break;
    }
}

} // namespace

int runScriptOnPages(const HostedPagesRun& run, int& argc, char** argv) {
    const std::optional<std::string> publicationText = readText(run.publication);
    const std::optional<std::string> script = readText(run.script);
    if (!publicationText || !script) return 2;
    const std::string text = withFormatLineEnds(*publicationText);
    MemoryInputStream stream(text);
    const PublicationReadResult read = readPublicationText(stream);
    if (!read.success) {
        std::cerr << "tomelet-script: " << run.publication.string() << ": " << read.errorMessage
                  << '\n';
        return 2;
    }

    // Nobody sees these pages: they draw into memory, and dialogs print what they ask.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const ApplicationStart start = startApplication(argc, argv);
    if (!start.application) {
        std::cerr << "tomelet-script: " << *start.failure << '\n';
        return 2;
    }

    int exitCode = 0;
    {
        Package package;
        ImageCache images(package, decodeFirstFrameShownAt);
        VariableStore variables;
        TWorkForm window(variables, images);
        window.createFromPublication(read.model, {});
        PlayerScripting scripting(
            window, variables, package,
            toPublicationPath(std::filesystem::absolute(run.publication).string()), run.parameters);
        bindTerminalAlert(scripting.registry(), std::cout);

        bool started = false;
        bool closed = false;
        scripting.setPlayerEvents({.started = [&started] { started = true; },
                                   .closed =
                                       [&closed, &scripting] {
                                           closed = true;
                                           scripting.stop();
                                       }});
        window.present();
        if (!processUntil([&] { return started || closed; })) {
            std::cerr << "tomelet-script: " << run.publication.string()
                      << ": the start page never showed\n";
            exitCode = 2;
        } else if (closed) {
            exitCode = window.exitCode();
        } else {
            scripting.interpreter().RunScript(*script, 0, 0, {});
            settle();
            exitCode = closed ? window.exitCode()
                              : readInteger(variables.LookupVariable("AppExitCode")).value_or(0);
        }
    }
    releaseScriptLanguageEngine();
    return exitCode;
}

} // namespace tomelet
