// The consultation history at its largest: a search reply of 500
// consultations read into groups, beside parsing its bytes alone (goal: at
// most twice), and the history list filled with them and first painted,
// beside a QListView of 500 text rows (goal: at most three times).
#include "BenchSupport.h"
#include "consultations/history/ConsultationHistoryList.h"
#include "frame/net/Json.h"
#include "frame/net/Replies.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QStringListModel>

#include <cstdio>

namespace {

constexpr int consultationCount = 500;
constexpr QSize windowSize(1000, 760);

// The document kinds share this shape but for the key of their text, which is "prescription",
// "letter" or "note" here.
OrderedJson refOf(int id, const char *title, const char *textKey, const char *text)
{
    OrderedJson ref;
    ref["id"] = id;
    ref["title"] = title;
    ref[textKey] = text;
    return ref;
}

// A reply as the back-end sends it for a patient followed for years: one
// group per period, every consultation with a few documents.
QByteArray searchReply()
{
    OrderedJson groups = OrderedJson::array();
    for (int n = 0; n < consultationCount; ++n) {
        // A group opens at n = 0, 34, 68 and so on up to 476: 15 groups, the last with 24
        // consultations. Because n = 0 opens one, groups.back() below has a group to append to.
        if (n % 34 == 0) {
            OrderedJson group;
            group["timeAgo"] = {{"time", "Il y a " + std::to_string(n / 34 + 1) + " ans"}};
            group["consultations"] = OrderedJson::array();
            groups.push_back(group);
        }
        OrderedJson c;
        c["date"] = "2019-05-14";
        c["id"] = 1000 + n;
        c["title"] = "Consultation du 14/05/2019";
        c["patientId"] = 3;
        c["physician"] = "Karim El Amrani";
        c["createdDate"] = "2019-05-14T09:30:00";
        c["createdBy"] = 2;
        c["subject"] = "Suivi hypertension artérielle";
        // array() is spelled out because a bare braced list is left to the JSON library to
        // interpret, and could become something other than a one-element array.
        c["medicalPrescriptions"] = OrderedJson::array(
            {refOf(n * 10 + 1, "Ordonnance médicamenteuse", "prescription", "AMLODIPINE 5 mg : 1 comprimé le matin")});
        c["biologicalPrescriptions"] = OrderedJson::array(
            {refOf(n * 10 + 2, "Bilan sanguin", "prescription", "<ul><li>NFS</li><li>Ionogramme</li></ul>")});
        c["imagingPrescriptions"] = OrderedJson::array();
        c["paramedicalPrescriptions"] = OrderedJson::array();
        // Every third consultation has a letter, from n = 0 to n = 498, which makes 167 in all;
        // the others carry an empty array.
        c["medicalLetters"] = n % 3 == 0 ? OrderedJson::array({refOf(n * 10 + 3, "Courrier au cardiologue", "letter",
                                                                     "<p>Cher confrère, je vous adresse…</p>")})
                                         : OrderedJson::array();
        c["externalDocuments"] = OrderedJson::array({refOf(n * 10 + 4, "ECG.pdf", "note", "Rythme sinusal")});
        c["dentalCares"] = OrderedJson::array();
        groups.back()["consultations"].push_back(c);
    }
    OrderedJson body;
    body["succeeded"] = true;
    body["messages"] = OrderedJson::array();
    body["data"] = groups;
    return QByteArray::fromStdString(body.dump());
}

const QByteArray &replyBytes()
{
    // Built at the first call and kept, so later calls cost nothing and all cases read the same
    // bytes.
    static const QByteArray bytes = searchReply();
    return bytes;
}

ConsultationHistoryGroups readGroups(const QByteArray &bytes)
{
    // The same parse that parseOnly() times, followed by turning the data array into groups; the
    // ratio of the two is therefore the cost of the whole against its first part.
    const Json body = json::parse(bytes);
    return replies::list<ConsultationHistoryGroup>(json::require(body, "data"), &ConsultationHistoryGroup::fromJson);
}

const HistorySearchResults &results()
{
    // One read-only set of groups behind a shared pointer, so reading the reply is not part of the
    // list's figure once this has run.
    static const HistorySearchResults groups =
        std::make_shared<const ConsultationHistoryGroups>(readGroups(replyBytes()));
    return groups;
}

// One line of text per consultation, taken from the same groups, so the bare view shows as many
// rows as the history list holds.
const QStringList &rowTexts()
{
    static const QStringList texts = [] {
        QStringList out;
        for (const ConsultationHistoryGroup &g : *results())
            for (const ConsultationHistoryItem &item : g.consultations)
                out << item.subject + QStringLiteral(" — ") + item.title;
        return out;
    }();
    return texts;
}

void parseOnly()
{
    const Json body = json::parse(replyBytes());
    benchmark::DoNotOptimize(body);
}

void readIntoGroups()
{
    const ConsultationHistoryGroups groups = readGroups(replyBytes());
    benchmark::DoNotOptimize(groups);
}

// Builds, shows and paints a new list on each call. The window owns the list and both go at the
// end of the function, so tearing them down is timed too, as it is for the bare view.
void intoHistoryList()
{
    QWidget window;
    window.resize(windowSize);
    auto *list = new ConsultationHistoryList(3, {}, results(), &window);
    list->resize(windowSize);
    window.show();
    // grab() renders the window and its children at once, without waiting for the event loop to
    // deliver a paint event.
    const QPixmap frame = window.grab();
    benchmark::DoNotOptimize(frame);
}

void intoBareListView()
{
    // Declared before the window, so it is destroyed after the view that reads it.
    QStringListModel model(rowTexts());
    QWidget window;
    window.resize(windowSize);
    auto *view = new QListView(&window);
    view->setModel(&model);
    view->resize(windowSize);
    window.show();
    const QPixmap frame = window.grab();
    benchmark::DoNotOptimize(frame);
}

void historyParse(benchmark::State &state)
{
    for (auto _ : state)
        parseOnly();
}
void historyRead(benchmark::State &state)
{
    for (auto _ : state)
        readIntoGroups();
}
void historyList(benchmark::State &state)
{
    for (auto _ : state)
        intoHistoryList();
}
void bareListView(benchmark::State &state)
{
    for (auto _ : state)
        intoBareListView();
}

// Registered under the function's own name, which is what --benchmark_filter matches.
BENCHMARK(historyParse)->Unit(benchmark::kMillisecond);
BENCHMARK(historyRead)->Unit(benchmark::kMillisecond);
BENCHMARK(historyList)->Unit(benchmark::kMillisecond);
BENCHMARK(bareListView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreenPlatform();
    QApplication app(argc, argv);
    bench::runRegisteredBenchmarks(argc, argv);

    // One of each first, so that neither pays for the first polish alone.
    intoHistoryList();
    // Between them, these two calls also fill the cached reply, groups and row texts, so building
    // those stays out of the four medians below.
    intoBareListView();
    const double parse = bench::medianMilliseconds(parseOnly, 31);
    const double read = bench::medianMilliseconds(readIntoGroups, 31);
    const double list = bench::medianMilliseconds(intoHistoryList, 31);
    const double bare = bench::medianMilliseconds(intoBareListView, 31);
    std::printf("\n%-44s %10s %10s %8s %6s\n", "500 consultations", "ours (ms)", "base (ms)", "ratio", "goal");
    // The goal column is printed text and is not compared with the ratio: a reading time of 3 ms
    // over a parse of 2 ms shows 1.50 beside 2, and the reader judges.
    std::printf("%-44s %10.2f %10.2f %8.2f %6s\n", "search reply read into groups / parsed", read, parse,
                read / parse, "2");
    std::printf("%-44s %10.2f %10.2f %8.2f %6s\n", "history list first paint / QListView", list, bare, list / bare,
                "3");
    return 0;
}
