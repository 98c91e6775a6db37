// What it costs another program to read a variable of a running publication over the session
// bus, next to the cheapest call the same player answers on the same bus: a Ping, which the
// bus library answers without reaching the player's scripts. Both run in the same program
// against one player on a private bus; each reports round trips per second. The difference
// per call is what the player's side adds: the hand-over to the user-interface thread, the
// variable's lookup and the text conversions.

#include "BuildFolders.h"
#include "bench/ChildProcess.h"
#include "package/InputStream.h"
#include "package/PackageWriter.h"
#include "tests/support/PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <memory>
#include <spawn.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Calls = 2'000;
const QString BusName = QStringLiteral("org.tomelet.Runtime.roundtrip");

// A private session bus and a publication playing on it, for the whole program.
class PlayingOnPrivateBus {
public:
    PlayingOnPrivateBus() {
        if (!privateBus_.running()) return;
        bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QString::fromStdString(privateBus_.address()), QStringLiteral("benchmark")));

        const fs::path program = folder_.path() / "RoundTrip";
        {
            tomelet::PackageWriter writer(program, fs::path(TOMELET_BINARY_DIR) / "bin/tomelet");
            tomelet::MemoryInputStream text(
                "TITLE=Round Trip\r\nSCREENWIDTH=120\r\nSCREENHEIGHT=90\r\n"
                "STARTUPACTION=SetVar \"[Total]\" \"12345\"\r\nNEWPAGE=Intro\r\n");
            writer.addEntry({.name = "RUNTIME.PUB"}, text);
            writer.finish({});
        }
        fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
        const std::string command = "exec env " + privateBus_.environment() +
                                    "QT_QPA_PLATFORM=offscreen '" + program.string() + "'";
        const char* arguments[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        posix_spawn(&playerPid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments),
                    environ);
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!bus_->interface()->isServiceRegistered(BusName).value() && Clock::now() < deadline)
            QThread::msleep(20);
    }

    ~PlayingOnPrivateBus() {
        if (playerPid_ > 0) {
            ::kill(playerPid_, SIGTERM);
            ::waitpid(playerPid_, nullptr, 0);
        }
        bus_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("benchmark"));
    }

    // Null when the bus or the publication did not start.
    QDBusConnection* bus() {
        return bus_ && bus_->interface()->isServiceRegistered(BusName).value() ? bus_.get()
                                                                               : nullptr;
    }

private:
    // In the build tree, so that the packed publication takes the build's modules.
    tomelet::bench::BenchmarkFolder folder_{fs::path(TOMELET_BINARY_DIR) / "bench-folders"};
    tomelet::testing::PrivateSessionBus privateBus_{folder_.path()};
    pid_t playerPid_ = -1;
    std::unique_ptr<QDBusConnection> bus_;
};

PlayingOnPrivateBus* playing = nullptr;

void roundTrips(benchmark::State& state, const QDBusMessage& call, const QString& expected) {
    QDBusConnection* bus = playing->bus();
    if (!bus) {
        state.SkipWithError("the publication is not on the private bus");
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        QDBusMessage reply;
        for (int index = 0; index < Calls; ++index)
            reply = bus->call(call);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["round_trips_per_second"] = double(Calls) / seconds;
        state.counters["us_per_round_trip"] = seconds * 1e6 / double(Calls);
        if (reply.type() != QDBusMessage::ReplyMessage ||
            reply.arguments().value(0).toString() != expected) {
            state.SkipWithError("the call was not answered as expected");
            return;
        }
    }
}

void BM_VariableRead(benchmark::State& state) {
    QDBusMessage call = QDBusMessage::createMethodCall(BusName, QStringLiteral("/TOMELETDDESERVER"),
                                                       QStringLiteral("org.tomelet.Runtime"),
                                                       QStringLiteral("tlGetVar"));
    call << QStringLiteral("Total");
    roundTrips(state, call, QStringLiteral("12345"));
}

void BM_Ping(benchmark::State& state) {
    const QDBusMessage call = QDBusMessage::createMethodCall(
        BusName, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"),
        QStringLiteral("Ping"));
    roundTrips(state, call, QString());
}

BENCHMARK(BM_VariableRead)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ping)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    PlayingOnPrivateBus started;
    playing = &started;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
