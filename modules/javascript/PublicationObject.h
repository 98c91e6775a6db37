#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>

namespace tomelet {

class ScriptPublication;

// "Publication" as a function's JavaScript sees it.
class PublicationObject final : public QObject {
    Q_OBJECT
public:
    explicit PublicationObject(QJSEngine& engine) : engine_(engine) {}
    // The publication of the function that runs now; none between functions.
    void setPublication(ScriptPublication* publication) { publication_ = publication; }

    Q_INVOKABLE bool tlExecAction(const QJSValue& action);
    Q_INVOKABLE QString tlGetVar(const QJSValue& name);
    Q_INVOKABLE void tlSetVar(const QJSValue& name, const QJSValue& value);

private:
    // A failure of the player's side becomes the script's exception.
    template <typename Work> auto guarded(Work&& work, decltype(work()) failed);

    QJSEngine& engine_;
    ScriptPublication* publication_ = nullptr;
};

} // namespace tomelet
