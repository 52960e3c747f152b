// The reply reader's parse, depth limit included, beside nlohmann's parser
// alone on the same bytes: the limit must stay a linear walk (goal: within
// 1.2 times at 50,000 objects).
#include "BenchSupport.h"
#include "frame/net/Json.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <QCoreApplication>

#include <cstdio>
#include <map>

namespace {

// A list reply of `count` objects shaped like the back-end's rows: texts
// with brackets and escaped quotes, numbers, a nested object and a list.
QByteArray replyOf(int count)
{
    QByteArray out = "{\"succeeded\":true,\"messages\":[],\"data\":[";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += "{\"id\":" + QByteArray::number(i + 1)
            + ",\"lastName\":\"Benali\",\"firstName\":\"Yasmine [\\\"Yas\\\"]\",\"birthday\":\"1984-05-17\","
              "\"bornCountry\":{\"id\":1,\"name\":\"Maroc\"},\"phone\":null,\"bloodType\":3,"
              "\"tags\":[1,2,3],\"notes\":\"{a} \\\\ b\"}";
    }
    out += "],\"totalCount\":" + QByteArray::number(count) + "}";
    return out;
}

const QByteArray &reply(int count)
{
    static std::map<int, QByteArray> replies;
    auto it = replies.find(count);
    if (it == replies.end())
        it = replies.emplace(count, replyOf(count)).first;
    return it->second;
}

Json plainParse(const QByteArray &bytes)
{
    return Json::parse(bytes.constBegin(), bytes.constEnd());
}

void readerParse(benchmark::State &state)
{
    const QByteArray &bytes = reply(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(json::parse(bytes));
}

void plainNlohmann(benchmark::State &state)
{
    const QByteArray &bytes = reply(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(plainParse(bytes));
}

BENCHMARK(readerParse)->Arg(1000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(plainNlohmann)->Arg(1000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::runRegisteredBenchmarks(argc, argv);

    std::printf("\n%8s %10s %14s %14s %8s %6s\n", "objects", "bytes", "json::parse", "nlohmann", "ratio", "goal");
    for (int count : {1000, 20000, 50000}) {
        const QByteArray &bytes = reply(count);
        const int runs = count >= 20000 ? 11 : 51;
        // Taken in turns, so that a burst of load falls on both sides alike.
        std::vector<double> ours;
        std::vector<double> plain;
        for (int i = 0; i < runs; ++i) {
            ours.push_back(bench::medianMilliseconds([&] { benchmark::DoNotOptimize(json::parse(bytes)); }, 1));
            plain.push_back(bench::medianMilliseconds([&] { benchmark::DoNotOptimize(plainParse(bytes)); }, 1));
        }
        std::sort(ours.begin(), ours.end());
        std::sort(plain.begin(), plain.end());
        const double a = ours[ours.size() / 2];
        const double b = plain[plain.size() / 2];
        std::printf("%8d %10lld %11.2f ms %11.2f ms %7.2fx %5.1fx\n", count, static_cast<long long>(bytes.size()), a,
                    b, a / b, 1.2);
    }
    return 0;
}
