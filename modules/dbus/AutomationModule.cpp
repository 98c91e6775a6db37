/*
 * Offers the automation object on the session bus under a chosen name, through an entry point
 * found by its C name. The entry function connects to the bus, builds the service and starts it.
 * On any failure it sets the error text and returns null. Otherwise the caller owns the returned
 * service, whose destructor withdraws the object path and the bus name.
 */
#include "modules/dbus/AutomationObject.h"
#include "services/dbus/AutomationNames.h"

#include <QDBusConnectionInterface>

namespace tomelet {
namespace {

class SessionBusService final : public AutomationService {
public:
    SessionBusService(AutomationHost& host, QDBusConnection bus, QString busName)
        : bus_(std::move(bus)), busName_(std::move(busName)), object_(host, bus_) {}

    ~SessionBusService() override {
        bus_.unregisterObject(QLatin1String(AutomationObjectPath));
        bus_.interface()->unregisterService(busName_);
    }

    // Returns an empty string on success, else a readable reason; the object is registered before
    // the name is requested.
    std::string start() {
        if (!bus_.registerVirtualObject(QLatin1String(AutomationObjectPath), &object_))
            return "cannot offer " + std::string(AutomationObjectPath) + ": " +
                   bus_.lastError().message().toStdString();
        // A second copy of the program waits in line for the name, and takes it when the
        // first ends, as clients of such a server reached the first copy.
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> registered =
            bus_.interface()->registerService(busName_, QDBusConnectionInterface::QueueService,
                                              QDBusConnectionInterface::DontAllowReplacement);
        // Only a failed call is an error: a reply saying the name is queued behind another owner
        // still counts as started.
        if (!registered.isValid())
            return "cannot take the name " + busName_.toStdString() + ": " +
                   registered.error().message().toStdString();
        return {};
    }

    void itemChanged(std::string_view value) override {
        object_.emitItemChanged(QString::fromUtf8(value.data(), qsizetype(value.size())));
    }

private:
    QDBusConnection bus_;
    QString busName_;
    AutomationObject object_;
};

} // namespace
} // namespace tomelet

extern "C" __attribute__((visibility("default"))) tomelet::AutomationService*
tomeletStartAutomationService(tomelet::AutomationHost* host, const char* busName,
                              std::string* error) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        *error = "no session bus: " + bus.lastError().message().toStdString();
        return nullptr;
    }
    auto service =
        std::make_unique<tomelet::SessionBusService>(*host, bus, QString::fromUtf8(busName));
    *error = service->start();
    // On failure the unique_ptr deletes the service, which also runs the destructor's
    // unregistering.
    return error->empty() ? service.release() : nullptr;
}
