#include "services/programs/ForeignMenus.h"

#include <algorithm>
#include <atspi/atspi-constants.h>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <gio/gio.h>
#include <memory>
#include <thread>

// The accessibility bus is spoken to directly, with calls that wait for their answers and
// nothing that listens: libatspi handles the bus's events in the main loop it is given, which
// is the player's, and calls back into the bus from there, which can block the player for good.

namespace tomelet {
namespace {

// The longest a program's answer on the bus may take.
constexpr int CallTimeout = 3000;
// A program the bus does not list yet (one that has just started) is looked for this long.
constexpr auto AppearanceWait = std::chrono::milliseconds(1500);
constexpr auto AppearancePoll = std::chrono::milliseconds(50);
// How deep a menu bar is looked for inside a program's windows, and how many nodes at most.
constexpr int SearchDepth = 10;
constexpr int SearchNodes = 4000;

constexpr char AccessibleInterface[] = "org.a11y.atspi.Accessible";
constexpr char ActionInterface[] = "org.a11y.atspi.Action";
constexpr char NullPath[] = "/org/a11y/atspi/null";

struct Unref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
    void operator()(GDBusConnection* connection) const { g_object_unref(connection); }
};
using Reply = std::unique_ptr<GVariant, Unref>;
using Connection = std::unique_ptr<GDBusConnection, Unref>;

// An object on the bus: the program's bus name and the object's path.
struct Node {
    std::string bus;
    std::string path;
    explicit operator bool() const { return !bus.empty(); }
};

class Bus {
public:
    explicit Bus(GDBusConnection* connection) : connection_(connection) {}

    // The reply, or null (with the error's text kept) when the call failed.
    Reply call(const Node& node, const char* interface, const char* method,
               GVariant* parameters = nullptr) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            connection_.get(), node.bus.c_str(), node.path.c_str(), interface, method, parameters,
            nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, CallTimeout, nullptr, &error);
        if (error) {
            lastError_ = error->message;
            g_error_free(error);
        }
        return Reply(reply);
    }
    const std::string& lastError() const { return lastError_; }

    std::vector<Node> children(const Node& node) {
        std::vector<Node> result;
        const Reply reply = call(node, AccessibleInterface, "GetChildren");
        if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(a(so))"))) return result;
        GVariantIter* list = nullptr;
        g_variant_get(reply.get(), "(a(so))", &list);
        const gchar* bus = nullptr;
        const gchar* path = nullptr;
        while (g_variant_iter_next(list, "(&s&o)", &bus, &path))
            if (std::string_view(path) != NullPath) result.push_back({bus, path});
        g_variant_iter_free(list);
        return result;
    }

    AtspiRole role(const Node& node) {
        const Reply reply = call(node, AccessibleInterface, "GetRole");
        if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(u)")))
            return ATSPI_ROLE_INVALID;
        guint32 value = 0;
        g_variant_get(reply.get(), "(u)", &value);
        return AtspiRole(value);
    }

    std::string name(const Node& node) {
        const Reply reply = call(node, "org.freedesktop.DBus.Properties", "Get",
                                 g_variant_new("(ss)", AccessibleInterface, "Name"));
        if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(v)"))) return {};
        GVariant* boxed = nullptr;
        g_variant_get(reply.get(), "(v)", &boxed);
        const Reply value(boxed);
        if (!g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING)) return {};
        return g_variant_get_string(value.get(), nullptr);
    }

    // The process behind a program's bus name; 0 when the bus does not tell.
    pid_t process(const std::string& bus) {
        const Reply reply =
            call({"org.freedesktop.DBus", "/org/freedesktop/DBus"}, "org.freedesktop.DBus",
                 "GetConnectionUnixProcessID", g_variant_new("(s)", bus.c_str()));
        if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(u)"))) return 0;
        guint32 pid = 0;
        g_variant_get(reply.get(), "(u)", &pid);
        return pid_t(pid);
    }

    // The names of the node's actions; none when it has no actions.
    std::vector<std::string> actions(const Node& node) {
        std::vector<std::string> result;
        const Reply reply = call(node, ActionInterface, "GetActions");
        if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(a(sss))"))) return result;
        GVariantIter* list = nullptr;
        g_variant_get(reply.get(), "(a(sss))", &list);
        const gchar* name = nullptr;
        while (g_variant_iter_next(list, "(&s&s&s)", &name, nullptr, nullptr))
            result.emplace_back(name);
        g_variant_iter_free(list);
        return result;
    }

    bool doAction(const Node& node, int index) {
        const Reply reply = call(node, ActionInterface, "DoAction", g_variant_new("(i)", index));
        if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(b)"))) return false;
        gboolean done = FALSE;
        g_variant_get(reply.get(), "(b)", &done);
        return done;
    }

private:
    Connection connection_;
    std::string lastError_;
};

bool isMenuContainer(AtspiRole role) {
    return role == ATSPI_ROLE_MENU || role == ATSPI_ROLE_POPUP_MENU;
}

class AtspiMenus final : public ForeignMenus {
public:
    explicit AtspiMenus(GDBusConnection* connection) : bus_(connection) {}

