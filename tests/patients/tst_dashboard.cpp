// The dashboard: its reply, colours and amounts, and the page driven for
// real against the stand-in.
#include "frame/core/Clock.h"
#include "frame/routing/Router.h"
#include "patients/dashboard/DashboardCards.h"
#include "patients/dashboard/DashboardLayout.h"
#include "patients/dashboard/DashboardPage.h"
#include "patients/dashboard/DashboardRemoteDataSource.h"
#include "frame/ui/ScheduleView.h"
#include "frame/ui/display/InfoMessage.h"
#include "frame/ui/display/LoadErrorView.h"
#include "standin/AppointmentStore.h"
#include "standin/DashboardStore.h"
#include "standin/PatientStore.h"
#include "standin/InvoiceStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/StandinFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QSet>
#include <QTest>

#include <cmath>
#include <limits>

using namespace standin;

namespace {

// The day the tests run on. init() fixes the clock at 08:15 of it and reseeds the agenda around
// it, and aTapOpensThePatientOfTheAppointment writes the same day out in its ISO strings, so a
// change here has to be carried there too.
const QDate today(2026, 12, 14);

// Builds one appointment in the shape of the dashboard reply. The start must be ISO text, because
// the end is computed from it: 1800 seconds later, so 09:00:00 gives 09:30:00, in step with the
// type's duration of 30. The patient's name is filled in only for a patientId above 0, which lets
// a test make an appointment that belongs to no patient.
OrderedJson appointmentJson(int id, int patientId, const QString &start, const QString &description)
{
    OrderedJson a;
    a["id"] = id;
    a["startDate"] = start.toStdString();
    a["endDate"] = QDateTime::fromString(start, Qt::ISODate).addSecs(1800).toString(Qt::ISODate).toStdString();
    a["patientId"] = patientId;
    a["patientFullName"] = patientId > 0 ? "ALAOUI Karim" : "";
    a["medicalOfficeId"] = 1;
    a["appointmentStatus"] = 1;
    a["description"] = description.toStdString();
    a["place"] = "Cabinet";
    a["isAllDay"] = false;
    a["appointmentTypeName"] = "Consultation";
    a["appointmentTypeIsDefault"] = true;
    a["appointmentTypeDuration"] = 30;
    a["appointmentTypeColor"] = "#0077C2";
    a["appointmentTypeId"] = 1;
    a["userId"] = 2;
    a["userFullName"] = "Dr Benali Salma";
    return a;
}

// Wraps a payload as a successful reply. A null payload is kept as a null "data" under
// "succeeded": true, which is how failuresShowTheirError gets a reply that succeeds and still
// cannot be read.
OrderedJson envelope(OrderedJson data)
{
    return OrderedJson{{"succeeded", true}, {"code", 200}, {"messages", OrderedJson::array()}, {"data", std::move(data)}};
}

} // namespace

class TestDashboard : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init() for each test. It is declared before the window, so that even plain member
    // destruction would take the window down first.
    std::unique_ptr<StandinFixture> fixture;
    // Stays null in the tests that never open a page; resetting it in cleanup() then does nothing.
    std::unique_ptr<testing::AppWindow> app;

    // The reference points into the fixture's server, so it must not be kept beyond the running
    // test.
    DashboardStore &store() { return fixture->server().practice().part<DashboardStore>(); }

    // The dashboard of the stand-in as the reply sends it, for a test to change.
    OrderedJson sentData() { return store().dashboardJson(); }

    void answerWith(OrderedJson data)
    {
        fixture->server().fail("GET", QStringLiteral("/api/v1/dashboard/get"), Failure{.body = envelope(std::move(data))});
    }

    // An invoice of the agenda's today, in centimes.
    void addTodaysInvoice(qint64 rate, qint64 paid)
    {
        auto &invoices = fixture->server().practice().part<InvoiceStore>();
        StoredInvoice made;
        made.id = invoices.nextInvoiceId();
        made.patientId = fixture->server().practice().part<PatientStore>().active().first()->id;
        made.issueDate = QDateTime(fixture->server().practice().part<AppointmentStore>().today(), QTime(10, 0));
        made.dueDate = made.issueDate;
        made.provisions.append(StoredProvision{QStringLiteral("Consultation"), QString(), rate, 1});
        made.payments.append(StoredPayment{made.issueDate, paid, 0});
        invoices.invoices.append(made);
    }

    // Opens the window at the start page and returns once loading has ended, whether it ended well
    // or badly; the caller tells the two apart by dashboardLayout(), which is null after a
    // failure. The reply has to be set up beforehand.
    DashboardPage *openDashboard(QSize size = {1280, 800})
    {
        app = std::make_unique<testing::AppWindow>(size);
        appRouter().go(QStringLiteral("/"));
        DashboardPage *page = nullptr;
        // QTRY_VERIFY leaves its function with a bare return when it gives up, which a function
        // returning a pointer cannot compile. Inside the lambda that return ends only the lambda:
        // the failure is recorded, the second wait is skipped, and the page is returned as it
        // stands, null if it was never found.
        [&] {
            QTRY_VERIFY((page = app->root->findChild<DashboardPage *>()));
            QTRY_VERIFY(!page->isLoading());
        }();
        return page;
    }

