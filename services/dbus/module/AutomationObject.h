#pragma once

#include "services/dbus/AutomationHost.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>

namespace tomelet {

// The object other programs call: the macro conversation (Execute, Request and the
// ItemChanged signal) and the methods web pages have (tlExecAction, tlGetVar, tlSetVar).
// Calls arrive on the thread the object lives on, the user-interface thread, where every
// script runs.
class AutomationObject final : public QDBusVirtualObject {
public:
    AutomationObject(AutomationHost& host, QDBusConnection connection)
        : host_(host), connection_(std::move(connection)) {}

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    void emitItemChanged(const QString& value);

private:
    QDBusMessage answer(const QDBusMessage& call);

    AutomationHost& host_;
    QDBusConnection connection_;
};

} // namespace tomelet
