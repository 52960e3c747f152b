// Reading 300 saved prescriptions of 4 lines each into PrescriptionSummary,
// beside parsing the same bytes alone: what the renewal list pays for a
// patient with a long history.
#include "BenchSupport.h"
#include "frame/net/Json.h"
#include "frame/net/Replies.h"
#include "patients/treatments/PrescriptionSummary.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

namespace {

// Picked by index modulo 6 below, so a change in the number of names must change that 6 too. The
// accents have to be UTF-8 in the source, as dump() throws on invalid bytes.
const char *benchDrugs[] = {
    "Amoxicilline 1 g, comprimé dispersible", "Paracétamol 1 g, comprimé effervescent",
    "Ibuprofène 400 mg, comprimé pelliculé",   "Oméprazole 20 mg, gélule gastro-résistante",
    "Metformine 850 mg, comprimé pelliculé",    "Amlodipine 5 mg, gélule",
};

QByteArray threeHundredPrescriptionsReply()
{
    OrderedJson items = OrderedJson::array();
    const QDate first(2024, 1, 8);
    for (int p = 0; p < 300; ++p) {
        const QDate day = first.addDays(p);
        OrderedJson lines = OrderedJson::array();
        for (int l = 0; l < 4; ++l) {
            OrderedJson line;
            // Ten ids are set aside for each prescription: p = 2, l = 3 gives 24, and the next
            // prescription starts at 31. More than ten lines would repeat ids.
            line["id"] = p * 10 + l + 1;
            line["posology"] = "1 comprimé matin et soir pendant 7 jours";
            line["packageQuantity"] = 1 + l % 3;
            // The same (p + l) % 6 picks the medicationId below, so name and id stay paired: p =
            // 5, l = 3 gives index 2 and id 3003.
            line["medicationName"] = benchDrugs[(p + l) % 6];
            line["startDate"] = day.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
            // The fourth line has no end, so the reader meets both a null and a date. Wrapping
            // both sides in OrderedJson gives the conditional one type.
            line["endDate"] = l == 3 ? OrderedJson(nullptr) : OrderedJson(day.addDays(7).toString(QStringLiteral("yyyy-MM-dd")).toStdString());
            line["treatmentDuration"] = 7;
            line["longTermIllness"] = l == 0;
            line["chronic"] = false;
            line["medicationId"] = 3001 + (p + l) % 6;
            lines.push_back(line);
        }
        OrderedJson advice;
        advice["id"] = p + 1;
        advice["advice"] = "Boire au moins 1,5 litre d'eau par jour.";
        OrderedJson item;
        item["id"] = 800000 + p;
        item["title"] = ("Ordonnance médicamenteuse du " + day.toString(QStringLiteral("dd/MM/yyyy"))).toStdString();
        item["longTermIllness"] = p % 4 == 0;
        item["chronic"] = false;
        item["renewable"] = 0;
        item["lines"] = lines;
        item["adviceLines"] = OrderedJson::array({advice});
        items.push_back(item);
    }
    OrderedJson body;
    body["success"] = true;
    body["message"] = "";
    body["data"] = items;
    return QByteArray::fromStdString(body.dump());
}

const QByteArray &summariesReply()
{
    static const QByteArray bytes = threeHundredPrescriptionsReply();
    return bytes;
}

PrescriptionSummaries readSummaries()
{
    // Const, so [] can't add a missing key: the reply has to carry data.
    const Json body = json::parse(summariesReply());
    return replies::list<PrescriptionSummary>(body["data"], &PrescriptionSummary::fromJson);
}

void parseSummariesOnly(benchmark::State &state)
{
    for (auto _ : state) {
        // Declared inside the loop, so freeing the parsed tree is timed along with building it.
        Json body = json::parse(summariesReply());
        benchmark::DoNotOptimize(body);
    }
}

void parseAndReadSummaries(benchmark::State &state)
{
    for (auto _ : state) {
        PrescriptionSummaries items = readSummaries();
        benchmark::DoNotOptimize(items);
    }
}

BENCHMARK(parseSummariesOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(parseAndReadSummaries)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    isodates::pinLocalZone();
    QCoreApplication app(argc, argv);
    bench::runRegisteredBenchmarks(argc, argv);

    // Stops with an error if the list comes back with another length, and has the reply built
    // before the means are taken.
    if (readSummaries().size() != 300)
        return 1;
    const int runs = 200;
    const double parse = bench::meanMicroseconds([] { benchmark::DoNotOptimize(json::parse(summariesReply())); }, runs);
    const double read = bench::meanMicroseconds([] { benchmark::DoNotOptimize(readSummaries()); }, runs);
    std::printf("reply of 300 prescriptions of 4 lines, %lld bytes\n", static_cast<long long>(summariesReply().size()));
    std::printf("parse bytes only:                   %9.1f us\n", parse);
    std::printf("parse and read to PrescriptionSummary: %9.1f us\n", read);
    // The second mean holds a parse as well: 1.00 would mean reading costs nothing extra, 2.00 as
    // much as the parse itself.
    std::printf("ratio read/parse:                   %9.2f\n", read / parse);
    return 0;
}
