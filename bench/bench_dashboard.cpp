// From the dashboard reply's bytes to the first frame of the dashboard at
// 1280 × 800, beside reading the bytes alone, at 100 and 2,000 appointments.
// The schedule lays out and paints only the rows in view, so the 2,000
// figure should stay within twice the 100 one.
#include "BenchSupport.h"
#include "frame/net/Json.h"

#include <nlohmann/json.hpp>
#include "frame/theme/Theme.h"
#include "patients/dashboard/DashboardData.h"
#include "patients/dashboard/DashboardLayout.h"

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const QSize frameSize(1280, 800);

QByteArray replyBytes(int count)
{
    QRandomGenerator rng(7);
    const char *names[] = {"BENALI Salma", "EL AMRANI Youssef", "TAZI Nadia", "ALAOUI Omar", "IDRISSI Sara"};
    const char *colours[] = {"#0077C2", "#388e3c", "#fff176", "#616161", "#8E24AA"};
    OrderedJson appointments = OrderedJson::array();
    const QDate first(2026, 12, 14);
    for (int i = 0; i < count; ++i) {
        // Twenty appointments a day, one every 20 minutes from 8:00. For i = 45 that is day 2,
        // slot 5: 16 December at 9:40. 2,000 of them spread over 100 days.
        const QDateTime start(first.addDays(i / 20), QTime(8, 0).addSecs(60 * 20 * (i % 20)));
        OrderedJson a;
        a["id"] = i + 1;
        a["startDate"] = start.toString(Qt::ISODate).toStdString();
        // 1,200 seconds fill the 20-minute slot exactly, so neighbours touch without overlapping.
        a["endDate"] = start.addSecs(1200).toString(Qt::ISODate).toStdString();
        a["patientId"] = 1 + int(rng.bounded(300));
        a["patientFullName"] = names[i % 5];
        a["medicalOfficeId"] = 1;
        a["appointmentStatus"] = 1;
        a["description"] = "Consultation de suivi";
        a["place"] = "Cabinet";
        a["isAllDay"] = false;
        a["appointmentTypeName"] = "Consultation";
        a["appointmentTypeIsDefault"] = true;
        a["appointmentTypeDuration"] = 20;
        a["appointmentTypeColor"] = colours[i % 5];
        a["appointmentTypeId"] = 1 + i % 5;
        a["userId"] = 2;
        a["userFullName"] = "Dr Benali Salma";
        appointments.push_back(a);
    }
    // The invoice totals and the six tasks below do not depend on count, so the two sizes differ
    // in their appointments alone.
    OrderedJson invoice = {{"paymentStatuses", OrderedJson::array()}, {"totalPaidAmount", 12300},
                           {"totalAmount", 18450}, {"totalRemainingAmount", 6150}, {"totalInvoices", 37}};
    OrderedJson todos = OrderedJson::array();
    for (int i = 0; i < 6; ++i)
        todos.push_back({{"notes", "Rappeler pour les résultats du bilan sanguin"}, {"patientFullName", names[i % 5]}});
    OrderedJson body = {{"succeeded", true},
                        {"code", 200},
                        {"messages", OrderedJson::array()},
                        {"data", {{"appointments", appointments}, {"invoiceDto", invoice}, {"todoTasksDto", todos}}}};
    return QByteArray::fromStdString(body.dump());
}

// Covers both parsing the text and building the dashboard's data from it. It is the baseline, and
// also the first step of firstFrame().
DashboardData readReply(const QByteArray &bytes)
{
    const Json body = json::parse(bytes);
    return DashboardData::fromJson(body["data"]);
}

// Shared by all passes, so allocating it is not timed. Unlike a QPixmap, a QImage may be built
// before the QApplication exists.
QImage image(frameSize, QImage::Format_ARGB32_Premultiplied);

// Builds a new layout each time, so no pass profits from an earlier one's widgets. The layout is
// destroyed on return, which falls inside the measured time as well.
void firstFrame(const QByteArray &bytes)
{
    DashboardLayout layout(readReply(bytes));
    // With this attribute show() still polishes and lays out the widgets, but no window appears.
    layout.setAttribute(Qt::WA_DontShowOnScreen);
    layout.resize(frameSize);
    layout.show();
    // Delivers the layout events that show() posted, so that the render below draws settled
    // geometry.
    QApplication::processEvents();
    image.fill(Qt::white);
    layout.render(&image);
}

void BM_ReadReply(benchmark::State &state)
{
    // The reply is made outside the loop; only reading it is timed.
    const QByteArray bytes = replyBytes(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readReply(bytes));
}
void BM_FirstFrame(benchmark::State &state)
{
    const QByteArray bytes = replyBytes(int(state.range(0)));
    for (auto _ : state)
        firstFrame(bytes);
}

// The argument reaches the function as state.range(0), the number of appointments in the reply.
BENCHMARK(BM_ReadReply)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrame)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreenPlatform();
    QApplication app(argc, argv);
    theme::apply(app);
    bench::runRegisteredBenchmarks(argc, argv);
    const int runs = 21;
    double frames[2] = {0, 0};
    int slot = 0;
    std::printf("\nDashboard reply to first frame at %d x %d px (median of %d)\n", frameSize.width(), frameSize.height(),
                runs);
    // The order matters: slot 0 gets the 100 figure and slot 1 the 2,000 one, and the closing line
    // divides the second by the first.
    for (int count : {100, 2000}) {
        const QByteArray bytes = replyBytes(count);
        const double read = bench::medianMilliseconds([&] { benchmark::DoNotOptimize(readReply(bytes)); }, runs);
        // Includes the reading measured just above, so the ratio printed below compares the whole
        // path with its first step.
        const double frame = bench::medianMilliseconds([&] { firstFrame(bytes); }, runs);
        frames[slot++] = frame;
        std::printf("%5d appointments (%lld bytes): bytes to first frame %.2f ms; reading alone %.2f ms; ratio %.1f\n",
                    count, static_cast<long long>(bytes.size()), frame, read, frame / read);
        // The 16 ms goal applies to the small reply only; the large one is judged by its ratio to
        // it. With 10 ms for 100 appointments, up to 20 ms for 2,000 meets the goal.
        if (count == 100)
            std::printf("      first frame of 100 appointments: %.2f ms; goal within one frame, 16 ms: %s\n", frame,
                        frame <= 16.0 ? "met" : "NOT met");
    }
    std::printf("2,000 against 100: %.2f times; goal within 2: %s\n", frames[1] / frames[0],
                frames[1] <= 2 * frames[0] ? "met" : "NOT met");
    return 0;
}
