// Functions in JavaScript, which stands in for JScript: one engine for the run, the object
// "Publication" in its global object with its methods also global names.

#include "engine/ScriptLanguage.h"
#include "modules/javascript/PublicationObject.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QStringList>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace tomelet {
namespace {

constexpr std::string_view Languages[] = {"JavaScript", "JScript", "ECMAScript", "JS"};
constexpr const char* FunctionFileName = "function";

bool sameWord(std::string_view first, std::string_view second) {
    if (first.size() != second.size()) return false;
    for (std::size_t index = 0; index < first.size(); ++index)
        if (std::tolower(static_cast<unsigned char>(first[index])) !=
            std::tolower(static_cast<unsigned char>(second[index])))
            return false;
    return true;
}

// Interrupts the engine once the time-out has passed, unless the function ended before.
class Watchdog {
public:
    Watchdog(QJSEngine& engine, int milliseconds) {
        if (milliseconds < 0) return;
        thread_ = std::thread([this, &engine, milliseconds] {
            std::unique_lock lock(mutex_);
            if (!ended_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                 [this] { return done_; })) {
                fired_ = true;
                engine.setInterrupted(true);
            }
        });
    }
    ~Watchdog() {
        if (!thread_.joinable()) return;
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        thread_.join();
    }
    bool fired() {
        const std::lock_guard lock(mutex_);
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};

// The line an exception's stack names first: "name@function:LINE" or "function:LINE:...".
int lineOfStack(const QStringList& stack) {
    for (const QString& frame : stack) {
        const qsizetype at = frame.indexOf(QLatin1String(FunctionFileName) + QLatin1Char(':'));
        if (at < 0) continue;
        bool read = false;
        const int line = frame.mid(at + qsizetype(std::strlen(FunctionFileName)) + 1)
                             .section(':', 0, 0)
                             .toInt(&read);
        if (read) return line;
    }
    return 0;
}

// Each call once had a script engine of its own: the code runs in a function of its own, so
// that what it declares is gone when it ends and the next function starts afresh. The opening
// shares the first line, so that line numbers stay those of the body.
QString wrapped(std::string_view code) {
    return QStringLiteral("(function () {") +
           QString::fromUtf8(code.data(), qsizetype(code.size())) + QStringLiteral("\n})();");
}

class JavaScriptEngine final : public ScriptLanguageEngine {
public:
    JavaScriptEngine() : publicationObject_(engine_) {
        engine_.installExtensions(QJSEngine::ConsoleExtension);
        QJSValue publication = engine_.newQObject(&publicationObject_);
        QJSValue global = engine_.globalObject();
        global.setProperty(QStringLiteral("Publication"), publication);
        for (const char* method : {"tlExecAction", "tlGetVar", "tlSetVar"}) {
            const QString name = QString::fromLatin1(method);
            // Bound, so that a bare call still reaches the object.
            global.setProperty(name,
                               publication.property(name)
                                   .property(QStringLiteral("bind"))
                                   .callWithInstance(publication.property(name), {publication}));
        }
    }

    bool supports(std::string_view language) const override {
        for (std::string_view name : Languages)
            if (sameWord(language, name)) return true;
        return false;
    }

    std::optional<ScriptFailure> execute(std::string_view code, ScriptPublication& publication,
                                         int timeoutMilliseconds) override {
        publicationObject_.setPublication(&publication);
        QStringList stack;
        QJSValue result;
        bool timedOut = false;
        {
            Watchdog watchdog(engine_, timeoutMilliseconds);
            result =
                engine_.evaluate(wrapped(code), QString::fromLatin1(FunctionFileName), 1, &stack);
            timedOut = watchdog.fired();
        }
        engine_.setInterrupted(false);
        publicationObject_.setPublication(nullptr);
        if (timedOut)
            return ScriptFailure{"The function ran longer than its time-out of " +
                                     std::to_string(timeoutMilliseconds) + " milliseconds.",
                                 0};
        if (!result.isError() && stack.isEmpty()) return std::nullopt;
        ScriptFailure failure;
        if (result.isError()) {
            failure.description =
                result.property(QStringLiteral("message")).toString().toStdString();
            failure.line = result.property(QStringLiteral("lineNumber")).toInt();
            if (failure.description.empty()) failure.description = result.toString().toStdString();
        } else {
            failure.description = result.toString().toStdString();
            failure.line = lineOfStack(stack);
        }
        if (failure.description.empty()) failure.description = "The function failed.";
        return failure;
    }

private:
    QJSEngine engine_;
    PublicationObject publicationObject_;
};

} // namespace
} // namespace tomelet

extern "C" __attribute__((visibility("default"))) tomelet::ScriptLanguageEngine*
tomeletCreateScriptLanguageEngine() {
    // The engine needs an application object; a program without Qt of its own (the script
    // runner) gets a plain one, for the rest of the process.
    if (!QCoreApplication::instance()) {
        static int argumentCount = 1;
        static char programName[] = "tomelet";
        static char* arguments[] = {programName, nullptr};
        new QCoreApplication(argumentCount, arguments);
    }
    return new tomelet::JavaScriptEngine();
}
