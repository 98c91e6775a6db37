// tomelet-remote: drives a running publication from the command line, over the session bus.
//
//   tomelet-remote SERVICE STEP...     the steps run in order against the publication
//   tomelet-remote --list              the bus names of the publications that run now
//
// SERVICE is the publication's program name or path ("mybook" for /opt/mybook.bin), or its
// bus name. Steps:
//   --run LINES       runs the lines (one line each, "\n" between them): a line "[Name]"
//                     reads that variable into the item, any other line runs as a script
//   --item            prints the item: the value the last "[Name]" line read
//   --get NAME        prints the variable NAME (brackets optional)
//   --set NAME VALUE  assigns VALUE to NAME as a script would
//   --exec SCRIPT     runs SCRIPT at once; fails when the publication runs no more scripts
//   --wait SECONDS    waits up to SECONDS for the publication to be on the bus
// Errors in the lines stay with the publication, which reports them as it always does
// ([LastError] tells them); failures of the other steps end the client with status 1 and
// the reason on standard error. Status 2: the command line is wrong.

#include "services/dbus/AutomationNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace tomelet;

constexpr const char* Usage =
    "usage: tomelet-remote SERVICE [--run LINES | --item | --get NAME | --set NAME VALUE |\n"
    "                               --exec SCRIPT | --wait SECONDS]...\n"
    "       tomelet-remote --list\n";

struct Step {
    std::string option;
    std::vector<std::string> values;
};

int argumentCount(const std::string& option) {
    if (option == "--item") return 0;
    if (option == "--set") return 2;
    if (option == "--run" || option == "--get" || option == "--exec" || option == "--wait")
        return 1;
    return -1;
}

class Client {
public:
    Client(QDBusConnection bus, QString busName)
        : bus_(std::move(bus)), busName_(std::move(busName)) {}

    // False, with the reason told, when the step failed.
    bool perform(const Step& step) {
        const auto argument = [&step](std::size_t index) {
            return QString::fromStdString(step.values[index]);
        };
        if (step.option == "--wait") return waitForService(argument(0).toDouble());
        if (step.option == "--run") return call("Execute", {argument(0)}).has_value();
        if (step.option == "--set") return call("tlSetVar", {argument(0), argument(1)}).has_value();
        std::optional<QDBusMessage> reply;
        if (step.option == "--item")
            reply = call("Request", {QLatin1String(AutomationItemName)});
        else if (step.option == "--get")
            reply = call("tlGetVar", {argument(0)});
        else
            reply = call("tlExecAction", {argument(0)});
        if (!reply) return false;
        const QVariant value = reply->arguments().value(0);
        if (step.option == "--exec") {
            if (value.toBool()) return true;
            std::cerr << "tomelet-remote: the publication did not run the script\n";
            return false;
        }
        std::cout << value.toString().toStdString() << '\n' << std::flush;
        return true;
    }

private:
    std::optional<QDBusMessage> call(const char* method, const QList<QVariant>& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            busName_, QLatin1String(AutomationObjectPath), QLatin1String(AutomationInterface),
            QLatin1String(method));
        message.setArguments(arguments);
        const QDBusMessage reply = bus_.call(message);
        if (reply.type() == QDBusMessage::ReplyMessage) return reply;
        std::cerr << "tomelet-remote: " << reply.errorMessage().toStdString() << '\n';
        return std::nullopt;
    }

    bool waitForService(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(static_cast<long>(seconds * 1000));
        while (!bus_.interface()->isServiceRegistered(busName_).value()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                std::cerr << "tomelet-remote: " << busName_.toStdString()
                          << " is not on the session bus\n";
                return false;
            }
            QThread::msleep(50);
        }
        return true;
    }

    QDBusConnection bus_;
    QString busName_;
};

int listPublications(QDBusConnection& bus) {
    const QStringList names = bus.interface()->registeredServiceNames().value();
    for (const QString& name : names)
        if (name.startsWith(QLatin1String(AutomationBusPrefix)))
            std::cout << name.toStdString() << '\n';
    return 0;
}

// The steps of the command line, in order; the exit status.
int runCommandLine(const std::vector<std::string>& arguments, QDBusConnection& bus) {
    const auto needBus = [&bus] {
        if (bus.isConnected()) return true;
        std::cerr << "tomelet-remote: no session bus: " << bus.lastError().message().toStdString()
                  << '\n';
        return false;
    };
    if (arguments.size() == 1 && arguments[0] == "--list")
        return needBus() ? listPublications(bus) : 1;

    std::vector<Step> steps;
    for (std::size_t index = 1; index < arguments.size();) {
        const int count = argumentCount(arguments[index]);
        if (count < 0 || index + 1 + std::size_t(count) > arguments.size()) {
            std::cerr << Usage;
            return 2;
        }
        steps.push_back({arguments[index],
                         {arguments.begin() + index + 1, arguments.begin() + index + 1 + count}});
        index += 1 + std::size_t(count);
    }
    if (arguments.empty() || arguments[0].starts_with("--") || steps.empty()) {
        std::cerr << Usage;
        return 2;
    }
    if (!needBus()) return 1;
    Client client(bus, QString::fromStdString(busNameOfService(arguments[0])));
    for (const Step& step : steps)
        if (!client.perform(step)) return 1;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    const int status = runCommandLine({argv + 1, argv + argc}, bus);
    // Qt's bus thread may still be reading a message while the program's statics are torn
    // down, which Qt answers with warnings on standard error; there is nothing to tear down.
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(status);
}
