/*
 * Serves the automation interface as a virtual D-Bus object. handleMessage accepts method calls
 * for the interface, or calls naming no interface, and moves them onto the object's thread. answer
 * then dispatches by method name and signature to the host, and turns host failures into D-Bus
 * error replies. Each caller's unique name is recorded on its first call and watched, and the host
 * is told when the last recorded caller leaves the bus. emitItemChanged broadcasts ItemChanged on
 * the same connection.
 */
#include "modules/dbus/AutomationObject.h"

#include "services/dbus/AutomationNames.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QThread>

namespace tomelet {
namespace {

// Error names for replies: Failed when the host gives an error text, UnknownItem when Request
// names an item the host does not know.
const QString FailedError = QStringLiteral("org.tomelet.Runtime.Error.Failed");
const QString UnknownItemError = QStringLiteral("org.tomelet.Runtime.Error.UnknownItem");

std::string utf8(const QVariant& argument) {
    return argument.toString().toStdString();
}

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

AutomationObject::AutomationObject(AutomationHost& host, QDBusConnection connection)
    : host_(host), connection_(std::move(connection)),
      clientWatcher_(QString(), connection_, QDBusServiceWatcher::WatchForUnregistration) {
    connect(&clientWatcher_, &QDBusServiceWatcher::serviceUnregistered, this,
            &AutomationObject::clientLeft);
}

void AutomationObject::clientCalled(const QString& uniqueName) {
    // An empty sender or an already known caller changes nothing, so each name is counted and
    // watched once.
    if (uniqueName.isEmpty() || clients_.contains(uniqueName)) return;
    clients_.insert(uniqueName);
    clientWatcher_.addWatchedService(uniqueName);
    // A caller that did not wait for its answer may have left before the watch began.
    if (!connection_.interface()->isServiceRegistered(uniqueName).value()) clientLeft(uniqueName);
}

void AutomationObject::clientLeft(const QString& uniqueName) {
    clientWatcher_.removeWatchedService(uniqueName);
    // A name not in the set, or remaining clients, stop here, so lastClientGone is called only
    // when the set has just become empty.
    if (!clients_.remove(uniqueName) || !clients_.isEmpty()) return;
    host_.lastClientGone();
}

// The path is ignored; the text lists exactly the methods answer accepts.
QString AutomationObject::introspect(const QString&) const {
    return QStringLiteral(R"(<interface name="org.tomelet.Runtime">
  <method name="Execute"><arg name="macro" type="s" direction="in"/></method>
  <method name="Request"><arg name="item" type="s" direction="in"/><arg name="value" type="s" direction="out"/></method>
  <signal name="ItemChanged"><arg name="item" type="s"/><arg name="value" type="s"/></signal>
  <method name="tlExecAction"><arg name="action" type="s" direction="in"/><arg name="success" type="b" direction="out"/></method>
  <method name="tlGetVar"><arg name="name" type="s" direction="in"/><arg name="value" type="s" direction="out"/></method>
  <method name="tlSetVar"><arg name="name" type="s" direction="in"/><arg name="value" type="s" direction="in"/></method>
</interface>
)");
}

bool AutomationObject::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    if (!message.interface().isEmpty() && message.interface() != QLatin1String(AutomationInterface))
        return false;
    // The message is captured by value because the queued call may run after handleMessage has
    // returned.
    const auto reply = [this, message] {
        clientCalled(message.service());
        const QDBusMessage answered = answer(message);
        if (message.isReplyRequired()) connection_.send(answered);
    };
    // Scripts run on the user-interface thread only; a call the bus library hands over on
    // another waits there for its turn.
    if (QThread::currentThread() == thread())
        reply();
    else
        QMetaObject::invokeMethod(this, reply, Qt::QueuedConnection);
    // Returning true claims the call even when its answer comes later on the object's thread.
    return true;
}

QDBusMessage AutomationObject::answer(const QDBusMessage& call) {
    const QString method = call.member();
    const QString signature = call.signature();
    const QList<QVariant> arguments = call.arguments();
    // Each method is matched by name and exact signature, so arguments[0] and [1] exist whenever
    // they are read. A right name with wrong arguments falls through to the UnknownMethod reply.
    if (method == QLatin1String("Execute") && signature == QLatin1String("s")) {
        host_.execute(utf8(arguments[0]));
        return call.createReply();
    }
    if (method == QLatin1String("Request") && signature == QLatin1String("s")) {
        const std::optional<std::string> value = host_.request(utf8(arguments[0]));
        if (!value)
            return call.createErrorReply(
                UnknownItemError,
                QStringLiteral("There is no item %1; the item is %2.")
                    .arg(arguments[0].toString(), QLatin1String(AutomationItemName)));
        return call.createReply(text(*value));
    }
    if (method == QLatin1String("tlExecAction") && signature == QLatin1String("s"))
        return call.createReply(host_.execAction(utf8(arguments[0])));
    std::string error;
    if (method == QLatin1String("tlGetVar") && signature == QLatin1String("s")) {
        const std::optional<std::string> value = host_.getVariable(utf8(arguments[0]), error);
        // error holds the host's reason when no value comes back.
        if (!value) return call.createErrorReply(FailedError, text(error));
        return call.createReply(text(*value));
    }
    if (method == QLatin1String("tlSetVar") && signature == QLatin1String("ss")) {
        if (!host_.setVariable(utf8(arguments[0]), utf8(arguments[1]), error))
            return call.createErrorReply(FailedError, text(error));
        return call.createReply();
    }
    return call.createErrorReply(
        QDBusError::UnknownMethod,
        QStringLiteral("No method %1 with arguments \"%2\".").arg(method, signature));
}

void AutomationObject::emitItemChanged(const QString& value) {
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(AutomationObjectPath),
                                                     QLatin1String(AutomationInterface),
                                                     QStringLiteral("ItemChanged"));
    // The signal carries the fixed item name and the new value, matching the introspected (s, s)
    // ItemChanged.
    signal << QLatin1String(AutomationItemName) << value;
    connection_.send(signal);
}

} // namespace tomelet
