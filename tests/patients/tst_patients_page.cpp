// The patients page driven for real through the router against the stand-in.
#include "frame/app/RootApp.h"
#include "tests/support/AppWindow.h"
#include "frame/net/ApiSettings.h"
#include "frame/routing/Router.h"
#include "frame/shell/PageFrame.h"
#include "frame/ui/display/EmptyState.h"
#include "frame/ui/display/PaginationBar.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/display/LoadErrorView.h"
#include "patients/list/PatientInfiniteList.h"
#include "patients/list/PatientListTile.h"
#include "patients/list/PatientsPage.h"
#include "patients/list/PatientsTable.h"
#include "standin/PatientStore.h"
#include "frame/ui/display/RemoteView.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include "frame/net/ApiClient.h"

#include <QAbstractButton>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QApplication>
#include <QWheelEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace standin;

// Clicks, keys and wheel events go to a real window, and the results are read from the widgets,
// the router's location, the recorded requests and the store. From 600 pixels of width the page is
// a table with pages of 10; below that it is a growing list with pages of 100. Loads and layouts
// finish on later passes of the event loop, hence the QTRY macros; a plain QCOMPARE follows where
// the change is already in place.
class TestPatientsPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    // Held apart from the fixture so that cleanup can destroy the window while the server is still
    // there.
    std::unique_ptr<testing::AppWindow> app;

    StandinServer &server() { return fixture->server(); }
    PatientStore &store() { return server().practice().part<PatientStore>(); }

    // Creates the window, sends the router to the patients page and waits until the page exists.
    // It returns null when the wait runs out, and the page's first load may still be running when
    // it returns.
    PatientsPage *open(QSize size)
    {
        app = std::make_unique<testing::AppWindow>(size);
        appRouter().go(QStringLiteral("/patients"));
        PatientsPage *page = nullptr;
        if (!QTest::qWaitFor([&] { return (page = app->window.findChild<PatientsPage *>()) != nullptr; },
                             testing::defaultWaitMs()))
            return nullptr;
        return page;
    }
    // Waits until the page has settled on one of its three outcomes: table, empty state or error.
    // The table may be visible before a test's rows are in, so callers still wait for the row
    // count.
    PatientsPage *openWide()
    {
        PatientsPage *page = open({1280, 800});
        if (page && !QTest::qWaitFor([page] {
                return (page->table() && page->table()->isVisible()) || (page->emptyState() && page->emptyState()->isVisible())
                    || (page->errorView() && page->errorView()->isVisible());
            }, testing::defaultWaitMs()))
            return nullptr;
        return page;
    }
    // Keeps GET requests under the patients path, so the PUT of an archive does not count. The
    // order is that of arrival.
    QList<QByteArray> pagePaths()
    {
        QList<QByteArray> paths;
        for (const RecordedRequest &r : server().requests())
            if (r.method == "GET" && r.rawPath.startsWith("/api/v1/patients/"))
                paths << r.rawPath;
        return paths;
    }
    // Reads the cells of the shown page from the model, top to bottom, so the result follows the
    // current sort.
    static QStringList column(PatientsTable *table, int column)
    {
        QStringList cells;
        for (int r = 0; r < table->source()->rowCount(); ++r)
            cells << table->source()->index(r, column).data().toString();
        return cells;
    }
    static void clickHeader(PatientsTable *table, int section)
    {
        QHeaderView *header = table->view()->horizontalHeader();
        // Aims at the middle of the section. The click goes to the header's viewport, whose
        // coordinates sectionViewportPosition uses.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Clicks the action spot of a row, as a user does, and chooses an entry of
    // the menu that opens; false when no menu opened or it lacks the entry.
    static bool chooseRowAction(PatientsTable *table, int row, const char *name = "archiveAction")
    {
        // The action spot is no widget of its own, so the click lands in the middle of the cell's
        // rectangle. The row must be scrolled into view for that rectangle to be inside the
        // viewport.
        const QRect cell = table->view()->visualRect(table->source()->index(row, PatientsTableSource::ActionsColumn));
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QMenu *menu = table->rowMenu();
        // The menu has to be open as soon as the click returns. When row actions are disabled it
        // stays closed and the caller gets false.
        if (!menu->isVisible())
            return false;
        QAction *action = menu->findChild<QAction *>(QString::fromLatin1(name));
        if (!action)
            return false;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return true;
    }
    // The text reads as page, number of pages and total: "2 - 3 sur 25" is page 2 of 3 for 25
    // patients.
    static QString paginationText(PatientsTable *table)
    {
        return table->paginationBar()->findChild<QLabel *>(QStringLiteral("paginationText"))->text();
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        // The router outlives a single test, so it is reset before the sign-in to keep the
        // location left by the previous test from leaking in.
        appRouter().reset();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }
    // The window goes first, while the router and the server its widgets use still exist; the
    // fixture goes last.
    void cleanup()
    {
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    // The two widths lie on either side of the limit, so 600 itself must already count as wide.
    void widthChoosesTableOrList_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("599") << 599 << false;
        QTest::newRow("600") << 600 << true;
    }
    void widthChoosesTableOrList()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        PatientsPage *page = open({width, 800});
        QVERIFY(page);
        QTRY_COMPARE(page->isWide(), wide);
        if (wide)
            QTRY_VERIFY(page->table() && page->table()->isVisible());
        else
            QTRY_VERIFY(page->infiniteList() && page->infiniteList()->isVisible());
    }

    void twentyFivePatientsMakeThreePages()
    {
        store().keepFirst(25);
        PatientsPage *page = openWide();
        QVERIFY(page);
        PatientsTable *table = page->table();
        QTRY_COMPARE(table->source()->rowCount(), 10);
        QCOMPARE(paginationText(table), QStringLiteral("1 - 3 sur 25"));
        // The button may be absent or merely hidden on the first page; either will do. The same
        // holds for the next button on the last page.
        QVERIFY(!table->paginationBar()->previousButton() || !table->paginationBar()->previousButton()->isVisible());
        QCOMPARE(pagePaths(), QList<QByteArray>{"/api/v1/patients/1/10"});

        QTest::mouseClick(table->paginationBar()->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(paginationText(table), QStringLiteral("2 - 3 sur 25"));
        QCOMPARE(table->source()->rowCount(), 10);
        QTest::mouseClick(table->paginationBar()->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(paginationText(table), QStringLiteral("3 - 3 sur 25"));
        QCOMPARE(table->source()->rowCount(), 5);
        QVERIFY(!table->paginationBar()->nextButton() || !table->paginationBar()->nextButton()->isVisible());
        // Going back to page 2 shows rows already held, so the list of requests checked below ends
        // with page 3.
        QTest::mouseClick(table->paginationBar()->previousButton(), Qt::LeftButton);
        QTRY_COMPARE(paginationText(table), QStringLiteral("2 - 3 sur 25"));
        QCOMPARE(table->source()->rowCount(), 10);
        QCOMPARE(pagePaths(), (QList<QByteArray>{"/api/v1/patients/1/10", "/api/v1/patients/2/10",
                                                 "/api/v1/patients/3/10"}));
    }

    void jumpingAheadFetchesThatPage()
    {
        store().keepFirst(25);
        PatientsPage *page = openWide();
        QTRY_COMPARE(page->table()->source()->rowCount(), 10);
        // Jumps over page 2, which must not be fetched on the way. Page 3 holds the oldest five
        // patients, ids 5 to 1.
        await(page->goToPage(3));
        QCOMPARE(page->table()->source()->rowCount(), 5);
        QCOMPARE(pagePaths(), (QList<QByteArray>{"/api/v1/patients/1/10", "/api/v1/patients/3/10"}));
        QCOMPARE(column(page->table(), 0), (QStringList{"5", "4", "3", "2", "1"}));
    }

    void headersSort()
    {
        // Ids run from 1 and the list starts with the highest, so before any sort the names read
        // CHRAIBI (3), ALAOUI (2), BERRADA (1). This order differs from the sorted ones checked
        // below, apart from nothing being ascending yet.
        store().keepFirst(3);
        store().patients[0].lastName = QStringLiteral("BERRADA");
        store().patients[0].birthday = QDate(1950, 1, 2);
        store().patients[1].lastName = QStringLiteral("ALAOUI");
        store().patients[1].birthday = QDate(1990, 12, 1);
        store().patients[2].lastName = QStringLiteral("CHRAIBI");
        store().patients[2].birthday = QDate(1971, 6, 15);
        PatientsPage *page = openWide();
        QVERIFY(page);
        PatientsTable *table = page->table();
        QTRY_COMPARE(table->source()->rowCount(), 3);
        QCOMPARE(column(table, 1), (QStringList{"CHRAIBI", "ALAOUI", "BERRADA"}));
        // The first click on a header sorts upwards and a second one on the same header downwards.
        // Moving to another header starts upwards again.
        clickHeader(table, PatientsTableSource::LastNameColumn);
        QCOMPARE(column(table, 1), (QStringList{"ALAOUI", "BERRADA", "CHRAIBI"}));
        clickHeader(table, PatientsTableSource::LastNameColumn);
        QCOMPARE(column(table, 1), (QStringList{"CHRAIBI", "BERRADA", "ALAOUI"}));
        clickHeader(table, PatientsTableSource::IdColumn);
        QCOMPARE(column(table, 0), (QStringList{"1", "2", "3"}));
        // Birth dates compare as texts: the day comes first.
        clickHeader(table, PatientsTableSource::BirthdayColumn);
        QCOMPARE(column(table, 3), (QStringList{"01/12/1990", "02/01/1950", "15/06/1971"}));
        QCOMPARE(table->view()->horizontalHeader()->sortIndicatorSection(), int(PatientsTableSource::BirthdayColumn));
    }

    void sortingTakesEveryLoadedRowUntilThePageChanges()
    {
        store().keepFirst(25);
        PatientsPage *page = openWide();
        QVERIFY(page);
        PatientsTable *table = page->table();
        QTRY_COMPARE(table->source()->rowCount(), 10);
        QTest::mouseClick(table->paginationBar()->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(paginationText(table), QStringLiteral("2 - 3 sur 25"));
        // Going to page 2 by the pager leaves page 1 in memory, which the sort below depends on.
        QCOMPARE(column(table, 0).first(), QStringLiteral("15"));
        // Pages 1 (25 to 16) and 2 (15 to 6) are held: sorted by id, page 2
        // shows the second ten of the twenty.
        clickHeader(table, PatientsTableSource::IdColumn);
        QStringList expected;
        for (int id = 16; id <= 25; ++id)
            expected << QString::number(id);
        QCOMPARE(column(table, 0), expected);
        // Downwards, the twenty held ids run from 25 to 6, so the second ten are 15 to 6. Page 3
        // was never loaded, and its ids 5 to 1 play no part.
        clickHeader(table, PatientsTableSource::IdColumn);
        expected.clear();
        for (int id = 15; id >= 6; --id)
            expected << QString::number(id);
        QCOMPARE(column(table, 0), expected);
        // Another page shows the back-end's order again; the header keeps its mark.
        QTest::mouseClick(table->paginationBar()->previousButton(), Qt::LeftButton);
        QTRY_COMPARE(paginationText(table), QStringLiteral("1 - 3 sur 25"));
        expected.clear();
        for (int id = 25; id >= 16; --id)
            expected << QString::number(id);
        QCOMPARE(column(table, 0), expected);
        QVERIFY(table->view()->horizontalHeader()->isSortIndicatorShown());
        QCOMPARE(table->view()->horizontalHeader()->sortIndicatorSection(), int(PatientsTableSource::IdColumn));
    }

    void theAnswerToAPageLeftIsDropped()
    {
        store().keepFirst(25);
        PatientsPage *page = openWide();
        QVERIFY(page);
        PatientsTable *table = page->table();
        QTRY_COMPARE(table->source()->rowCount(), 10);
        QTest::mouseClick(table->paginationBar()->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(paginationText(table), QStringLiteral("2 - 3 sur 25"));
        // Holds the next page request only. Page 1 is in memory, so going back to it needs no
        // answer from the server.
        server().fail("GET", QStringLiteral("/api/v1/patients/:page/:size"), Failure{.held = true, .times = 1});
        // Set up before the click so that the reply cannot finish uncounted; it matches page 3
        // alone.
        testing::FinishedReplies answered(QStringLiteral("/api/v1/patients/3/10"));
        QTest::mouseClick(table->paginationBar()->nextButton(), Qt::LeftButton);
        QTRY_VERIFY(pagePaths().contains("/api/v1/patients/3/10"));
        QTRY_COMPARE(server().heldCount(), 1);
        // The user moves on while it is on its way (the pager waits with the page).
        (void)page->goToPage(1);
        QTRY_COMPARE(paginationText(table), QStringLiteral("1 - 3 sur 25"));
        // Page 3 arrives after the user went back to page 1.
        server().releaseHeld();
        // Waits until the late answer has really reached the client, then lets queued handlers
        // run. Without this the checks below could pass simply because page 3 had not arrived yet.
        QTRY_COMPARE(answered.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(paginationText(table), QStringLiteral("1 - 3 sur 25"));
        QCOMPARE(column(table, 0).first(), QStringLiteral("25"));
        QCOMPARE(page->state().currentPage(), 1);
        // The dropped answer must also leave the loading flag off, or the page would seem to be
        // waiting for good.
        QVERIFY(!page->state().isLoading());
    }

    // The page asked for is not the one held: while it is on its way the
    // table says so, with neither the former rows nor their pager.
    void aPageOnItsWayShowsThatItIsComing()
    {
        store().keepFirst(25);
        PatientsPage *page = openWide();
        QVERIFY(page);
        PatientsTable *table = page->table();
        QTRY_COMPARE(table->source()->rowCount(), 10);
        // Set up once page 1 is shown, so the request held is the one for page 2 and the waiting
        // view can be examined for as long as needed.
        server().fail("GET", QStringLiteral("/api/v1/patients/:page/:size"), Failure{.held = true, .times = 1});
        QTest::mouseClick(table->paginationBar()->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(server().heldCount(), 1);
        auto *remote = page->findChild<RemoteView *>();
        QVERIFY(remote);
        // The state and the widgets are both checked: the view must be loading, with its pending
        // view visible and the table gone.
        QCOMPARE(remote->state(), RemoteState::loading);
        QVERIFY(remote->pendingView()->isVisible());
        QVERIFY2(!table->isVisible(), "the former page is still shown");
        QVERIFY2(!table->paginationBar()->isVisible(), "the former page's pager is still shown");
        server().releaseHeld();
        QTRY_COMPARE(paginationText(table), QStringLiteral("2 - 3 sur 25"));
        QCOMPARE(remote->state(), RemoteState::loaded);
        QVERIFY(table->isVisible());
    }

    // A page that failed says so where it would be, once, and "Réessayer"
    // asks for it again.
    void aFailedPageChangeSaysSoAndAsksAgain()
    {
        store().keepFirst(25);
        PatientsPage *page = openWide();
        QVERIFY(page);
        PatientsTable *table = page->table();
        QTRY_COMPARE(table->source()->rowCount(), 10);
        // Fails one request, so the click on the retry button meets a working server.
        server().fail("GET", QStringLiteral("/api/v1/patients/:page/:size"), Failure{.status = 500, .times = 1});
        QTest::mouseClick(table->paginationBar()->nextButton(), Qt::LeftButton);
        QTRY_VERIFY(page->errorView()->isVisible());
        QVERIFY(!table->isVisible());
        // The error already stands where the table was; a toast would say the same thing twice.
        QVERIFY(!currentToast());
        QCOMPARE(page->errorView()->retryButton()->text(), QStringLiteral("Réessayer"));
        QTest::mouseClick(page->errorView()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(paginationText(table), QStringLiteral("2 - 3 sur 25"));
        QVERIFY(table->isVisible());
        QCOMPARE(pagePaths(), (QList<QByteArray>{"/api/v1/patients/1/10", "/api/v1/patients/2/10",
                                                 "/api/v1/patients/2/10"}));
    }

    void theActionColumnIsPaintedAndOpensOneMenu()
    {
        store().keepFirst(12);
        PatientsPage *page = openWide();
        QVERIFY(page);
        PatientsTable *table = page->table();
        QTRY_COMPARE(table->source()->rowCount(), 10);
        // No cell holds a widget, so the action spot is painted. One menu serves all rows, which
        // the count of QMenu children confirms.
        for (int row = 0; row < 10; ++row)
            QVERIFY(!table->view()->indexWidget(table->source()->index(row, PatientsTableSource::ActionsColumn)));
        QVERIFY(table->findChildren<QMenu *>().size() == 1);
        const QRect cell = table->view()->visualRect(table->source()->index(3, PatientsTableSource::ActionsColumn));
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(table->rowMenu()->isVisible());
        QStringList entries;
        for (QAction *action : table->rowMenu()->actions())
            entries << action->text();
        QStringList offered;
        // The entries are compared with the table's own list of row actions, so a new action has
        // to appear in both, in the same order.
        for (const PatientsTable::RowAction &action : table->rowActions())
            offered << action.label;
        QCOMPARE(entries, offered);
        QVERIFY(entries.contains(QStringLiteral("Archiver le patient")));
        table->rowMenu()->close();
        // The keyboard reaches it too: Space on the current row.
        table->view()->setFocus();
        // The keys act on the current row, so one is set first. Its column is the last name, which
        // shows that Space works from outside the action column.
        table->view()->setCurrentIndex(table->source()->index(1, PatientsTableSource::LastNameColumn));
        QTest::keyClick(table->view(), Qt::Key_Space);
        QTRY_VERIFY(table->rowMenu()->isVisible());
        table->rowMenu()->close();
        // Return opens the record instead of the menu. The menu has to be closed first, or the key
        // would go to it.
        QTest::keyClick(table->view(), Qt::Key_Return);
        QTRY_COMPARE(appRouter().location(),
                     QStringLiteral("/patient/%1/details").arg(table->source()->rowAt(1).id));
    }

    void noRowMenuOpensWhileAnArchiveRuns()
    {
        store().keepFirst(5);
        PatientsPage *page = openWide();
        QVERIFY(page);
        PatientsTable *table = page->table();
        QTRY_COMPARE(table->source()->rowCount(), 5);
        // Keeps the archive unanswered, so the table can be tested while the action is still
        // running.
        server().fail("PUT", QStringLiteral("/api/v1/patients/:id/archive"), Failure{.held = true, .times = 1});
        // The answer to the confirmation is prepared before the click that opens the dialog, since
        // a modal dialog takes over the event loop until it is closed.
        testing::onNextModal([](QWidget *dialog) {
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("confirmButton")), Qt::LeftButton);
        });
        QVERIFY(chooseRowAction(table, 0));
        QTRY_VERIFY(!table->rowActionsEnabled());
        QTRY_COMPARE(server().heldCount(), 1);
        // A second row is tried while the first archive waits. No menu may open, so two archives
        // cannot run side by side from this table.
        QVERIFY(!chooseRowAction(table, 1));
        QVERIFY(!table->rowMenu()->isVisible());
        server().releaseHeld();
        // The answer gives the actions back, and the row count falls from 5 to 4. Clicking a
        // remaining row then proves that the menu opens again.
        QTRY_VERIFY(table->rowActionsEnabled());
        QTRY_COMPARE(table->source()->rowCount(), 4);
        const QRect cell = table->view()->visualRect(table->source()->index(1, PatientsTableSource::ActionsColumn));
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(table->rowMenu()->isVisible());
        table->rowMenu()->close();
    }

    void clickingARowOpensTheRecord()
    {
        store().keepFirst(4);
        PatientsPage *page = openWide();
        QVERIFY(page);
        PatientsTable *table = page->table();
        QTRY_COMPARE(table->source()->rowCount(), 4);
        const QRect cell = table->view()->visualRect(table->source()->index(1, PatientsTableSource::LastNameColumn));
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, cell.center());
        // With four patients the rows are ids 4, 3, 2, 1, so row 1 is patient 3.
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/patient/3/details"));
    }

    void cancellingTheArchiveSendsNothing()
    {
        store().keepFirst(12);
        PatientsPage *page = openWide();
        QVERIFY(page);
        PatientsTable *table = page->table();
        QTRY_COMPARE(table->source()->rowCount(), 10);
        QString question;
        // Gathers the text of all labels before cancelling, because the dialog is gone afterwards.
        // The bar keeps neighbouring texts from running together.
        testing::onNextModal([&question](QWidget *dialog) {
            for (QLabel *label : dialog->findChildren<QLabel *>())
                question += label->text() + QLatin1Char('|');
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
        });
        // Forgets the requests made while opening the page, so that any request left in the list
        // comes from the cancelled action.
        server().clearRequests();
        QVERIFY(chooseRowAction(table, 0));
        QTRY_VERIFY(!question.isEmpty());
        QVERIFY(question.contains(QStringLiteral("Voulez-vous vraiment archiver ce patient\u00a0? Cette action est irréversible.")));
        QVERIFY(question.contains(QStringLiteral("Confirmation")));
        // Nothing signals that a request was not sent, so the test allows it some time to appear
        // before checking.
        QTest::qWait(200);
        QVERIFY(server().requests().isEmpty());
        QCOMPARE(table->source()->rowCount(), 10);
    }

    void confirmingArchivesTheRowOfTheSortedTable()
    {
        store().keepFirst(12);
        PatientsPage *page = openWide();
        QVERIFY(page);
        PatientsTable *table = page->table();
        QTRY_COMPARE(table->source()->rowCount(), 10);
        clickHeader(table, PatientsTableSource::LastNameColumn);
        // Read after the sort, since row 2 of the sorted table is another patient than row 2 of
        // the back-end's order. An action that used the unsorted position would archive the wrong
        // one.
        const int chosen = table->source()->rowAt(2).id;
        testing::onNextModal([](QWidget *dialog) {
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("confirmButton")), Qt::LeftButton);
        });
        server().clearRequests();
        QVERIFY(chooseRowAction(table, 2));
        QTRY_VERIFY(store().find(chosen)->isArchived);
        // The requests were cleared after the page had loaded, so the first one must be the PUT
        // and not the reload that follows it.
        const RecordedRequest put = server().requests().first();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.rawPath, "/api/v1/patients/" + QByteArray::number(chosen) + "/archive");
        QCOMPARE(put.body, QByteArray("{}"));
        // Twelve patients less one give 11 on two pages. Page 1 has 10 rows again because a
        // patient from page 2 moved up.
        QTRY_COMPARE(paginationText(table), QStringLiteral("1 - 2 sur 11"));
        QVERIFY(!column(table, 0).contains(QString::number(chosen)));
        QCOMPARE(table->source()->rowCount(), 10);
    }

    void failedArchiveShowsAToast_data()
    {
        QTest::addColumn<bool>("saidFalse");
        QTest::addColumn<QString>("shown");
        QTest::newRow("server error") << false << "Une erreur est survenue lors de l'archivage du patient";
        // Answered 200 with "data": false: the patient was not archived.
        QTest::newRow("data false") << true << "Une erreur est survenue lors de l'archivage du patient";
    }
    void failedArchiveShowsAToast()
    {
        QFETCH(bool, saidFalse);
        QFETCH(QString, shown);
        store().keepFirst(5);
        PatientsPage *page = openWide();
        QVERIFY(page);
        PatientsTable *table = page->table();
        QTRY_COMPARE(table->source()->rowCount(), 5);
        Failure failure;
        // One row fails with an HTTP 500, the other is answered normally but with data false. Both
        // must lead to the same toast.
        if (saidFalse)
            failure.body = ok(false).body;
        else
            failure.status = 500;
        server().fail("PUT", QStringLiteral("/api/v1/patients/:id/archive"), failure);
        testing::onNextModal([](QWidget *dialog) {
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("confirmButton")), Qt::LeftButton);
        });
        QVERIFY(chooseRowAction(table, 0));
        QTRY_VERIFY(currentToast() != nullptr);
        bool titled = false;
        // The title is looked for among the toast's labels by its exact text, since its place
        // among them is not fixed here.
        for (QLabel *label : currentToast()->findChildren<QLabel *>())
            titled = titled || label->text() == QStringLiteral("Erreur lors de l'archivage");
        QVERIFY(titled);
        QVERIFY2(testing::toastText().contains(shown), qPrintable(testing::toastText()));
        QCOMPARE(table->source()->rowCount(), 5);
        // The patient must remain on the screen and in the store alike.
        QCOMPARE(store().active().size(), 5);
    }

    void emptyPracticeShowsTheEmptyState()
    {
        store().keepFirst(0);
        PatientsPage *page = openWide();
        // An empty practice is a successful load, so the empty state with its link to creation is
        // shown and the error view is not.
        QTRY_VERIFY(page->emptyState()->isVisible());
        QCOMPARE(page->emptyState()->route(), QStringLiteral("/patients/creer"));
        QVERIFY(!page->errorView()->isVisible());
    }

    // The three causes are an error status, no answer at all and a body that cannot be parsed. All
    // must give a message and a retry that works.
    void failedLoadShowsTheErrorThenRetryWorks_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("malformed");
        QTest::newRow("500") << 500 << false << false;
        QTest::newRow("silence") << 0 << true << false;
        QTest::newRow("malformed body") << 0 << false << true;
    }
    void failedLoadShowsTheErrorThenRetryWorks()
    {
        QFETCH(int, status);
        QFETCH(bool, silent);
        QFETCH(bool, malformed);
        // Only a silence may reach a time-out; every other row answers with the defaults.
        if (silent)
            ApiSettings::overrideTimeouts(testing::silenceTimeoutMs(), testing::silenceTimeoutMs(), testing::silenceTimeoutMs());
        store().keepFirst(25);
        server().fail("GET", QStringLiteral("/api/v1/patients/:page/:size"),
                      Failure{.status = status, .silent = silent, .malformedBody = malformed});
        // Uses open and not openWide, whose wait could run out before a silent request has timed
        // out. The wait for the error view is longer for that reason.
        PatientsPage *page = open({1280, 800});
        QTRY_VERIFY_WITH_TIMEOUT(page->errorView() && page->errorView()->isVisible(), testing::pastSilenceMs());
        QVERIFY(!page->errorView()->message().isEmpty());
        QVERIFY(!page->emptyState()->isVisible());
        // The failure has no limit on its number of uses, so it must be removed before the retry
        // or that would fail too.
        server().clearFailures();
        QTest::mouseClick(page->errorView()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(page->table()->isVisible());
        QCOMPARE(page->table()->source()->rowCount(), 10);
        QCOMPARE(paginationText(page->table()), QStringLiteral("1 - 3 sur 25"));
    }

    // The scroll range grows only once the list has laid out its new tiles,
    // which happens on a later pass of the event loop: wait for it, then go
    // to the end.
    static void scrollToEnd(QScrollBar *bar, int previousMaximum)
    {
        QTRY_VERIFY(bar->maximum() > previousMaximum);
        bar->setValue(bar->maximum());
    }

    // The 260 seeded patients come as 100, 100 and 60. A page of fewer than 100 ends the list, so
    // the third answer brings the end message and no fourth request is sent.
    void narrowListLoadsAHundredThenMore()
    {
        PatientsPage *page = open({599, 800});
        // The list may not exist as soon as the page does, so the pointer is assigned inside the
        // wait and is valid once that passes.
        PatientInfiniteList *list = nullptr;
        QTRY_VERIFY((list = page->infiniteList()) != nullptr);
        QTRY_COMPARE(list->tiles().size(), 100);
        QCOMPARE(pagePaths().first(), QByteArray("/api/v1/patients/1/100"));
        QVERIFY(!list->endMessage()->isVisible());
        QScrollBar *bar = list->scrollArea()->verticalScrollBar();
        scrollToEnd(bar, 0);
        // Taken before the next tiles arrive. The second scroll then waits for a range larger than
        // this one, or it would go to the old end.
        const int firstPageEnd = bar->maximum();
        QTRY_COMPARE(list->tiles().size(), 200);
        scrollToEnd(bar, firstPageEnd);
        // As a user would: keep at the end until the last page is in, since
        // a scroll that lands while a page is still arriving asks for nothing.
        QTRY_VERIFY((bar->setValue(bar->maximum()), list->tiles().size() == 260));
        QTRY_VERIFY(list->endMessage()->isVisible());
        QCOMPARE(list->endMessage()->findChild<QLabel *>(QStringLiteral("listEndText"))->text(),
                 QStringLiteral("Tous les patients ont été chargés"));
        QCOMPARE(pagePaths(), (QList<QByteArray>{"/api/v1/patients/1/100", "/api/v1/patients/2/100",
                                                 "/api/v1/patients/3/100"}));
    }

    // 99 patients make a short page, which shows the end after one request. Exactly 100 fill the
    // page, so a second request, answered empty, is needed to learn that nothing follows.
    void narrowListEnds_data()
    {
        QTest::addColumn<int>("patients");
        QTest::addColumn<int>("requests");
        QTest::newRow("99") << 99 << 1;
        QTest::newRow("exactly 100") << 100 << 2;
    }
    void narrowListEnds()
    {
        QFETCH(int, patients);
        QFETCH(int, requests);
        store().keepFirst(patients);
        PatientsPage *page = open({599, 800});
        PatientInfiniteList *list = nullptr;
        QTRY_VERIFY((list = page->infiniteList()) != nullptr);
        QTRY_COMPARE(list->tiles().size(), patients);
        scrollToEnd(list->scrollArea()->verticalScrollBar(), 0);
        QTRY_VERIFY(list->endMessage()->isVisible());
        QCOMPARE(pagePaths().size(), requests);
        // That second page is empty, yet the list is not: the empty state must stay hidden when
        // tiles are shown.
        QVERIFY(!list->emptyState()->isVisible());
    }

    void narrowListFailureIsNotTheEnd()
    {
        store().keepFirst(30);
        // Fails the first page once. A list without tiles could be mistaken for an empty or
        // finished one, so both of those views must stay hidden while the error shows.
        server().fail("GET", QStringLiteral("/api/v1/patients/:page/:size"), Failure{.status = 500, .times = 1});
        PatientsPage *page = open({599, 800});
        PatientInfiniteList *list = nullptr;
        QTRY_VERIFY((list = page->infiniteList()) != nullptr);
        QTRY_VERIFY(list->errorView()->isVisible());
        QVERIFY(!list->endMessage()->isVisible());
        QVERIFY(!list->emptyState()->isVisible());
        QTest::mouseClick(list->errorView()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(list->tiles().size(), 30);
        QTRY_VERIFY(list->endMessage()->isVisible());
        QVERIFY(!list->errorView()->isVisible());
    }

    void pullingDownRestartsTheList()
    {
        store().keepFirst(30);
        PatientsPage *page = open({599, 800});
        PatientInfiniteList *list = nullptr;
        QTRY_VERIFY((list = page->infiniteList()) != nullptr);
        QTRY_COMPARE(list->tiles().size(), 30);
        // Archives a patient in the store behind the list's back. Only a fresh load can bring the
        // tiles from 30 down to 29, which tells a real restart from a redraw.
        store().patients[0].isArchived = true;
        server().clearRequests();
        QWidget *viewport = list->scrollArea()->viewport();
        // The list is at its top, so three upward wheel steps cannot scroll and count as pulling
        // down. Together they start one reload, as the single recorded request shows.
        for (int i = 0; i < 3; ++i) {
            QWheelEvent wheel(QPointF(100, 100), viewport->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
        QTRY_COMPARE(list->tiles().size(), 29);
        QCOMPARE(pagePaths(), QList<QByteArray>{"/api/v1/patients/1/100"});
        QTRY_VERIFY(list->endMessage()->isVisible());
    }

    void narrowEmptyPractice()
    {
        store().keepFirst(0);
        PatientsPage *page = open({599, 800});
        PatientInfiniteList *list = nullptr;
        QTRY_VERIFY((list = page->infiniteList()) != nullptr);
        QTRY_VERIFY(list->emptyState()->isVisible());
        QVERIFY(!list->endMessage()->isVisible());
    }

    void tilesShowThePatient()
    {
        store().keepFirst(3);
        // Covers the three genders, because the avatar colour depends on them: male has its own,
        // while female and "other" share one.
        store().patients[0].gender = QStringLiteral("female");
        store().patients[1].gender = QStringLiteral("other");
        store().patients[2].gender = QStringLiteral("male");
        store().patients[2].firstName = QStringLiteral("Youssef");
        store().patients[2].lastName = QStringLiteral("TAZI");
        store().patients[2].birthday = QDate(1984, 7, 9);
        PatientsPage *page = open({599, 800});
        PatientInfiniteList *list = nullptr;
        QTRY_VERIFY((list = page->infiniteList()) != nullptr);
        QTRY_COMPARE(list->tiles().size(), 3);
        // The highest id comes first, so tile 0 is the patient stored at index 2, whose id is 3.
        PatientListTile *youssef = list->tiles().at(0);
        QCOMPARE(youssef->initials(), QStringLiteral("YT"));
        QCOMPARE(youssef->title(), QStringLiteral("Youssef TAZI"));
        QCOMPARE(youssef->subtitle(), QStringLiteral("Né le 09/07/1984"));
        QCOMPARE(youssef->avatarColor(), QColor(0x82, 0xB1, 0xFF));
        QCOMPARE(list->tiles().at(1)->avatarColor(), QColor(0xF8, 0xBB, 0xD0));
        QCOMPARE(list->tiles().at(2)->avatarColor(), QColor(0xF8, 0xBB, 0xD0));
        QTest::mouseClick(youssef, Qt::LeftButton);
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/patient/3/details"));
    }

    void plusButtonOpensCreation()
    {
        store().keepFirst(3);
        PatientsPage *page = openWide();
        // The button is looked up inside the wide frame, so one of the same name elsewhere on the
        // page cannot be clicked by mistake.
        auto *plus = page->wideFrame()->findChild<QAbstractButton *>(QStringLiteral("createPatientButton"));
        QVERIFY(plus);
        QTest::mouseClick(plus, Qt::LeftButton);
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/patients/creer"));
    }
};

// This test shows widgets, so it needs the main function that creates a QApplication; the guiless
// one provides only a QCoreApplication.
QTEST_MAIN(TestPatientsPage)
#include "tst_patients_page.moc"