private Q_SLOTS:
    // The clock is installed before the fixture and any page exist, so whatever asks it for the
    // time already gets the fixed morning. The router is reset last, so that the test starts
    // without a location left by the one before.
    void init()
    {
        installClock(std::make_unique<FixedClock>(QDateTime(today, QTime(8, 15))));
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        fixture->server().practice().part<AppointmentStore>().reseed(today);
        appRouter().reset();
    }
    // Runs after a failed test as well. The window goes first, while the router and the server its
    // pages use are still there, and the server goes last.
    void cleanup()
    {
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    // Six digits are read with or without the hash and made opaque: 1E88E5 becomes ff1e88e5. Eight
    // digits carry the alpha in front, so 801E88E5 keeps its 80. The other texts fall back to
    // ff1b5e20, including #FFF and blue, which QColor itself would accept; handing the text
    // straight to QColor would break those rows.
    void colourTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("argb");
        QTest::newRow("#1E88E5") << "#1E88E5" << "#ff1e88e5";
        QTest::newRow("1E88E5") << "1E88E5" << "#ff1e88e5";
        QTest::newRow("#801E88E5") << "#801E88E5" << "#801e88e5";
        QTest::newRow("#FFF, opacity 0") << "#FFF" << "#ff1b5e20";
        QTest::newRow("blue") << "blue" << "#ff1b5e20";
        QTest::newRow("empty") << "" << "#ff1b5e20";
    }
    void colourTable()
    {
        QFETCH(QString, text);
        QFETCH(QString, argb);
        QCOMPARE(dashboardColor(text).name(QColor::HexArgb), argb);
    }

    void amountsAreWholeDirhams_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("shown");
        // Two decimals after a French comma, thousands grouped by a narrow
        // no-break space, like every amount of the application.
        const QString g = QStringLiteral("\u202f");
        QTest::newRow("whole") << qint64(1250) << "1" + g + "250,00 DH";
        QTest::newRow("zero") << qint64(0) << "0,00 DH";
        // The largest value also guards the arithmetic: a double cannot hold 9223372036854775807
        // and would round it to ...808, so formatting by way of floating point changes the last
        // digit.
        QTest::newRow("the largest") << std::numeric_limits<qint64>::max()
                                     << "9" + g + "223" + g + "372" + g + "036" + g + "854" + g + "775" + g + "807,00 DH";
    }
    void amountsAreWholeDirhams()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, shown);
        QCOMPARE(formatDirhams(amount), shown);
    }

    // A decimal amount fails the reply, and so does one beyond a 64-bit
    // integer, which was once shown as -9223372036854775808 DH.
    void anAmountThatIsNotAWholeNumberFailsTheReply_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("amount");
        QTest::newRow("decimal total") << "totalAmount" << 1272.5;
        QTest::newRow("decimal paid") << "totalPaidAmount" << 22.5;
        QTest::newRow("decimal remaining") << "totalRemainingAmount" << 0.01;
        // A path may step into an array: the 0 picks the first payment status, whose total is then
        // replaced.
        QTest::newRow("decimal of a status") << "paymentStatuses.0.totalAmount" << 5400.5;
        // 1e20 has no fraction, so a check for decimals alone would let it through; it has to be
        // refused for its size, as a signed 64-bit integer ends near 9.22e18.
        QTest::newRow("1e20") << "totalAmount" << 1e20;
        QTest::newRow("-1e20") << "totalRemainingAmount" << -1e20;
    }
    // Spoils one amount of a good reply and checks it twice: the parser must throw, and the page
    // must show an error in place of the cards.
    void anAmountThatIsNotAWholeNumberFailsTheReply()
    {
        QFETCH(QString, path);
        QFETCH(double, amount);
        OrderedJson data = sentData();
        // Walks down from invoiceDto one part of the path at a time. A part that reads as a number
        // indexes an array, any other part is a key, so paymentStatuses.0.totalAmount ends on the
        // total of the first status. The pointer refers into data, so the assignment after the
        // loop changes the reply itself.
        OrderedJson *target = &data["invoiceDto"];
        const QStringList parts = path.split(QLatin1Char('.'));
        for (const QString &part : parts) {
            bool index = false;
            const int i = part.toInt(&index);
            target = index ? &(*target)[size_t(i)] : &(*target)[part.toStdString()];
        }
        *target = amount;
        QVERIFY_THROWS_EXCEPTION(AppError, DashboardData::fromJson(Json::parse(data.dump())));
        answerWith(data);
        DashboardPage *page = openDashboard();
        QVERIFY(!page->dashboardLayout());
        QVERIFY(page->errorLabel()->isVisible());
        // The message must name the field at fault, which is the last part of the path:
        // totalAmount for paymentStatuses.0.totalAmount.
        QVERIFY2(page->errorLabel()->text().contains(QString::fromLatin1(parts.last().toLatin1())),
                 qPrintable(page->errorLabel()->text()));
        // No amount may slip into the error, neither rounded nor cut to fit.
        QVERIFY(!page->errorLabel()->text().contains(QStringLiteral("DH")));
    }

    void theReplyIsReadWhole()
    {
        const DashboardData data = DashboardData::fromJson(Json::parse(sentData().dump()));
        QVERIFY(data.appointments.size() > 10);
        QCOMPARE(data.invoiceDto.totalRemainingAmount, data.invoiceDto.totalAmount - data.invoiceDto.totalPaidAmount);
        // A whole number written as 6150.0 is still a whole number.
        Json written = Json::parse(sentData().dump());
        // This stores a floating-point number, so the parser has to judge the value and not the
        // JSON type: 6150.0 is accepted where 1272.5 is refused.
        written["invoiceDto"]["totalRemainingAmount"] = 6150.0;
        QCOMPARE(DashboardData::fromJson(written).invoiceDto.totalRemainingAmount, qint64(6150));
        // Comparing the texts covers the whole reply at once: a field that is dropped, renamed,
        // reordered or written differently on the way through DashboardData makes them differ.
        QCOMPARE(QString::fromStdString(data.toJson().dump()), QString::fromStdString(sentData().dump()));
        // These three sections are required; leaving out one must throw and not pass for an empty
        // section.
        for (const char *key : {"appointments", "invoiceDto", "todoTasksDto"}) {
            Json missing = Json::parse(sentData().dump());
            missing.erase(key);
            QVERIFY_THROWS_EXCEPTION(AppError, DashboardData::fromJson(missing));
        }
        Json mistyped = Json::parse(sentData().dump());
        // A text in a boolean field must throw, without being converted to true or false.
        mistyped["appointments"][0]["isAllDay"] = "non";
        QVERIFY_THROWS_EXCEPTION(AppError, DashboardData::fromJson(mistyped));
    }

    void failuresShowTheirError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("dataNull");
        QTest::addColumn<QString>("text");
        QTest::newRow("500") << 500 << false << "";
        // The status of 0 is not used here, because dataNull selects the other way of failing.
        QTest::newRow("data null") << 0 << true << "Réponse du serveur invalide\u00a0: «\u00a0data\u00a0» devrait être un objet.";
    }
    void failuresShowTheirError()
    {
        QFETCH(int, status);
        QFETCH(bool, dataNull);
        QFETCH(QString, text);
        if (dataNull)
            answerWith(nullptr);
        else
            fixture->server().fail("GET", QStringLiteral("/api/v1/dashboard/get"), Failure{.status = status});
        DashboardPage *page = openDashboard();
        QVERIFY(!page->dashboardLayout());
        QVERIFY(page->errorLabel()->isVisible());
        QVERIFY(page->errorLabel()->text().startsWith(QStringLiteral("Erreur\u00a0: ")));
        QVERIFY(page->errorLabel()->text().size() > 7);
        // The wording is compared in full only for a row that gives one; the 500 row checks no
        // more than the prefix and that something is shown.
        if (!text.isEmpty())
            QCOMPARE(page->errorLabel()->text(), QStringLiteral("Erreur\u00a0: ") + text);
    }

    void aFailedLoadIsTriedAgainOnComingBack()
    {
        fixture->server().fail("GET", QStringLiteral("/api/v1/dashboard/get"), Failure{.status = 500, .times = 1});
        DashboardPage *page = openDashboard();
        QVERIFY(!page->dashboardLayout());
        // Back through the shell's destination, which keeps the branch's page.
        appRouter().go(QStringLiteral("/patients"));
        // The page must really be hidden before the way back, since it is coming back into view
        // that starts the new request. The pointer stays good because the branch keeps its page
        // alive.
        QTRY_VERIFY(!page->isVisible());
        appRouter().restoreBranch(QStringLiteral("/"));
        QTRY_VERIFY(page->dashboardLayout());
        // Two requests are expected: the one that failed and the one made on return. The same
        // count further down shows that a page already loaded does not ask again.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/dashboard/get")).size(), 2);
        // A loaded dashboard stays as it came.
        appRouter().go(QStringLiteral("/patients"));
        QTRY_VERIFY(!page->isVisible());
        appRouter().restoreBranch(QStringLiteral("/"));
        QTRY_VERIFY(page->isVisible());
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/dashboard/get")).size(), 2);
    }

    // A failure offers to ask again in place, without leaving the page.
    void aFailedLoadIsTriedAgainOnRequest()
    {
        fixture->server().fail("GET", QStringLiteral("/api/v1/dashboard/get"), Failure{.status = 500, .times = 1});
        DashboardPage *page = openDashboard();
        QVERIFY(!page->dashboardLayout());
        auto *failure = page->findChild<LoadErrorView *>();
        QVERIFY2(failure, "no way to try again");
        QPushButton *retry = failure->retryButton();
        QVERIFY(retry->isVisible());
        QCOMPARE(retry->text(), QStringLiteral("Réessayer"));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(page->dashboardLayout() && page->dashboardLayout()->isVisible());
        QVERIFY(!page->errorLabel()->isVisible());
        // One click sends exactly one further request.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/dashboard/get")).size(), 2);
    }

    void aSilentBackEndEndsOnAnError()
    {
        // The shortened timeouts are set before the page opens, so that its request is already
        // made under them.
        ApiSettings::overrideTimeouts(testing::silenceTimeoutMs(), testing::silenceTimeoutMs(), testing::silenceTimeoutMs());
        fixture->server().fail("GET", QStringLiteral("/api/v1/dashboard/get"), Failure{.silent = true});
        // openDashboard() would wait for loading to end, and this test has to see the page while
        // it is still loading, so it opens the window itself.
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        appRouter().go(QStringLiteral("/"));
        DashboardPage *page = nullptr;
        QTRY_VERIFY((page = app->root->findChild<DashboardPage *>()));
        QVERIFY(page->isLoading());
        // The page cannot give up before the silence timeout has run out, so that time is added to
        // the usual wait.
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), testing::defaultWaitMs() + testing::silenceTimeoutMs());
        QVERIFY(page->errorLabel()->text().startsWith(QStringLiteral("Erreur\u00a0: ")));
    }

    void columnsFollowTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("twoColumns");
        // The layout changes at exactly 600: one pixel less gives a single column.
        QTest::newRow("599") << 599 << false;
        QTest::newRow("600") << 600 << true;
        QTest::newRow("1280") << 1280 << true;
    }
    void columnsFollowTheWindow()
    {
        QFETCH(int, width);
        QFETCH(bool, twoColumns);
        DashboardPage *page = openDashboard({width, 800});
        DashboardLayout *layout = page->dashboardLayout();
        QVERIFY(layout);
        QCOMPARE(layout->isTwoColumns(), twoColumns);
        const QRect appointments = layout->appointmentsCard()->geometry();
        const QRect income = layout->incomeCard()->geometry();
        const QRect todo = layout->todoCard()->geometry();
        QTRY_VERIFY(layout->incomeCard()->geometry().width() > 0);
        if (twoColumns) {
            // QRect::right() is left plus width minus one, so cards that touch still pass: one
            // starting at 0 and 300 wide ends at 299, and its neighbour may begin at 300. The same
            // holds for bottom() below.
            QVERIFY(income.left() > appointments.right());
            QVERIFY(todo.top() > appointments.bottom());
            QCOMPARE(todo.left(), appointments.left());
        } else {
            // In one column the order from top to bottom is appointments, income, to-do, waiting
            // room.
            QCOMPARE(income.left(), appointments.left());
            QVERIFY(income.top() > appointments.bottom());
            QVERIFY(todo.top() > income.bottom());
            QVERIFY(layout->waitingRoomCard()->geometry().top() > todo.bottom());
        }
        // The height of the to-do card is the same in both arrangements.
        QCOMPARE(layout->todoCard()->height(), 300);
    }

    void theCardsShowTheMonth()
    {
        // Added before the reply is taken, so that the month has something paid and something due:
        // of 300 dirhams, 120 are paid and 180 remain. It also keeps the total above zero for the
        // ratio computed below.
        addTodaysInvoice(30000, 12000);
        OrderedJson data = sentData();
        OrderedJson three = OrderedJson::array();
        // Cutting the list to three makes the expected count independent of how many appointments
        // the seed holds.
        for (int i = 0; i < 3; ++i)
            three.push_back(data["appointments"][i]);
        data["appointments"] = three;
        answerWith(data);
        DashboardPage *page = openDashboard();
        DashboardLayout *layout = page->dashboardLayout();
        QCOMPARE(layout->appointmentsCard()->countLabel()->text(), QStringLiteral("3 rendez-vous"));
        QCOMPARE(layout->appointmentsCard()->schedule()->entries().size(), 3);
        DashboardIncomeCard *income = layout->incomeCard();
        QCOMPARE(income->slices().size(), 2);
        QCOMPARE(income->slices()[0].label, QStringLiteral("Payée"));
        const double paid = data["invoiceDto"]["totalPaidAmount"].get<double>();
        const double due = data["invoiceDto"]["totalRemainingAmount"].get<double>();
        const double total = data["invoiceDto"]["totalAmount"].get<double>();
        QVERIFY(total > 0);
        QCOMPARE(income->slices()[0].dataLabel, formatDirhams(qint64(paid)));
        QCOMPARE(income->slices()[1].label, QStringLiteral("Dus"));
        QCOMPARE(income->slices()[1].dataLabel, formatDirhams(qint64(due)));
        // The ratio is a division of doubles, so it is compared within a small tolerance and not
        // for equality.
        QVERIFY(std::abs(income->slices()[0].ratio - paid / total) < 1e-9);
        QCOMPARE(income->legendLabels(), (QStringList{"Payée", "Dus"}));
        // A hole makes the pie a ring.
        QVERIFY(income->series()->holeSize() > 0);
        // The to-do notes with their patients, in reply order.
        const QList<QLabel *> titles = layout->todoCard()->findChildren<QLabel *>(QStringLiteral("listLineTitle"));
        QVERIFY(!data["todoTasksDto"].empty());
        // One title line per note: a note that is missing or drawn twice changes the count.
        QCOMPARE(titles.size(), int(data["todoTasksDto"].size()));
        QCOMPARE(titles.first()->text(), QString::fromStdString(data["todoTasksDto"][0]["patientFullName"].get<std::string>()));
        QVERIFY(layout->waitingRoomCard()->findChild<QLabel *>("waitingRoomText"));
        QCOMPARE(layout->waitingRoomCard()->findChild<QLabel *>("waitingRoomText")->text(),
                 QStringLiteral("Aucun patient en salle d'attente"));
    }

    // The dashboard is the practice seen from one place: the agenda's
    // appointments, the records' notes and the month's invoices, a new one included.
    void theDashboardReadsTheRestOfThePractice()
    {
        // Taken before the invoice is added. sentData() asks the store anew on each call, so the
        // two snapshots can be compared field by field.
        const OrderedJson before = sentData();
        const AppointmentStore &agenda = fixture->server().practice().part<AppointmentStore>();
        QSet<int> agendaIds;
        for (const StoredAppointment &a : agenda.appointments)
            agendaIds << a.id;
        // The appointments shown must be the agenda's own, matched by id, and not a separate list
        // that could drift from it.
        for (const OrderedJson &a : before["appointments"])
            QVERIFY(agendaIds.contains(a["id"].get<int>()));
        for (const OrderedJson &todo : before["todoTasksDto"])
            QVERIFY(!todo["patientFullName"].get<std::string>().empty());

        // An invoice made today counts in the month.
        addTodaysInvoice(30000, 30000);
        const OrderedJson after = sentData();
        QCOMPARE(after["invoiceDto"]["totalInvoices"].get<int>(), before["invoiceDto"]["totalInvoices"].get<int>() + 1);
        QCOMPARE(after["invoiceDto"]["totalAmount"].get<qint64>(), before["invoiceDto"]["totalAmount"].get<qint64>() + 300);
        QCOMPARE(after["invoiceDto"]["totalPaidAmount"].get<qint64>(),
                 before["invoiceDto"]["totalPaidAmount"].get<qint64>() + 300);
    }

    void aMonthWithoutInvoicesDrawsAGreyRing()
    {
        // The flag must be set before sentData(), which takes the figures as they are at that
        // moment.
        store().monthWithoutInvoices = true;
        OrderedJson data = sentData();
        data["todoTasksDto"] = OrderedJson::array();
        answerWith(data);
        DashboardPage *page = openDashboard();
        DashboardIncomeCard *income = page->dashboardLayout()->incomeCard();
        for (const IncomeSlice &slice : income->slices()) {
            // With a total of zero, paid divided by total would be 0/0, which is not a number; the
            // card must give a plain 0 instead.
            QCOMPARE(slice.ratio, 0.0);
            QCOMPARE(slice.dataLabel, QStringLiteral("0,00 DH"));
        }
        // With no slice to carry the amounts, the legend gives them next to the names; in a month
        // with invoices it holds the names alone.
        QCOMPARE(income->legendLabels(), (QStringList{"Payée\u00a0: 0,00 DH", "Dus\u00a0: 0,00 DH"}));
        for (QPieSlice *slice : income->series()->slices())
            QVERIFY(std::isfinite(slice->percentage()));
        // No to-do: the page says the user is up to date.
        auto *info = page->dashboardLayout()->todoCard()->findChild<InfoMessage *>();
        QVERIFY(info);
        QCOMPARE(info->findChild<QLabel *>("infoMessageTitle")->text(), QStringLiteral("Aucune tâche à faire"));
        QCOMPARE(info->findChild<QLabel *>("infoMessageText")->text(), QStringLiteral("Vous êtes à jour"));
    }

    void aTapOpensThePatientOfTheAppointment()
    {
        OrderedJson data = sentData();
        OrderedJson two = OrderedJson::array();
        // The first appointment has patientId 0 and so leads nowhere; the second belongs to
        // patient 12.
        two.push_back(appointmentJson(1, 0, QStringLiteral("2026-12-14T09:00:00"), QStringLiteral("Réunion d'équipe")));
        two.push_back(appointmentJson(2, 12, QStringLiteral("2026-12-14T10:00:00"), QStringLiteral("Consultation")));
        data["appointments"] = two;
        answerWith(data);
        DashboardPage *page = openDashboard();
        ScheduleView *schedule = page->dashboardLayout()->appointmentsCard()->schedule();
        // The clicks aim at rectangles that exist only once the canvas has been laid out, so the
        // test waits for a valid entry and a usable width.
        QTRY_VERIFY(schedule->entryRect(0).isValid() && schedule->canvas()->width() > 200);
        QTest::mouseClick(schedule->canvas(), Qt::LeftButton, {}, schedule->entryRect(0).center());
        // Clicking the entry without a patient must leave the user on the dashboard.
        QCOMPARE(appRouter().location(), QStringLiteral("/"));
        QTest::mouseClick(schedule->canvas(), Qt::LeftButton, {}, schedule->entryRect(1).center());
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/patient/12/details"));
    }

    void theScheduleOpensOnToday()
    {
        OrderedJson data = sentData();
        OrderedJson list = OrderedJson::array();
        // A month of the past, then today.
        for (int d = 0; d < 20; ++d)
            list.push_back(appointmentJson(100 + d, 3, QDateTime(today.addDays(-30 + d), QTime(9, 0)).toString(Qt::ISODate),
                                           QStringLiteral("Ancien rendez-vous")));
        list.push_back(appointmentJson(200, 3, QDateTime(today, QTime(11, 0)).toString(Qt::ISODate),
                                       QStringLiteral("Aujourd'hui")));
        data["appointments"] = list;
        answerWith(data);
        DashboardPage *page = openDashboard();
        ScheduleView *schedule = page->dashboardLayout()->appointmentsCard()->schedule();
        const int todayTop = schedule->entryRect(20).top();
        QVERIFY(todayTop > 0);
        // The view must have moved off the top by itself, and the check after it sets the limit:
        // scrolling past the top of today's entry would cut it off.
        QTRY_VERIFY(schedule->scrollPosition() > 0);
        QVERIFY(schedule->scrollPosition() <= todayTop);
    }
};

// Supplies main(), with the application object that widgets need, and runs the private slots as
// tests. The moc file is included below because the Q_OBJECT class is declared in a source file
// and not in a header.
QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
