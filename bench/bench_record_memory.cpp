// A working session against the stand-in in a real (offscreen) window: signed
// in, then three rounds of 20 patient records opened one after another. The
// stand-in runs in a process of its own (this program started again with
// --standin), as a practice's back-end runs apart from the desk's
// application, so the resident memory read here is the application's alone.
// It prints the resident memory after sign-in and after each round beside the
// floor's (bench_startup_floor, an empty window measured the same way), and
// the time from asking for a record until the frame that shows its last list.
// Goals: at most 2 times the floor after 20 records, no growth between rounds
// beyond 100 kB, every record within 300 ms.
#include <nlohmann/json.hpp>

#include "BenchSupport.h"
#include "StartupSupport.h"

#include "app/Composition.h"
#include "frame/app/AppEntry.h"
#include "frame/app/RootApp.h"
#include "frame/net/ApiSettings.h"
#include "frame/routing/Router.h"
#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/storage/SecretStore.h"
#include "frame/theme/Theme.h"
#include "patients/dashboard/DashboardPage.h"
#include "patients/record/PatientRecordState.h"
#include "standin/PatientStore.h"
#include "standin/StandinServer.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <sys/prctl.h>
#include <vector>

namespace {

// Waits, in the loop, until `done`, looking again every millisecond. Every
// step of the session is a return to the loop, as a click at the desk is: a
// page left is deleted once control is back in the loop, not at the end.
QCoro::Task<> until(std::function<bool()> done, int limitMs = 60'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) {
            std::fprintf(stderr, "timed out\n");
            std::exit(1);
        }
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    }
}

// What the allocator holds for live blocks: beside the resident memory, it
// tells growth that was kept from pages the allocator merely spread over.
double heapInUseKilobytes()
{
#ifdef __GLIBC__
    return double(mallinfo2().uordblks) / 1024.0;
#else
    return 0;
#endif
}

// Settles for a moment with nothing to do, then reads the resident memory.
QCoro::Task<double> settledMegabytes()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(300));
    co_return double(startup::residentKilobytes()) / 1024.0;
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

// The back-end's side: the stand-in's practice, built with the benchmark's
// own optimisation, listening until its parent goes. It says what the desk
// needs to sign in, one "key value" a line, then "ready".
int runStandin(int argc, char **argv)
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QGuiApplication application(argc, argv);
    standin::StandinServer server;
    if (server.start() == 0)
        return 1;
    const QString account = QStringLiteral("dr.elamrani");
    const standin::User *user = server.practice().findUser(account);
    QByteArray out;
    out += "url " + server.baseUrl().toUtf8() + '\n';
    out += "token " + server.tokenFor(account).toUtf8() + '\n';
    out += "userId " + QByteArray::number(user->id) + '\n';
    out += "medicalOfficeId " + QByteArray::number(user->medicalOfficeId) + '\n';
    out += "role " + user->role.toUtf8() + '\n';
    out += "userName " + user->userName.toUtf8() + '\n';
    out += "patients";
    for (const standin::StoredPatient *p : server.practice().part<standin::PatientStore>().active())
        out += ' ' + QByteArray::number(p->id);
    out += "\nready\n";
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    // The stand-in logs every request for the tests; a working day needs no log.
    QTimer forget;
    QObject::connect(&forget, &QTimer::timeout, &server, [&server] { server.clearRequests(); });
    forget.start(1000);
    return QGuiApplication::exec();
}

struct Standin
{
    QProcess process;
    QHash<QByteArray, QByteArray> fields;
    QList<int> patients;
};

bool startStandin(Standin &standin)
{
    standin.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A profiler preloaded into this program measures the application only.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_PRELOAD"));
    environment.remove(QStringLiteral("DUMP_HEAPTRACK_OUTPUT"));
    standin.process.setProcessEnvironment(environment);
    standin.process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--standin")});
    if (!standin.process.waitForStarted(30'000))
        return false;
    QByteArray pending;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60'000) {
        if (!standin.process.canReadLine() && !standin.process.waitForReadyRead(1000))
            continue;
        while (standin.process.canReadLine()) {
            const QByteArray line = standin.process.readLine().trimmed();
            if (line == "ready")
                return true;
            const qsizetype space = line.indexOf(' ');
            const QByteArray key = line.left(space);
            const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
            if (key == "patients") {
                for (const QByteArray &id : value.split(' '))
                    standin.patients << id.toInt();
            } else {
                standin.fields.insert(key, value);
            }
        }
    }
    return false;
}

// Notes the frame painted after the record's last list arrived: the first
// paint of any widget from then on, once that frame is done.
class FrameAfter : public QObject
{
public:
    bool armed = false;
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (armed && !painted && event->type() == QEvent::Paint) {
            armed = false;
            QTimer::singleShot(0, this, [this] { painted = true; });
        }
        return false;
    }
};

