/*
 * Passes JavaScript calls to tlExecAction, tlGetVar and tlSetVar through to the current
 * publication. guarded turns a missing publication or a C++ exception into a thrown script error
 * and returns the caller's fallback value.
 */
#include "modules/javascript/PublicationObject.h"

#include "engine/ScriptLanguage.h"

#include <QJSEngine>
#include <exception>

namespace tomelet {

namespace {

std::string utf8(const QJSValue& value) {
    // Undefined and null become an empty string rather than their JavaScript spellings.
    return value.isUndefined() || value.isNull() ? std::string()
                                                 : value.toString().toUtf8().toStdString();
}

} // namespace

template <typename Work> auto PublicationObject::guarded(Work&& work, decltype(work()) failed) {
    if (!publication_) {
        engine_.throwError(QStringLiteral("The publication is not reachable here."));
        return failed;
    }
    try {
        return work();
    } catch (const std::exception& error) {
        engine_.throwError(QString::fromUtf8(error.what()));
    }
    return failed;
}

bool PublicationObject::tlExecAction(const QJSValue& action) {
    return guarded([&] { return publication_->execAction(utf8(action)); }, false);
}

QString PublicationObject::tlGetVar(const QJSValue& name) {
    return guarded([&] { return QString::fromStdString(publication_->getVar(utf8(name))); },
                   QString());
}

void PublicationObject::tlSetVar(const QJSValue& name, const QJSValue& value) {
    guarded(
        [&] {
            publication_->setVar(utf8(name), utf8(value));
            // A bool is returned only so that guarded has a value type; tlSetVar discards it.
            return true;
        },
        false);
}

} // namespace tomelet
