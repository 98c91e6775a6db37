#pragma once

#include "services/dbus/AutomationHost.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QSet>

namespace tomelet {

// The object other programs call: the macro conversation (Execute, Request and the
// ItemChanged signal) and the methods web pages have (tlExecAction, tlGetVar, tlSetVar).
// Calls arrive on the thread the object lives on, the user-interface thread, where every
// script runs. The programs that call it are its clients for as long as they are on the bus:
// the host hears when the last has gone.
class AutomationObject final : public QDBusVirtualObject {
public:
    AutomationObject(AutomationHost& host, QDBusConnection connection);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    void emitItemChanged(const QString& value);

private:
    QDBusMessage answer(const QDBusMessage& call);
    void clientCalled(const QString& uniqueName);
    void clientLeft(const QString& uniqueName);

    AutomationHost& host_;
    QDBusConnection connection_;
    QDBusServiceWatcher clientWatcher_;
    QSet<QString> clients_;
};

} // namespace tomelet