QCoro::Task<int> session(QApplication &application, int rounds)
{
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;

    Standin standin;
    if (!startStandin(standin)) {
        std::fprintf(stderr, "the stand-in did not start\n");
        co_return 1;
    }
    app::registerApplication();
    ApiSettings::overrideBaseUrl(QString::fromUtf8(standin.fields.value("url")));
    co_await setupDependencies(std::make_unique<LocalStorageService>(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("velmor.ini")), QSettings::IniFormat),
        std::make_unique<MemorySecretStore>()));
    {
        LocalStorageService &storage = serviceLocator().get<LocalStorageService>();
        co_await storage.setString(QStringLiteral("token"), QString::fromUtf8(standin.fields.value("token")));
        co_await storage.setInt(QStringLiteral("userId"), standin.fields.value("userId").toInt());
        co_await storage.setInt(QStringLiteral("medicalOfficeId"), standin.fields.value("medicalOfficeId").toInt());
        co_await storage.setString(QStringLiteral("role"), QString::fromUtf8(standin.fields.value("role")));
        co_await storage.setString(QStringLiteral("userName"), QString::fromUtf8(standin.fields.value("userName")));
    }

    QWidget window;
    window.resize(1280, 800);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RootApp(&window));
    window.show();
    // Signed in: the dashboard with its data.
    co_await until([&] {
        const auto *dashboard = window.findChild<DashboardPage *>();
        return dashboard && dashboard->isVisible() && !dashboard->isLoading() && dashboard->dashboardLayout();
    });
    const double afterSignIn = co_await settledMegabytes();
    // For a heap profiler: BENCH_LEAVE_AFTER=n ends the process at once after
    // n rounds (0: after sign-in), so that what is still allocated then reads
    // as "leaked", and two such runs compare with heaptrack_print --diff.
    const int leaveAfter = qEnvironmentVariableIsSet("BENCH_LEAVE_AFTER")
        ? qEnvironmentVariableIntValue("BENCH_LEAVE_AFTER") : -1;
    if (leaveAfter == 0)
        std::_Exit(0);

    const QList<int> &ids = standin.patients;
    PatientRecordState &state = RootStates::get<PatientRecordState>();
    FrameAfter frame;
    application.installEventFilter(&frame);
    std::vector<double> resident;
    std::vector<double> heap;
    std::vector<double> openings;
    int previous = -1;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 20; ++i) {
            int id = ids.at(i % ids.size());
            if (id == previous)
                id = ids.at((i + 1) % ids.size());
            previous = id;
            QElapsedTimer timer;
            timer.start();
            appRouter().go(QStringLiteral("/patient/%1/details").arg(id));
            co_await until([&] { return state.patient.id == id && !state.isLoading(); });
            frame.painted = false;
            frame.armed = true;
            co_await until([&] { return frame.painted; });
            openings.push_back(double(timer.nsecsElapsed()) / 1e6);
            // Back to the list between records, as at the desk.
            appRouter().go(QStringLiteral("/patients"));
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        }
        resident.push_back(co_await settledMegabytes());
        heap.push_back(heapInUseKilobytes());
        if (leaveAfter == round + 1)
            std::_Exit(0);
    }
    application.removeEventFilter(&frame);
    const double floor = floorMegabytes();
    std::sort(openings.begin(), openings.end());
    const double ratio = floor > 0 ? resident[0] / floor : 0.0;
    std::printf("stand-in in a process of its own; %d rounds of 20 records\n", rounds);
    std::printf("%-46s %10s %10s %10s %s\n", "figure", "value", "floor", "goal", "");
    std::printf("%-46s %7.1f MB %7.1f MB %10s\n", "resident after sign-in", afterSignIn, floor, "");
    for (size_t i = 0; i < resident.size(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "resident after round %zu of 20 records", i + 1);
        std::printf("%-46s %7.1f MB %7.2f x  %9s %s\n", name, resident[i], floor > 0 ? resident[i] / floor : 0.0,
                    i == 0 ? "<= 2.00 x" : "", i == 0 ? (ratio <= 2.0 ? "met" : "MISSED") : "");
    }
    for (size_t i = 1; i < resident.size(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "growth, round %zu to %zu", i, i + 1);
        const double growth = (resident[i] - resident[i - 1]) * 1024;
        std::printf("%-46s %7.0f kB %10s %7s kB %s\n", name, growth, "", "<= 100", growth <= 100 ? "met" : "MISSED");
    }
    for (size_t i = 1; i < heap.size(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "heap in use, round %zu to %zu", i, i + 1);
        std::printf("%-46s %7.0f kB\n", name, heap[i] - heap[i - 1]);
    }
    const double median = openings[openings.size() / 2];
    char name[64];
    std::snprintf(name, sizeof name, "opening a record, median of %zu", openings.size());
    std::printf("%-46s %7.1f ms %10s %7s ms %s\n", name, median, "", "<= 300", median <= 300 ? "met" : "MISSED");
    std::printf("%-46s %7.1f ms %10s %7s ms %s\n", "opening a record, slowest", openings.back(), "", "<= 300",
                openings.back() <= 300 ? "met" : "MISSED");
    standin.process.terminate();
    standin.process.waitForFinished(5000);
    co_return 0;
}

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreenPlatform();
    int rounds = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--standin") == 0)
            return runStandin(argc, argv);
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(2, std::atoi(argv[++i]));
    }
    QApplication application(argc, argv);
    // Dressed as the program is: its fonts and style sheet shape every widget.
    AppEntry::prepareApplication(application);
    theme::apply(application);
    bench::printBuildType();
    // The session runs inside the application's event loop, as a day at the
    // desk does. Driven from outside any loop, every page deleted later would
    // stay until the end, and the figures would be those of a leak of the
    // benchmark's making.
    int result = 1;
    auto running = [&]() -> QCoro::Task<> {
        result = co_await session(application, rounds);
        QCoreApplication::exit(0);
    }();
    QApplication::exec();
    return result;
}
