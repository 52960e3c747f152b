#include "BenchSupport.h"
#include "frame/net/RemoteDataSource.h"
#include "patients/PatientListItem.h"
#include "standin/PatientStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>

namespace {

// The bytes of a reply of 1,000 patients, built from the stand-in's practice
// so that the shapes are exactly those the list reads.
QByteArray thousandPatientsReply()
{
    standin::Practice practice;
    const standin::PatientStore store(practice);
    standin::OrderedJson items = standin::OrderedJson::array();
    for (int i = 0; i < 1000; ++i) {
        // A copy, since its id is overwritten: with 30 stored patients, i = 30 takes the first one
        // again but numbers it 31, so ids stay unique. The store must not be empty, or the
        // remainder divides by zero.
        standin::StoredPatient p = store.patients.at(i % store.patients.size());
        p.id = i + 1;
        items.push_back(standin::PatientStore::listItemJson(p));
    }
    standin::OrderedJson body;
    body["succeeded"] = true;
    body["messages"] = standin::OrderedJson::array();
    body["data"] = items;
    body["currentPage"] = 1;
    body["totalPages"] = 1;
    body["totalCount"] = 1000;
    body["pageSize"] = 1000;
    body["hasPreviousPage"] = false;
    body["hasNextPage"] = false;
    return QByteArray::fromStdString(body.dump());
}

const QByteArray &reply()
{
    static const QByteArray bytes = thousandPatientsReply();
    return bytes;
}

QList<PatientListItem> readPatients()
{
    const Json body = json::parse(reply());
    return replies::list<PatientListItem>(body["data"], PatientListItem::fromJson);
}

void parseOnly(benchmark::State &state)
{
    for (auto _ : state) {
        Json body = json::parse(reply());
        benchmark::DoNotOptimize(body);
    }
}

void parseAndRead(benchmark::State &state)
{
    for (auto _ : state) {
        QList<PatientListItem> items = readPatients();
        benchmark::DoNotOptimize(items);
    }
}

BENCHMARK(parseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(parseAndRead)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    isodates::pinLocalZone();
    QCoreApplication app(argc, argv);
    bench::runRegisteredBenchmarks(argc, argv);

    const int runs = 200;
    const double parse = bench::meanMicroseconds([] { benchmark::DoNotOptimize(json::parse(reply())); }, runs);
    const double read = bench::meanMicroseconds([] { benchmark::DoNotOptimize(readPatients()); }, runs);
    std::printf("reply of 1000 patients, %lld bytes\n", static_cast<long long>(reply().size()));
    std::printf("parse bytes only:          %9.1f us\n", parse);
    std::printf("parse and read to entities: %9.1f us\n", read);
    // The read includes its own parse, so 1.50 would mean the entities add half a parse on top.
    std::printf("ratio read/parse:          %9.2f\n", read / parse);
    return 0;
}
