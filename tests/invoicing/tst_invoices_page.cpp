// The invoices page: table, filter and card list, for real against the stand-in.
#include "frame/ui/display/EmptyState.h"
#include "frame/ui/display/InfiniteList.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/PaginationBar.h"
#include "invoicing/lists/InvoiceCardList.h"
#include "invoicing/lists/InvoiceFilter.h"
#include "invoicing/lists/InvoiceTableView.h"
#include "invoicing/lists/InvoicesPage.h"
#include "invoicing/lists/PaymentStatusChip.h"
#include "tests/invoicing/InvoiceTestSupport.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace standin;
using namespace invoicetest;

// Drives the invoices page through a real window and the router, then compares what the widgets
// show with the requests the test server recorded. init() builds a fresh server and signs in,
// openPage() or openTable() mounts the page by its route, and the tests wait with QTRY_ macros
// because replies arrive through the event loop. The fixture and the window are shared members, so
// cleanup() empties them after every test. A test that changes the stored invoices or arms a
// failure must do so before the page opens, since opening starts the first load.
class TestInvoicesPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;

    StandinServer &server() { return fixture->server(); }
    InvoiceStore &invoices() { return server().practice().part<InvoiceStore>(); }
    // The table and the card list load through this same path, so last() is the newest load
    // whichever layout is open. The list is returned by value: call this again after a wait to see
    // newer requests.
    QList<RecordedRequest> pageRequests() { return server().requestsTo(QStringLiteral("/api/v1/invoices/get-invoices")); }

    // The result is null when the page does not appear in time. QTRY_VERIFY leaves the enclosing
    // function with a bare return, which a function returning a pointer cannot hold, so it sits in
    // a lambda called on the spot; the failure is recorded there and the caller still has to test
    // the pointer.
    InvoicesPage *openPage(QSize size, const QVariant &extra = {})
    {
        app = std::make_unique<testing::AppWindow>(size);
        appRouter().go(QStringLiteral("/invoices"), extra);
        InvoicesPage *page = nullptr;
        [&] { QTRY_VERIFY((page = app->root->findChild<InvoicesPage *>())); }();
        return page;
    }
    // Returns once the first load has ended, whether it succeeded or not, because isLoading() is
    // all it waits for; the test of a failed load relies on that. The 1280 px width is well above
    // the 600 px where the table layout begins.
    InvoicesTable *openTable(const QVariant &extra = {})
    {
        InvoicesPage *page = openPage({1280, 800}, extra);
        if (!page)
            return nullptr;
        [&] { QTRY_VERIFY(page->table() && !page->table()->isLoading()); }();
        return page->table();
    }
    // Scrolls to the end of the cards until the list says it is complete.
    static bool scrolledToTheEnd(InvoiceCardList *cards)
    {
        // One call makes one step: it jumps to the present end and reports whether the list is
        // complete. Callers repeat it inside QTRY_VERIFY, so the maximum is read again after newly
        // loaded cards have lengthened the list.
        QScrollBar *bar = cards->list()->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        return cards->list()->isComplete();
    }
    // Trims the store from its end and leaves it alone when it already holds no more than count.
    // Call it before opening the page, or the first request is answered with the untrimmed list.
    void keepInvoices(int count)
    {
        while (invoices().invoices.size() > count)
            invoices().invoices.removeLast();
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("secretariat"));
        appRouter().reset();
    }
    // Takes things down from the outside in: the dialogs, the window, the route and last the
    // server, so that the widgets go while the server they talk to still exists.
    void cleanup()
    {
        for (InvoiceDialog *dialog : openDialogs())
            delete dialog;
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void theWindowWidthChoosesTheLayout_data()
    {
        // 599 and 600 are the two sides of the boundary: one pixel decides between cards and
        // table.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        QTest::newRow("599") << 599 << false;
        QTest::newRow("600") << 600 << true;
    }
    void theWindowWidthChoosesTheLayout()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        InvoicesPage *page = openPage({width, 800});
        QVERIFY(page);
        // && binds tighter than the conditional operator, so each branch is a whole chain. The
        // pointer comes first in it because the layout may not be built yet at the first poll.
        QTRY_VERIFY(table ? page->table() && page->table()->isVisible() : page->cardList() && page->cardList()->isVisible());
        if (table) {
            // The layout that was not chosen must not exist at all; a hidden one would fail here
            // too.
            QVERIFY(!page->cardList());
        } else {
            QVERIFY(!page->table());
            QTRY_VERIFY(!page->cardList()->cards().isEmpty());
        }
    }

    void theTableFitsA900PixelWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("900") << 900;
        QTest::newRow("1024") << 1024;
    }
    void theTableFitsA900PixelWindow()
    {
        QFETCH(int, width);
        InvoicesPage *page = openPage({width, 800});
        QVERIFY(page);
        QTRY_VERIFY(page->table() && !page->table()->isLoading() && page->table()->isVisible());
        InvoiceTableView *table = page->table()->table();
        QTRY_VERIFY(table->rowCount() > 0);
        // Every column, the actions included, inside the page: no sideways scrolling.
        QWidget *w = table;
        // Brings the table's rectangle into the page's coordinates, so that it can be compared
        // with page->rect() however many containers lie between them.
        const QRect shown(table->mapTo(page, QPoint(0, 0)), table->size());
        QVERIFY2(page->rect().contains(shown), qPrintable(QStringLiteral("%1 px wide from %2 in a %3 px page")
                                                               .arg(shown.width()).arg(shown.x()).arg(page->width())));
        // Climbs from the table's parent up to the page. A scroll bar maximum of 0 means that the
        // scroll area has nothing to scroll sideways, so a table that fits merely because an
        // ancestor scrolls is caught.
        for (QWidget *up = w->parentWidget(); up && up != page; up = up->parentWidget())
            if (auto *scroll = qobject_cast<QAbstractScrollArea *>(up))
                QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        const int last = table->columnCount() - 1;
        // The right edge of the last column is its position in the viewport plus its width. One
        // pixel over is tolerated.
        QVERIFY(table->columnViewportPosition(last) + table->columnWidth(last) <= table->viewport()->width() + 1);
    }

    void theRouteHandsThePageNumber_data()
    {
        // A positive number passes through, 3 being asked as 3. A missing value, zero, a negative
        // number and a text all fall back to page 1.
        QTest::addColumn<QVariant>("extra");
        QTest::addColumn<int>("asked");
        QTest::newRow("none") << QVariant() << 1;
        QTest::newRow("3") << QVariant(3) << 3;
        QTest::newRow("0") << QVariant(0) << 1;
        QTest::newRow("-2") << QVariant(-2) << 1;
        QTest::newRow("text") << QVariant(QStringLiteral("trois")) << 1;
    }
    void theRouteHandsThePageNumber()
    {
        QFETCH(QVariant, extra);
        QFETCH(int, asked);
        InvoicesTable *table = openTable(extra);
        QVERIFY(table);
        const Json body = pageRequests().last().json();
        QCOMPARE(body["pageNumber"].get<int>(), asked);
        QCOMPARE(body["pageSize"].get<int>(), 10);
        QCOMPARE(table->paginationBar()->text().isEmpty(), false);
    }

    void rowsShowTheirInvoice()
    {
        InvoicesTable *table = openTable();
        QVERIFY(table);
        QCOMPARE(table->table()->rowCount(), 10);
        // The expected texts come from the item the table itself holds for row 0, so the test does
        // not depend on which invoice the seeded data puts first.
        const InvoiceListItem first = table->table()->items().first();
        QCOMPARE(table->table()->item(0, 0)->text(), QString::number(first.id));
        QCOMPARE(table->table()->item(0, 2)->text(), first.patientFullName);
        QVERIFY(table->table()->item(0, 3)->text().endsWith(QStringLiteral(" DH")));
        QCOMPARE(table->table()->horizontalHeaderItem(0)->text(), QStringLiteral("N° Facture"));
        // Paging: the next page is asked with the same size.
        table->paginationBar()->nextButton()->click();
        QTRY_VERIFY(!table->isLoading());
        QCOMPARE(pageRequests().last().json()["pageNumber"].get<int>(), 2);
    }

    // Each page replaces the bar in place, and the layout's slot of the former
    // bar goes with it (the sanitizer build's leak check sees one left behind).
    void pagingReplacesTheBarInPlace()
    {
        InvoicesTable *table = openTable();
        QVERIFY(table);
        // The bar sits in its parent's layout. The item count taken here is the baseline: a slot
        // left behind by a replaced bar would raise it by one with each turn.
        QLayout *layout = table->paginationBar()->parentWidget()->layout();
        const int items = layout->count();
        // The turns go forward, back and forward again, so the pages asked are 2, 1 and 2, and
        // both buttons get to replace the bar they belong to.
        for (int turn = 0; turn < 3; ++turn) {
            const bool forward = turn % 2 == 0;
            // The click destroys the bar that owns the button. A QPointer turns null at that
            // moment, which makes it the signal that the replacement took place; a plain pointer
            // would dangle.
            QPointer<PaginationBar> former = table->paginationBar();
            (forward ? former->nextButton() : former->previousButton())->click();
            QTRY_VERIFY(!former);
            QVERIFY(!table->isLoading());
            QCOMPARE(table->findChildren<PaginationBar *>().size(), 1);
            QCOMPARE(layout->count(), items);
            QCOMPARE(layout->indexOf(table->paginationBar()), 1);
            QCOMPARE(pageRequests().last().json()["pageNumber"].get<int>(), forward ? 2 : 1);
        }
    }

    void anOverpaidRowReadsPendingOnBlueGrey()
    {
        // lookOf() is static, so no page has to be opened. An overpaid invoice reads "En attente"
        // and not "Payée", although nothing is left to pay on it.
        const PaymentStatusChip::Look look = PaymentStatusChip::lookOf(PaymentStatus::Overpaid);
        QCOMPARE(look.text, QStringLiteral("En attente"));
        QCOMPARE(look.background, QColor(0xCF, 0xD8, 0xDC));
        QCOMPARE(PaymentStatusChip::lookOf(PaymentStatus::NotPaid).text, QStringLiteral("Impayée"));
        QCOMPARE(PaymentStatusChip::lookOf(PaymentStatus::Paid).text, QStringLiteral("Payée"));
    }

    // Each status reads whole in its chip, the longest ("Partiellement
    // payée") too, in a table as narrow as a 900 px window leaves it.
    void everyStatusReadsWholeInItsChip_data()
    {
        QTest::addColumn<bool>("withPatient");
        QTest::newRow("invoices page") << true;
        QTest::newRow("patient's billing") << false;
    }
    void everyStatusReadsWholeInItsChip()
    {
        QFETCH(bool, withPatient);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *table = new InvoiceTableView(withPatient);
        column->addWidget(table);
        QList<InvoiceListItem> items;
        // Casts every index from 0 to count - 1 to a status, which needs the enum's values to be
        // contiguous from 0. A status added to the enum is then covered without a change here.
        for (int status = 0; status < enums::count<PaymentStatus>(); ++status) {
            InvoiceListItem item;
            item.id = int(items.size()) + 1;
            item.patientFullName = QStringLiteral("EL MANSOURI Hugo");
            item.amount = 150;
            item.remainingAmount = 50;
            item.dueDate = QStringLiteral("17/06/2026");
            item.paymentStatus = PaymentStatus(status);
            items << item;
        }
        table->setRows(items, {});
        // Gives the table exactly its minimum width: the window adds the layout's margin on both
        // sides, taking the right one to equal the left. Any wider and a chip that is cut at the
        // minimum would go unnoticed.
        window.resize(table->minimumWidth() + 2 * column->contentsMargins().left(), 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<PaymentStatusChip *> chips = table->findChildren<PaymentStatusChip *>();
        QCOMPARE(chips.size(), items.size());
        for (PaymentStatusChip *chip : chips) {
            QVERIFY2(chip->width() >= chip->sizeHint().width(),
                     qPrintable(QStringLiteral("« %1 » in %2 px, needs %3")
                                    .arg(chip->text()).arg(chip->width()).arg(chip->sizeHint().width())));
            // geometry() is in the parent's coordinates, so the parent's rect() is the right
            // frame. This catches a chip that is wide enough in itself but is clipped by its cell.
            QVERIFY(chip->parentWidget()->rect().contains(chip->geometry()));
        }
    }

    void aFailedLoadShowsTheErrorAndRetries()
    {
        Failure once{500};
        // The failure is used up by the first load, so the retry further down gets the real answer
        // from the same path.
        once.times = 1;
        server().fail("POST", QStringLiteral("/api/v1/invoices/get-invoices"), once);
        InvoicesTable *table = openTable();
        QVERIFY(table);
        QVERIFY(table->errorView()->isVisible());
        QVERIFY(!table->emptyState()->isVisible());
        QVERIFY(!table->errorView()->message().isEmpty());
        QTest::mouseClick(table->errorView()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(!table->isLoading());
        QVERIFY(table->table()->isVisible());
        QCOMPARE(table->table()->rowCount(), 10);
    }

    void noInvoiceAtAllIsTheEmptyList()
    {
        keepInvoices(0);
        InvoicesTable *table = openTable();
        QVERIFY(table);
        QVERIFY(table->emptyState()->isVisible());
        QVERIFY(!table->errorView()->isVisible());
    }

    void theFilterPanelSitsUnderItsButton_data()
    {
        // With room, the panel's left edge is the button's own, 300. At 800 in a 1200 px overlay
        // it moves back to 584, which leaves 616 px to its right. An overlay of 500 px does not
        // have that much, and the edge is held at 8 instead of going negative.
        QTest::addColumn<int>("buttonLeft");
        QTest::addColumn<int>("overlay");
        QTest::addColumn<int>("left");
        QTest::newRow("room enough") << 300 << 1200 << 300;
        QTest::newRow("against the right edge") << 800 << 1200 << 584;
        QTest::newRow("narrow overlay") << 100 << 500 << 8;
    }
    void theFilterPanelSitsUnderItsButton()
    {
        QFETCH(int, buttonLeft);
        QFETCH(int, overlay);
        QFETCH(int, left);
        QCOMPARE(InvoiceFilterPanel::leftEdge(buttonLeft, overlay), left);
    }

    void applyingPaidSendsItsIndexAndShowsTheDot()
    {
        InvoicesTable *table = openTable();
        QVERIFY(table);
        InvoiceFilterButton *button = table->filterButton();
        QVERIFY(!button->showsBadge());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(button->panel() && button->panel()->isVisible());
        // The panel is placed in window coordinates, so the button's bottom edge is mapped to the
        // top-level window before the two are compared.
        QCOMPARE(button->panel()->y(), button->mapTo(app->window.window(), QPoint(0, button->height())).y());
        QTest::mouseClick(button->panel()->chip(QStringLiteral("Payée")), Qt::LeftButton);
        QVERIFY(!button->panel()->chip(QStringLiteral("Tous"))->isChecked());
        QTest::mouseClick(button->panel()->applyButton(), Qt::LeftButton);
        // panel() is null again once the panel has closed, so the pointer must be fetched anew
        // after each opening.
        QTRY_VERIFY(!button->panel());
        QTRY_VERIFY(!table->isLoading());
        const Json body = pageRequests().last().json();
        // Looks at the raw text, so the order of the keys and the explicit nulls are checked as
        // well as the values. Paid travels as its index, 1, inside a list.
        QVERIFY(pageRequests().last().body.contains(R"("filterInvoice":{"startDate":null,"endDate":null,"paymentStatus":[1]})"));
        QCOMPARE(body["pageNumber"].get<int>(), 1);
        QVERIFY(button->showsBadge());
        for (const InvoiceListItem &item : table->table()->items())
            QCOMPARE(item.paymentStatus, PaymentStatus::Paid);

        // "Tous" empties the statuses; once applied the dot goes.
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(button->panel());
        QTest::mouseClick(button->panel()->chip(QStringLiteral("Tous")), Qt::LeftButton);
        QVERIFY(!button->panel()->chip(QStringLiteral("Payée"))->isChecked());
        // Counted just before the click, so that before + 1 below stands for exactly one new load
        // caused by applying.
        const int before = int(pageRequests().size());
        QTest::mouseClick(button->panel()->applyButton(), Qt::LeftButton);
        QTRY_VERIFY(!button->panel());
        QVERIFY(!button->showsBadge());
        QTRY_COMPARE(int(pageRequests().size()), before + 1);
        // size() yields a size_t, and QCOMPARE wants both sides of the same type, hence the cast
        // of 0.
        QCOMPARE(pageRequests().last().json()["filterInvoice"]["paymentStatus"].size(), size_t(0));
    }

    void typedDates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<QString>("sent");
        // The expected text keeps its quotation marks because it is compared with the dumped JSON
        // value. Day and month change places: 07/03/2025 is sent as 2025-03-07, without a time.
        QTest::newRow("07/03/2025") << "07/03/2025" << true << "\"2025-03-07\"";
        QTest::newRow("a day that does not exist") << "31/02/2025" << false << "";
        QTest::newRow("letters") << "hier" << false << "";
    }
    void typedDates()
    {
        QFETCH(QString, typed);
        QFETCH(bool, applies);
        QFETCH(QString, sent);
        InvoicesTable *table = openTable();
        QVERIFY(table);
        const int before = int(pageRequests().size());
        QTest::mouseClick(table->filterButton(), Qt::LeftButton);
        QTRY_VERIFY(table->filterButton()->panel());
        InvoiceFilterPanel *panel = table->filterButton()->panel();
        typeInto(panel->startField(), typed);
        QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
        if (!applies) {
            // That no request is sent cannot be polled for, so the test gives a wrongly sent one
            // 100 ms to show up before counting.
            QTest::qWait(100);
            QVERIFY(table->filterButton()->panel());
            QVERIFY(!panel->startField()->validationMessage().isEmpty());
            QCOMPARE(pageRequests().size(), before);
            QVERIFY(!table->filterButton()->showsBadge());
            return;
        }
        QTRY_VERIFY(!table->filterButton()->panel());
        QTRY_COMPARE(pageRequests().size(), before + 1);
        const Json filter = pageRequests().last().json()["filterInvoice"];
        QCOMPARE(QString::fromStdString(filter["startDate"].dump()), sent);
        QVERIFY(filter["endDate"].is_null());
    }

    void closingThePanelDiscardsItsChanges()
    {
        InvoicesTable *table = openTable();
        QVERIFY(table);
        const int before = int(pageRequests().size());
        QTest::mouseClick(table->filterButton(), Qt::LeftButton);
        QTRY_VERIFY(table->filterButton()->panel());
        QTest::mouseClick(table->filterButton()->panel()->chip(QStringLiteral("Impayée")), Qt::LeftButton);
        typeInto(table->filterButton()->panel()->startField(), QStringLiteral("01/01/2025"));
        table->filterButton()->panel()->closeButton()->click();
        QTRY_VERIFY(!table->filterButton()->panel());
        QVERIFY(!table->filterButton()->showsBadge());
        // Checked apart from the badge: the filter in force has to be unset too, not just its mark
        // on the button.
        QVERIFY(!table->filter().isSet());
        // The next load sends no filter of the closed panel.
        table->paginationBar()->nextButton()->click();
        // Paging is used here to provoke a load, since closing the panel must not cause one: the
        // count grows by one from a value taken before the panel opened.
        QTRY_COMPARE(pageRequests().size(), before + 1);
        QCOMPARE(pageRequests().last().json()["filterInvoice"]["paymentStatus"].size(), size_t(0));
        // And the panel opens again on the filter in force.
        QTest::mouseClick(table->filterButton(), Qt::LeftButton);
        QTRY_VERIFY(table->filterButton()->panel());
        QVERIFY(!table->filterButton()->panel()->chip(QStringLiteral("Impayée"))->isChecked());
        // Qt compares a null QString equal to an empty one, so this accepts any empty field.
        QCOMPARE(table->filterButton()->panel()->startField()->text(), QString());
    }

    void theConfirmedCancelAppliesAnEmptyFilter()
    {
        InvoicesTable *table = openTable();
        QVERIFY(table);
        QTest::mouseClick(table->filterButton(), Qt::LeftButton);
        QTRY_VERIFY(table->filterButton()->panel());
        QTest::mouseClick(table->filterButton()->panel()->chip(QStringLiteral("Impayée")), Qt::LeftButton);
        QTest::mouseClick(table->filterButton()->panel()->applyButton(), Qt::LeftButton);
        QTRY_VERIFY(table->filterButton()->showsBadge());
        QTRY_VERIFY(!table->isLoading());
        // Moves to page 2 first. Without this step the page number 1 checked at the end would
        // prove nothing about the cancel going back to the first page.
        table->paginationBar()->nextButton()->click();
        QTRY_VERIFY(!table->isLoading());
        QTest::mouseClick(table->filterButton(), Qt::LeftButton);
        QTRY_VERIFY(table->filterButton()->panel());
        // The answer has to be prepared before the click that raises the question.
        answerNextQuestion(true);
        QTest::mouseClick(table->filterButton()->panel()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!table->filterButton()->panel());
        QTRY_VERIFY(!table->isLoading());
        QVERIFY(!table->filterButton()->showsBadge());
        const Json body = pageRequests().last().json();
        QCOMPARE(body["pageNumber"].get<int>(), 1);
        QCOMPARE(body["filterInvoice"]["paymentStatus"].size(), size_t(0));
    }

    void cardsComeAHundredAtATime_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("requests");
        // A page holds 100 cards. With 100 invoices the first page comes back full, so the list
        // cannot know that it is the last and asks again, 2 requests in all. With 99 the page is
        // short, which ends the list after 1.
        QTest::newRow("100 ask for the next page") << 100 << 2;
        QTest::newRow("99 complete the list") << 99 << 1;
    }
    void cardsComeAHundredAtATime()
    {
        QFETCH(int, count);
        QFETCH(int, requests);
        keepInvoices(count);
        InvoicesPage *page = openPage({480, 800});
        QVERIFY(page);
        QTRY_VERIFY(page->cardList() && !page->cardList()->cards().isEmpty());
        QTRY_VERIFY(scrolledToTheEnd(page->cardList()));
        QCOMPARE(page->cardList()->cards().size(), count);
        QCOMPARE(int(pageRequests().size()), requests);
        for (const RecordedRequest &r : pageRequests()) {
            QCOMPARE(r.json()["pageSize"].get<int>(), 100);
            QVERIFY(r.body.contains(R"("filterInvoice":{"startDate":null,"endDate":null,"paymentStatus":[]})"));
        }
        QVERIFY(page->cardList()->list()->endMessage()->isVisible());
    }

    void noInvoiceGivesTheEmptyCardList()
    {
        keepInvoices(0);
        InvoicesPage *page = openPage({480, 800});
        QTRY_VERIFY(page->cardList() && page->cardList()->list()->isComplete());
        QVERIFY(page->cardList()->list()->emptyState()->isVisible());
        // An empty list is complete as well, yet it must show the empty state and not the message
        // that ends a filled list.
        QVERIFY(!page->cardList()->list()->endMessage()->isVisible());
    }

    void aFailedCardPageEndsInTheErrorNotTheFooter()
    {
        Failure once{500};
        once.times = 1;
        server().fail("POST", QStringLiteral("/api/v1/invoices/get-invoices"), once);
        InvoicesPage *page = openPage({480, 800});
        // A failed run has its own state. The error view excludes both the end message and the
        // empty state, which would tell the user that there is nothing more to load.
        QTRY_VERIFY(page->cardList() && page->cardList()->list()->hasFailed());
        QVERIFY(page->cardList()->list()->errorView()->isVisible());
        QVERIFY(!page->cardList()->list()->endMessage()->isVisible());
        QVERIFY(!page->cardList()->list()->emptyState()->isVisible());
        QTest::mouseClick(page->cardList()->list()->errorView()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->cardList()->cards().isEmpty());
    }

    void aRefreshDropsTheFormerRun()
    {
        Failure slow;
        slow.held = true;
        // Just the first request is held. The one that restart() sends goes through at once, so
        // the newer run finishes before the older one is answered.
        slow.times = 1;
        server().fail("POST", QStringLiteral("/api/v1/invoices/get-invoices"), slow);
        testing::FinishedReplies answered(QStringLiteral("/api/v1/invoices/get-invoices"));
        InvoicesPage *page = openPage({480, 800});
        QTRY_VERIFY(page->cardList() && page->cardList()->list()->isFetching());
        // The server must have the first request in hand before the restart; otherwise the
        // restarted run's request could be the one held.
        QTRY_COMPARE(server().heldCount(), 1);
        page->cardList()->list()->restart();
        QTRY_VERIFY(scrolledToTheEnd(page->cardList()));
        // The held reply of the former run arrives now and is dropped.
        const int before = answered.count();
        // The count was taken after the new run ended, so its replies are already in it, and
        // before + 1 can only be the released reply.
        server().releaseHeld();
        QTRY_COMPARE(answered.count(), before + 1);
        // Lets whatever the late reply has queued run before the cards are counted. Had the reply
        // been accepted, its cards would come on top of the total.
        QCoreApplication::processEvents();
        const int total = int(invoices().invoices.size());
        QCOMPARE(page->cardList()->cards().size(), total);
        QCOMPARE(pageRequests().first().json()["pageNumber"].get<int>(), 1);
        // The first two requests both ask for page 1: a restart begins again instead of carrying
        // on at page 2.
        QCOMPARE(pageRequests()[1].json()["pageNumber"].get<int>(), 1);
    }
};

// Supplies a main() with a QApplication. The .moc include after it is needed because a class with
// Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestInvoicesPage)
#include "tst_invoices_page.moc"
