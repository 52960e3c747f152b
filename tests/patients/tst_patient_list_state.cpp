#include "patients/list/PatientListState.h"
#include "standin/PatientStore.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

using namespace standin;

class TestPatientListState : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;

    StandinServer &server() { return fixture->server(); }
    PatientStore &store() { return server().practice().part<PatientStore>(); }
    // Lists the page requests in the order they arrived, leaving out archive calls, whose paths
    // share the prefix. Comparing this list shows which pages were fetched and which came from
    // memory.
    QList<QByteArray> pagePaths()
    {
        QList<QByteArray> paths;
        for (const RecordedRequest &r : server().requests())
            if (r.rawPath.startsWith("/api/v1/patients/") && !r.rawPath.contains("archive"))
                paths << r.rawPath;
        return paths;
    }
    QList<int> ids(const QList<PatientRow> &rows)
    {
        QList<int> out;
        for (const PatientRow &r : rows)
            out << r.id;
        return out;
    }

private Q_SLOTS:
    // 25 patients in pages of 10 give two full pages and a last one of 5, the numbers the tests
    // below count on.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        store().keepFirst(25);
    }
    void cleanup() { fixture.reset(); }

    void pagesAreFetchedByTheirNumber()
    {
        PatientListState state;
        await(state.loadPage(1));
        QCOMPARE(state.currentPage(), 1);
        QCOMPARE(state.totalCount(), 25);
        QCOMPARE(state.totalPages(), 3);
        QCOMPARE(state.pageRows(1).size(), 10);
        // Page 3 is loaded before page 2, so the held pages may have a gap: page 2 is not held
        // until it is asked for itself.
        await(state.loadPage(3));
        QCOMPARE(state.currentPage(), 3);
        QCOMPARE(state.pageRows(3).size(), 5);
        QVERIFY(!state.hasPage(2));
        await(state.loadPage(2));
        QCOMPARE(state.pageRows(2).size(), 10);
        // Back to a page already held: nothing is fetched again.
        await(state.loadPage(1));
        QCOMPARE(pagePaths(), (QList<QByteArray>{"/api/v1/patients/1/10", "/api/v1/patients/3/10",
                                                 "/api/v1/patients/2/10"}));
        QCOMPARE(state.rows().size(), 25);
        // Rows keep the back-end's order, page after page.
        QCOMPARE(state.rows().first().id, 25);
        QCOMPARE(state.rows().last().id, 1);
    }

    // A forced load asks the server again although page 1 is held. The new answer replaces the
    // held page: three requests, yet 10 rows and not 30.
    void forcedReloadDoesNotDuplicate()
    {
        PatientListState state;
        await(state.loadPage(1));
        await(state.loadPage(1, true));
        await(state.loadPage(1, true));
        QCOMPARE(state.rows().size(), 10);
        QCOMPARE(pagePaths().size(), 3);
    }

    void rowsCarryTheListItem()
    {
        // The list runs from the highest id down, so the last stored patient becomes the first row
        // of page 1. The edits come before the load because the row shows what the server held at
        // that moment.
        StoredPatient &p = store().patients.last();
        p.birthday = QDate(1990, 12, 1);
        p.gender = QStringLiteral("female");
        PatientListState state;
        await(state.loadPage(1));
        const PatientRow row = state.pageRows(1).first();
        QCOMPARE(row.id, p.id);
        QCOMPARE(row.lastName, p.lastName);
        QCOMPARE(row.firstName, p.firstName);
        QCOMPARE(row.birthday, QStringLiteral("01/12/1990"));
        QCOMPARE(row.gender, Gender::female);
    }

    void failedLoadKeepsRowsAndSaysWhy()
    {
        PatientListState state;
        await(state.loadPage(1));
        // The failure is spent on one request: the first load of page 2 fails and leaves page 1
        // current, the second goes through, clears the message and brings the rows to 20.
        server().fail("GET", QStringLiteral("/api/v1/patients/:page/:size"), Failure{.status = 500, .times = 1});
        await(state.loadPage(2));
        QVERIFY(!state.errorMessage().isEmpty());
        QVERIFY(!state.isLoading());
        QCOMPARE(state.currentPage(), 1);
        QCOMPARE(state.rows().size(), 10);
        await(state.loadPage(2));
        QVERIFY(state.errorMessage().isEmpty());
        QCOMPARE(state.rows().size(), 20);
    }

    void refusedPageHasAMessage()
    {
        // The reply is a readable page that says succeeded is false and carries no messages, so
        // the state needs an error text even when the server supplies none.
        server().fail("GET", QStringLiteral("/api/v1/patients/:page/:size"),
                      Failure{.body = OrderedJson::parse(R"({"succeeded": false, "currentPage": 1, "totalPages": 0,
                          "totalCount": 0, "pageSize": 10, "hasPreviousPage": false, "hasNextPage": false})")});
        PatientListState state;
        await(state.loadPage(1));
        QVERIFY(!state.errorMessage().isEmpty());
        QVERIFY(!state.hasLoaded());
    }

    void archiveRemovesTheRowAndRefetches()
    {
        PatientListState state;
        await(state.loadPage(1));
        await(state.loadPage(2));
        await(state.loadPage(1));
        // Page 1 holds ids 25 to 16, so index 3 is id 22. Once it is archived, id 15 moves up from
        // page 2 and page 1 has 10 rows again.
        const PatientRow gone = state.pageRows(1).at(3);
        const ApiResult<> result = await(state.archiveRow(gone));
        QVERIFY(result.succeeded);
        QCOMPARE(state.totalCount(), 24);
        QVERIFY(!ids(state.rows()).contains(gone.id));
        QCOMPARE(state.pageRows(1).size(), 10);
        // The later page moved up by one: it is dropped, then fetched afresh.
        QVERIFY(!state.hasPage(2));
        await(state.loadPage(2));
        QList<int> all = ids(state.rows());
        QCOMPARE(all.size(), 20);
        // A set drops duplicates, so 20 distinct ids show that no patient sits on both pages after
        // the shift.
        QCOMPARE(QSet<int>(all.begin(), all.end()).size(), 20);
    }

    // Deletes the state while its request is held, then lets the answer arrive. The reply counter
    // exists before the request so that it cannot miss it, and processEvents lets queued handlers
    // run; one that still used the deleted object would do so here.
    void answerAfterTheHolderIsGoneIsDropped()
    {
        server().fail("GET", QStringLiteral("/api/v1/patients/:page/:size"), Failure{.held = true});
        testing::FinishedReplies answered(QStringLiteral("/api/v1/patients/"));
        auto *state = new PatientListState;
        state->loadPage(1);
        QTRY_COMPARE(server().heldCount(), 1);
        delete state;
        server().releaseHeld();
        QTRY_COMPARE(answered.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(pagePaths().size(), 1);
    }

    // The row leaves the state only when the server accepts the archive: after an HTTP 500 the
    // page and the total are as before.
    void failedArchiveChangesNothing()
    {
        PatientListState state;
        await(state.loadPage(1));
        server().fail("PUT", QStringLiteral("/api/v1/patients/:id/archive"), Failure{.status = 500});
        const ApiResult<> result = await(state.archiveRow(state.pageRows(1).first()));
        QVERIFY(!result.succeeded);
        QCOMPARE(state.pageRows(1).size(), 10);
        QCOMPARE(state.totalCount(), 25);
    }
};

QTEST_GUILESS_MAIN(TestPatientListState)
#include "tst_patient_list_state.moc"