    MenuResult activate(const std::vector<pid_t>& processes, const std::vector<MenuStep>& path,
                        void (*found)(void*), void* context) override {
        const Node application = findApplication(processes);
        if (!application) return {MenuOutcome::NoMenu, {}};
        Node container = findMenuBar(application);
        if (!container) return {MenuOutcome::NoMenu, {}};
        Node last;
        for (std::size_t index = 0; index < path.size(); ++index) {
            const Node item = matching(items(container), path[index]);
            if (!item)
                return {index == 0 ? MenuOutcome::FirstNotFound : MenuOutcome::ItemNotFound, {}};
            last = item;
            // Elements left over after an item without submenu are not looked at.
            if (index + 1 < path.size() && items(last).empty()) break;
            container = last;
        }
        if (!last) return {MenuOutcome::FirstNotFound, {}};
        found(context);
        const std::string error = runItem(last);
        if (!error.empty()) return {MenuOutcome::Failed, error};
        return {MenuOutcome::Activated, {}};
    }

private:
    Node findApplication(const std::vector<pid_t>& processes) {
        const Node desktop{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};
        const auto until = std::chrono::steady_clock::now() + AppearanceWait;
        for (;;) {
            for (const Node& application : bus_.children(desktop)) {
                const pid_t pid = bus_.process(application.bus);
                if (std::find(processes.begin(), processes.end(), pid) != processes.end())
                    return application;
            }
            if (std::chrono::steady_clock::now() >= until) return {};
            std::this_thread::sleep_for(AppearancePoll);
        }
    }

    // The first menu bar inside the program's windows, breadth first.
    Node findMenuBar(const Node& application) {
        std::deque<std::pair<Node, int>> queue;
        for (const Node& window : bus_.children(application))
            queue.emplace_back(window, 1);
        for (int visited = 0; !queue.empty() && visited < SearchNodes; ++visited) {
            const auto [node, depth] = queue.front();
            queue.pop_front();
            const AtspiRole nodeRole = bus_.role(node);
            if (nodeRole == ATSPI_ROLE_MENU_BAR) return node;
            // Menus and pop-ups outside a menu bar are context menus, not the window's menu.
            if (depth >= SearchDepth || isMenuContainer(nodeRole)) continue;
            for (const Node& child : bus_.children(node))
                queue.emplace_back(child, depth + 1);
        }
        return {};
    }

    // The items of a menu bar or menu. Some toolkits put a menu's items straight under it,
    // others under one pop-up menu of the same name (or none) below the item.
    std::vector<Node> items(const Node& menu) {
        std::vector<Node> list = bus_.children(menu);
        if (list.size() == 1 && isMenuContainer(bus_.role(list.front()))) {
            const std::string inner = menuCaptionKey(bus_.name(list.front()));
            if (inner.empty() || inner == menuCaptionKey(bus_.name(menu)))
                return bus_.children(list.front());
        }
        return list;
    }

    Node matching(const std::vector<Node>& list, const MenuStep& step) {
        if (step.position > 0) {
            if (std::size_t(step.position) > list.size()) return {};
            return list[std::size_t(step.position) - 1];
        }
        for (const Node& item : list)
            if (menuCaptionKey(bus_.name(item)) == step.caption) return item;
        return {};
    }

    // Runs the item as a click on it would: its action for that, else its first.
    std::string runItem(const Node& item) {
        const std::vector<std::string> actions = bus_.actions(item);
        if (actions.empty())
            return "The menu item \"" + bus_.name(item) + "\" cannot be run from another program.";
        int chosen = 0;
        for (std::size_t index = 0; index < actions.size(); ++index) {
            const char* action = actions[index].c_str();
            if (g_ascii_strcasecmp(action, "click") == 0 ||
                g_ascii_strcasecmp(action, "press") == 0 ||
                g_ascii_strcasecmp(action, "activate") == 0) {
                chosen = int(index);
                break;
            }
        }
        if (!bus_.doAction(item, chosen))
            return "The menu item \"" + bus_.name(item) + "\" did not run" +
                   (bus_.lastError().empty() ? "." : ": " + bus_.lastError());
        return {};
    }

    Bus bus_;
};

// The accessibility bus's address: the one the session names (starting its bus if need be).
std::string accessibilityBusAddress(std::string& error) {
    if (const char* given = std::getenv("AT_SPI_BUS_ADDRESS"); given && *given) return given;
    GError* failure = nullptr;
    const Connection session(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure));
    if (!session) {
        error = std::string("there is no session bus (") + failure->message + ")";
        g_error_free(failure);
        return {};
    }
    const Reply reply(g_dbus_connection_call_sync(
        session.get(), "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
        G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, CallTimeout, nullptr, &failure));
    if (!reply) {
        error = std::string("the session has no accessibility bus (") + failure->message + ")";
        g_error_free(failure);
        return {};
    }
    const gchar* address = nullptr;
    g_variant_get(reply.get(), "(&s)", &address);
    return address;
}

} // namespace
} // namespace tomelet

extern "C" __attribute__((visibility("default"))) tomelet::ForeignMenus*
tomelet_create_foreign_menus(std::string& error) {
    std::string why;
    const std::string address = tomelet::accessibilityBusAddress(why);
    GError* failure = nullptr;
    GDBusConnection* connection =
        address.empty() ? nullptr
                        : g_dbus_connection_new_for_address_sync(
                              address.c_str(),
                              GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                              nullptr, nullptr, &failure);
    if (failure) {
        why = std::string("its accessibility bus does not answer (") + failure->message + ")";
        g_error_free(failure);
    }
    if (!connection) {
        error = "Other programs' menus cannot be reached: " + why + ".";
        return nullptr;
    }
    return new tomelet::AtspiMenus(connection);
}
