// The start-up beside its floor, as whole processes: bench_startup_app starts
// the application to its login window's first frame, bench_startup_floor shows
// an empty window with two fields, a button and a 20 x 5 table. They are run
// in turns, so that a burst of load falls on both alike, and the medians are
// compared with their goals: time within 1.0 times the floor's, resident
// memory within 1.5 times.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

struct Run
{
    double milliseconds = 0;
    double residentMegabytes = 0;
};

Run runOnce(const QString &program, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const auto start = std::chrono::steady_clock::now();
    process.start(program, {});
    process.waitForFinished(60'000);
    Run run;
    run.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const QByteArray out = process.readAllStandardOutput();
    const qsizetype at = out.indexOf("rss_kb ");
    if (process.exitCode() != 0 || at < 0) {
        std::fprintf(stderr, "%s did not reach its first frame:\n%s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        std::exit(1);
    }
    run.residentMegabytes = out.mid(at + 7).trimmed().toDouble() / 1024.0;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::printBuildType();
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QDir here(QCoreApplication::applicationDirPath());
    const QString ours = here.filePath(QStringLiteral("bench_startup_app"));
    const QString floor = here.filePath(QStringLiteral("bench_startup_floor"));

    // A first-time user: no settings, no token; nothing of the machine's own.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));

    // One of each first: the files they load are then in the page cache for both.
    runOnce(ours, environment);
    runOnce(floor, environment);
    std::vector<double> oursTime, floorTime, oursMemory, floorMemory;
    for (int i = 0; i < runs; ++i) {
        const Run a = runOnce(ours, environment);
        const Run b = runOnce(floor, environment);
        oursTime.push_back(a.milliseconds);
        oursMemory.push_back(a.residentMegabytes);
        floorTime.push_back(b.milliseconds);
        floorMemory.push_back(b.residentMegabytes);
    }
    const double t = median(oursTime), tf = median(floorTime);
    const double m = median(oursMemory), mf = median(floorMemory);
    std::printf("platform %s, medians of %d runs taken in turns\n",
                qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"))), runs);
    std::printf("%-34s %10s %10s %8s %6s\n", "figure", "Velmor", "floor", "ratio", "goal");
    std::printf("%-34s %7.1f ms %7.1f ms %7.2fx %5.1fx\n", "start to the login window's frame", t, tf, t / tf, 1.0);
    std::printf("%-34s %7.1f MB %7.1f MB %7.2fx %5.1fx\n", "resident memory at that frame", m, mf, m / mf, 1.5);
    return 0;
}
