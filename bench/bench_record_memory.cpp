// A working session against the stand-in in a real (offscreen) window: signed
// in, then three rounds of 20 patient records opened one after another. It
// prints the resident memory after sign-in and after each round beside the
// floor's (bench_startup_floor), and the time from asking for a record until
// its last list is there. Goals: no growth between rounds beyond 100 kB, at
// most 2 times the floor after 20 records, every record within 300 ms.
#include <nlohmann/json.hpp>

#include "BenchSupport.h"
#include "StartupSupport.h"

#include "app/Composition.h"
#include "frame/app/RootApp.h"
#include "frame/net/ApiSettings.h"
#include "frame/routing/Router.h"
#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/storage/SecretStore.h"
#include "patients/record/PatientRecordState.h"
#include "standin/PatientStore.h"
#include "standin/StandinServer.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void waitFor(const std::function<bool()> &done, int limitMs = 20'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) {
            std::fprintf(stderr, "timed out\n");
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

template<typename T>
QCoro::Task<> completion(QCoro::Task<T> task, bool *finished)
{
    co_await std::move(task);
    *finished = true;
}

template<typename T>
void await(QCoro::Task<T> task)
{
    bool finished = false;
    auto running = completion(std::move(task), &finished);
    waitFor([&] { return finished; });
}

// Settles for a moment with nothing to do, then reads the resident memory.
double settledMegabytes()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return double(startup::residentKilobytes()) / 1024.0;
}

double floorMegabytes()
{
    const QString floor = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_startup_floor"));
    std::vector<double> values;
    for (int i = 0; i < 3; ++i) {
        QProcess process;
        process.start(floor, {});
        process.waitForFinished(60'000);
        const QByteArray out = process.readAllStandardOutput();
        const qsizetype at = out.indexOf("rss_kb ");
        if (at >= 0)
            values.push_back(out.mid(at + 7).trimmed().toDouble() / 1024.0);
    }
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreenPlatform();
    QApplication application(argc, argv);
    bench::printBuildType();
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;

    app::registerApplication();
    standin::StandinServer server;
    if (server.start() == 0)
        return 1;
    ApiSettings::overrideBaseUrl(server.baseUrl());
    await(setupDependencies(std::make_unique<LocalStorageService>(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("velmor.ini")), QSettings::IniFormat),
        std::make_unique<MemorySecretStore>())));
    {
        const QString account = QStringLiteral("dr.elamrani");
        const standin::User *user = server.practice().findUser(account);
        LocalStorageService &storage = serviceLocator().get<LocalStorageService>();
        await(storage.setString(QStringLiteral("token"), server.tokenFor(account)));
        await(storage.setInt(QStringLiteral("userId"), user->id));
        await(storage.setInt(QStringLiteral("medicalOfficeId"), user->medicalOfficeId));
        await(storage.setString(QStringLiteral("role"), user->role));
        await(storage.setString(QStringLiteral("userName"), user->userName));
    }

    QWidget window;
    window.resize(1280, 800);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RootApp(&window));
    window.show();
    // Signed in: the dashboard with its data.
    waitFor([&] { return !server.requestsTo(QStringLiteral("/api/v1/dashboard/")).isEmpty(); });
    const double afterSignIn = settledMegabytes();

    QList<int> ids;
    for (const standin::StoredPatient *p : server.practice().part<standin::PatientStore>().active())
        ids << p->id;
    PatientRecordState &state = RootStates::get<PatientRecordState>();
    std::vector<double> rounds;
    std::vector<double> openings;
    int previous = -1;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) {
            int id = ids.at(i % ids.size());
            if (id == previous)
                id = ids.at((i + 1) % ids.size());
            previous = id;
            QElapsedTimer timer;
            timer.start();
            appRouter().go(QStringLiteral("/patient/%1/details").arg(id));
            waitFor([&] { return state.patient.id == id && !state.isLoading(); });
            openings.push_back(double(timer.nsecsElapsed()) / 1e6);
            // Back to the list between records, as at the desk.
            appRouter().go(QStringLiteral("/patients"));
            QCoreApplication::processEvents();
        }
        // The stand-in keeps a log of every request: it is not ours to count.
        server.clearRequests();
        rounds.push_back(settledMegabytes());
    }
    const double floor = floorMegabytes();
    std::sort(openings.begin(), openings.end());
    std::printf("%-44s %9s %10s %6s\n", "figure", "value", "floor", "goal");
    std::printf("%-44s %6.1f MB %7.1f MB\n", "resident after sign-in", afterSignIn, floor);
    for (size_t i = 0; i < rounds.size(); ++i)
        std::printf("resident after round %zu of 20 records          %6.1f MB %7.2fx %s\n", i + 1, rounds[i],
                    floor > 0 ? rounds[i] / floor : 0.0, i == 0 ? "<= 2x" : "");
    std::printf("%-44s %6.0f kB %10s %6s\n", "growth, round 1 to 2", (rounds[1] - rounds[0]) * 1024, "", "100 kB");
    std::printf("%-44s %6.0f kB %10s %6s\n", "growth, round 2 to 3", (rounds[2] - rounds[1]) * 1024, "", "100 kB");
    std::printf("%-44s %6.1f ms %10s %6s\n", "opening a record, median of 60", openings[openings.size() / 2], "",
                "300 ms");
    std::printf("%-44s %6.1f ms\n", "opening a record, slowest", openings.back());
    return 0;
}
