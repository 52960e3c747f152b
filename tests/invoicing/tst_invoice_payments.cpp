// Payments of existing invoices, from the invoice tables, for real against the stand-in.
#include "frame/ui/controls/LoadingButton.h"
#include "invoicing/lists/InvoiceTableView.h"
#include "invoicing/lists/InvoicesPage.h"
#include "invoicing/lists/PatientInvoicesTab.h"
#include "frame/net/ApiSettings.h"
#include "invoicing/payments/AddPaymentDialog.h"
#include "invoicing/editor/InvoiceEditorParts.h"
#include "standin/Failures.h"
#include "tests/invoicing/InvoiceTestSupport.h"
#include "tests/support/ReopenedRows.h"
#include "tests/support/LayoutCheck.h"

#include <QLabel>
#include <QToolButton>

using namespace standin;
using namespace invoicetest;

class TestInvoicePayments : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;

    StandinServer &server() { return fixture->server(); }
    InvoiceStore &invoices() { return server().practice().part<InvoiceStore>(); }
    PatientRecordState &state() { return RootStates::get<PatientRecordState>(); }
    QList<RecordedRequest> payments() { return server().requestsTo(QStringLiteral("/api/v1/invoices/add-payment")); }

    // A patient whose first invoice on the billing tab is unpaid, with its remaining amount.
    StoredInvoice *owedInvoice(qint64 remaining)
    {
        // Taken by reference so that the edits reach the store. The pointer returned leads into
        // that same list, which is why tests copy the id when they look the invoice up again
        // later.
        for (StoredInvoice &invoice : invoices().invoices)
            if (invoice.status() == 6 && invoice.patientId != invoices().busiestPatientId()) {
                // The seeded provisions give way to a single one, so what is owed is a known sum:
                // 15000 is shown as 150,00 DH.
                invoice.provisions = {StoredProvision{QStringLiteral("Consultation"), QStringLiteral("Consultation"),
                                                      remaining, 1}};
                invoice.issueDate = QDateTime::currentDateTime().addSecs(-60); // first on its patient's list
                return &invoice;
            }
        // qFatal ends the program, so callers never receive a null pointer and no return is needed
        // after it.
        qFatal("no unpaid invoice seeded");
    }

    PatientInvoicesTab *openBilling(int patientId)
    {
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        appRouter().go(QStringLiteral("/patient/%1/details").arg(patientId));
        // The record has to be loaded before a section and a panel are chosen on its state. The
        // lambda is there because QTRY_VERIFY returns without a value.
        [&] { QTRY_VERIFY(!state().isLoading()); }();
        auto *page = app->root->findChild<PatientRecordPage *>();
        state().selectSection(MenuSectionEnum::facturation);
        state().setCurrentPanel(RecordPanel::make(recordPanels::billing));
        PatientInvoicesTab *tab = nullptr;
        [&] {
            // The cast gives null while another panel is shown, so the wait ends only once the
            // billing tab is the current view. The next wait covers the loading of its rows.
            QTRY_VERIFY((tab = qobject_cast<PatientInvoicesTab *>(page->panelHost()->currentView())));
            QTRY_VERIFY(!tab->table()->isLoading());
        }();
        return tab;
    }

    // Relies on owedInvoice having dated its invoice to come first. Returns null when row 0 has no
    // payment button or when the dialog holds something else, so callers check the result before
    // using it.
    AddPaymentDialog *payFirstRow(PatientInvoicesTab *tab)
    {
        auto *button = tab->table()->table()->actionsOf(0)->findChild<PayInvoiceButton *>();
        if (!button)
            return nullptr;
        button->click();
        [&] { QTRY_VERIFY(openDialog()); }();
        return openDialog() ? qobject_cast<AddPaymentDialog *>(openDialog()->content()) : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("secretariat"));
        appRouter().reset();
    }
    void cleanup()
    {
        // Dialogs are deleted while the window and the fixture still exist. One left over from a
        // failed test would otherwise be found by openDialog() in the next.
        for (InvoiceDialog *dialog : openDialogs())
            delete dialog;
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void theButtonIsOfferedOnEveryStatusButPaid_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("offered");
        QTest::newRow("Paid") << int(PaymentStatus::Paid) << false;
        // The statuses are listed by hand, so a new one is tested only once it is added here. They
        // travel as int to fit the column's type.
        for (PaymentStatus s : {PaymentStatus::PartiallyPaid, PaymentStatus::NotPaid, PaymentStatus::Pending,
                                PaymentStatus::Overpaid, PaymentStatus::Refunded, PaymentStatus::Cancelled})
            QTest::newRow(qPrintable(enums::name(s))) << int(s) << true;
    }
    void theButtonIsOfferedOnEveryStatusButPaid()
    {
        QFETCH(int, status);
        QFETCH(bool, offered);
        // No server or window is needed: the row is built by hand, and only its status changes
        // from one data row to the next.
        InvoiceListItem item;
        item.id = 3;
        item.paymentStatus = PaymentStatus(status);
        InvoiceTableView table(true);
        table.setRows({item}, {});
        // Compares the presence of the button with the expected answer, so one line covers both
        // the offered and the withheld case.
        QCOMPARE(table.actionsOf(0)->findChild<PayInvoiceButton *>() != nullptr, offered);
        // Printing and the care sheet do not depend on the payment, so their buttons must be there
        // for a paid invoice too.
        QVERIFY(table.actionsOf(0)->findChild<QToolButton *>(QStringLiteral("printInvoiceButton")));
        QVERIFY(table.actionsOf(0)->findChild<QToolButton *>(QStringLiteral("careSheetMenuButton")));
    }

    void aPaymentAtOnceSendsTheRemainingAmount()
    {
        StoredInvoice *owed = owedInvoice(15000);
        const int invoiceId = owed->id;
        PatientInvoicesTab *tab = openBilling(owed->patientId);
        AddPaymentDialog *dialog = payFirstRow(tab);
        QVERIFY(dialog);
        // The title has a no-break space before the colon; an ordinary space there would make the
        // comparison fail.
        QCOMPARE(openDialog()->title(), QStringLiteral("Ajouter un paiement (Montant restant à payer\u00a0: 150,00 DH)"));
        QCOMPARE(shown(dialog->amountField()), QStringLiteral("150,00"));
        QCOMPARE(choice(dialog->methodDropdown()), QStringLiteral("Espèces"));
        // Opening the tab has already asked for the list, so the count is taken just before Save
        // and later checks look at the difference.
        const int loadsBefore = int(server().requestsTo(QStringLiteral("/api/v1/invoices/patient/")).size());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!openDialog());
        QCOMPARE(payments().size(), 1);
        const Json body = payments().first().json();
        // Nothing was typed: the amount proposed by the dialog, 150,00, goes out as 15000.
        QCOMPARE(body["amount"].get<int>(), 15000);
        // Cash, the method chosen when the dialog opens, is index 0.
        QCOMPARE(body["paymentMethod"].get<int>(), 0);
        QCOMPARE(body["invoiceId"].get<int>(), invoiceId);
        // The debt follows the reply; the list is asked again, once.
        QTRY_COMPARE(state().patient.hasDebt, invoices().patientHasDebt(owed->patientId));
        QTRY_COMPARE(server().requestsTo(QStringLiteral("/api/v1/invoices/patient/")).size(), loadsBefore + 1);
        QTRY_VERIFY(!tab->table()->isLoading());
        // Read only after the reload has ended, since the status comes from the rows the server
        // sends back.
        QCOMPARE(tab->table()->table()->items().first().paymentStatus, PaymentStatus::Paid);
    }

    void amountsTheDialogRefuses_data()
    {
        // Some amounts are refused while being typed, others only on Save. An empty atOnce means
        // the dialog stays silent at first: a cleared field or a zero may just be a number not yet
        // finished.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("atOnce");
        QTest::addColumn<QString>("onSave");
        // A comma is the decimal sign, so this is 15050 against the 15000 owed.
        QTest::newRow("above the remaining") << "150,5" << AddPaymentDialog::aboveRemaining << AddPaymentDialog::aboveRemaining;
        QTest::newRow("cleared") << "" << "" << AddPaymentDialog::noAmount;
        QTest::newRow("zero") << "0" << "" << AddPaymentDialog::noAmount;
        QTest::newRow("negative") << "-10" << "Le montant ne peut pas être négatif." << "Le montant ne peut pas être négatif.";
        // Too large for a double, so it is not a finite number and must be refused before it is
        // turned into hundredths.
        QTest::newRow("not finite") << "1e999" << "Le montant saisi n'est pas valide." << "Le montant saisi n'est pas valide.";
    }
    void amountsTheDialogRefuses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, atOnce);
        QFETCH(QString, onSave);
        StoredInvoice *owed = owedInvoice(15000);
        AddPaymentDialog *dialog = payFirstRow(openBilling(owed->patientId));
        QVERIFY(dialog);
        typeInto(dialog->amountField(), typed);
        QCOMPARE(dialog->errorText(), atOnce);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(dialog->errorText(), onSave);
        QVERIFY(openDialog());
        // A refusal is settled in the dialog, and no request may leave for it.
        QVERIFY(payments().isEmpty());
        // The dialog grew for the error line: it reads whole under the
        // fields, and nothing is squeezed.
        InvoiceDialog *shownDialog = openDialog();
        // The layout settles over a few events after the error line appears, hence the repeated
        // check. The faults are worked out again for the message, so a failure lists them.
        QTRY_VERIFY2(layoutcheck::faults(shownDialog).isEmpty(), qPrintable(layoutcheck::faults(shownDialog).join('\n')));
        auto *error = dialog->findChild<QLabel *>(QStringLiteral("paymentError"));
        QVERIFY(error);
        // The label's position is relative to its parent, so it is mapped to the dialog first;
        // both rectangles are then in the same coordinates.
        QVERIFY(shownDialog->rect().contains(QRect(error->mapTo(shownDialog, QPoint(0, 0)), error->size())));
        QVERIFY(shownDialog->height() <= app->window.height());
    }

    void theMethodTravelsAsItsIndex_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("index");
        // The number is the method's place in the list and not its name: card 1 and cheque 2,
        // after cash at 0.
        QTest::newRow("Chèque") << "Chèque" << 2;
        QTest::newRow("Carte bancaire") << "Carte bancaire" << 1;
    }
    void theMethodTravelsAsItsIndex()
    {
        QFETCH(QString, method);
        QFETCH(int, index);
        StoredInvoice *owed = owedInvoice(15000);
        AddPaymentDialog *dialog = payFirstRow(openBilling(owed->patientId));
        QVERIFY(dialog);
        typeInto(dialog->amountField(), QStringLiteral("50"));
        choose(dialog->methodDropdown(), method);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(payments().size(), 1);
        QCOMPARE(payments().first().json()["paymentMethod"].get<int>(), index);
        // The typed 50 replaces the proposed 150,00 and travels as 5000, which shows that a part
        // of the debt can be paid.
        QCOMPARE(payments().first().json()["amount"].get<int>(), 5000);
    }

    void aFailedPaymentKeepsTheDialogAndRefreshesOnce()
    {
        StoredInvoice *owed = owedInvoice(15000);
        PatientInvoicesTab *tab = openBilling(owed->patientId);
        AddPaymentDialog *dialog = payFirstRow(tab);
        QVERIFY(dialog);
        const bool debtBefore = state().patient.hasDebt;
        Failure refusal;
        // The refusal is in the body, through succeeded and messages, so the dialog must read the
        // envelope to notice it.
        refusal.body = OrderedJson::parse(R"({"succeeded": false, "messages": ["Caisse fermée."], "data": null})");
        server().fail("POST", QStringLiteral("/api/v1/invoices/add-payment"), refusal);
        typeInto(dialog->amountField(), QStringLiteral("40"));
        const int loadsBefore = int(server().requestsTo(QStringLiteral("/api/v1/invoices/patient/")).size());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(currentToast());
        QCOMPARE(toastText().contains(QStringLiteral("Le paiement n'a pas été ajouté")), true);
        QVERIFY(toastText().contains(QStringLiteral("Une erreur s'est produite lors de l'ajout du paiement. Veuillez réessayer.")));
        QVERIFY(toastText().contains(QStringLiteral("Caisse fermée.")));
        QVERIFY(openDialog());
        QCOMPARE(shown(dialog->amountField()), QStringLiteral("40"));
        // The list is asked again after a refusal too, so the rows behind the dialog show what the
        // server holds now.
        QTRY_COMPARE(server().requestsTo(QStringLiteral("/api/v1/invoices/patient/")).size(), loadsBefore + 1);
        QCOMPARE(state().patient.hasDebt, debtBefore);
        // A second attempt goes through and refreshes once more.
        server().clearFailures();
        // Nothing is typed again: the 40 kept in the field is what this second press sends.
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!openDialog());
        // Counted from the same starting point, so one load belongs to the refusal and one to the
        // success.
        QTRY_COMPARE(server().requestsTo(QStringLiteral("/api/v1/invoices/patient/")).size(), loadsBefore + 2);
    }

    // The invoices behind the dialog stay as they are while a payment is on
    // its way: nothing of the table goes blank until its answer comes.
    void theTableStaysWhileAPaymentIsOnItsWay()
    {
        StoredInvoice *owed = owedInvoice(15000);
        PatientInvoicesTab *tab = openBilling(owed->patientId);
        // Kept to compare with the count while the payment is pending; with no rows at the start
        // the comparison would prove nothing.
        const int rows = tab->table()->table()->rowCount();
        QVERIFY(rows > 0);
        AddPaymentDialog *dialog = payFirstRow(tab);
        QVERIFY(dialog);
        Failure held;
        held.held = true;
        server().fail("POST", QStringLiteral("/api/v1/invoices/add-payment"), held);
        typeInto(dialog->amountField(), QStringLiteral("40"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // From here the server has the request and withholds its answer, so the checks below
        // surely run in the middle of a payment.
        QTRY_COMPARE(server().heldCount(), 1);
        // Lets pending updates of the window run first, so that a table about to be hidden would
        // be seen as such.
        QCoreApplication::processEvents();
        QVERIFY(!tab->table()->isLoading());
        QVERIFY2(tab->table()->table()->isVisible(), "the table went blank behind the dialog");
        QCOMPARE(tab->table()->table()->rowCount(), rows);
        QVERIFY(tab->table()->table()->height() > 0);
        server().clearFailures();
        server().releaseHeld();
        QTRY_VERIFY(!openDialog());
        QTRY_VERIFY(!tab->table()->isLoading());
    }

    // The same behind the invoices page's dialog.
    void theInvoicesPageStaysWhileAPaymentIsOnItsWay()
    {
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        appRouter().go(QStringLiteral("/invoices"));
        InvoicesPage *page = nullptr;
        QTRY_VERIFY((page = app->root->findChild<InvoicesPage *>()) && page->table());
        InvoicesTable *table = page->table();
        QTRY_VERIFY(!table->isLoading() && table->table()->rowCount() > 0);
        int row = -1;
        // Nothing is prepared in the store here, and a paid invoice has no payment button, so the
        // first row that has one is used. The row < 0 condition stops the search there.
        for (int i = 0; i < table->table()->items().size() && row < 0; ++i)
            if (table->table()->actionsOf(i)->findChild<PayInvoiceButton *>())
                row = i;
        QVERIFY(row >= 0);
        const int rows = table->table()->rowCount();
        table->table()->actionsOf(row)->findChild<PayInvoiceButton *>()->click();
        QTRY_VERIFY(openDialog());
        auto *dialog = qobject_cast<AddPaymentDialog *>(openDialog()->content());
        QVERIFY(dialog);
        Failure held;
        held.held = true;
        server().fail("POST", QStringLiteral("/api/v1/invoices/add-payment"), held);
        // One dirham only, because this test does not set what the chosen row still owes and a
        // larger sum might be refused as above the remaining.
        typeInto(dialog->amountField(), QStringLiteral("1"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(server().heldCount(), 1);
        QCoreApplication::processEvents();
        QVERIFY(!table->isLoading());
        QVERIFY2(table->table()->isVisible(), "the table went blank behind the dialog");
        QCOMPARE(table->table()->rowCount(), rows);
        QVERIFY(table->table()->height() > 0);
        server().clearFailures();
        server().releaseHeld();
        QTRY_VERIFY(!openDialog());
    }

    // A success that names the invoice 0 paid nothing: the dialog stays with
    // the amount typed and says so, and the invoice is still owed.
    void aPaymentTheBackEndDidNotRecordKeepsTheDialog()
    {
        StoredInvoice *owed = owedInvoice(15000);
        const int invoiceId = owed->id;
        PatientInvoicesTab *tab = openBilling(owed->patientId);
        AddPaymentDialog *dialog = payFirstRow(tab);
        QVERIFY(dialog);
        const bool debtBefore = state().patient.hasDebt;
        // The reply reports success and differs from a real one by its data: invoice 0 stands for
        // nothing recorded.
        Failure nothing = doneNothing(OrderedJson{{"invoiceId", 0}, {"hasDebt", false}});
        // Held so that the dialog can be seen still open while the answer is pending, and again
        // after it has come.
        nothing.held = true;
        server().fail("POST", QStringLiteral("/api/v1/invoices/add-payment"), nothing);
        typeInto(dialog->amountField(), QStringLiteral("40"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(server().heldCount(), 1);
        QVERIFY(openDialog());
        server().releaseHeld();
        QTRY_VERIFY(currentToast());
        QVERIFY(toastText().contains(QStringLiteral("Le paiement n'a pas été ajouté")));
        QVERIFY2(toastText().contains(QStringLiteral("Le paiement n'a pas été enregistré\u00a0: le serveur n'a rien enregistré.")),
                 qPrintable(toastText()));
        QVERIFY(openDialog());
        QCOMPARE(shown(dialog->amountField()), QStringLiteral("40"));
        // The reply said hasDebt false; the open record must keep its earlier value and not take
        // that one over.
        QCOMPARE(state().patient.hasDebt, debtBefore);
        // The stored invoice still owes the full 15000, although 40 was typed and sent.
        QCOMPARE(invoices().find(invoiceId)->remaining(), 15000);
    }

    // The answer to a payment comes only after the client gave up. When the
    // payment had arrived the second press adopts it; when it had not, the
    // second press sends it. Either way the invoice holds one payment more.
    void aTimedOutPaymentPressedAgainAddsOnlyOne_data()
    {
        // Adds the rows for the arrived and reopened columns that the test fetches. The text names
        // the variant in which the dialog is closed in between.
        testing::addArrivalAndReopenRows(QStringLiteral("dialog closed and opened again"));
    }
    void aTimedOutPaymentPressedAgainAddsOnlyOne()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        // Held or silent, the answer never comes on its own: only the client's time-out ends the first press.
        StoredInvoice *owed = owedInvoice(15000);
        const int invoiceId = owed->id;
        // The seeded invoice may already hold payments, so the test counts from this number and
        // not from zero.
        const int paymentsBefore = int(owed->payments.size());
        PatientInvoicesTab *tab = openBilling(owed->patientId);
        AddPaymentDialog *dialog = payFirstRow(tab);
        QVERIFY(dialog);
        // The flag decides whether the server records the payment before falling silent; the
        // client sees the same silence in both cases.
        testing::answerNextTooLate(server(), "POST", QStringLiteral("/api/v1/invoices/add-payment"), arrived);
        typeInto(dialog->amountField(), QStringLiteral("40"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(dialog->saveButton()->isBusy());
        // The wait has its own limit, longer than the client's time-out, because the button is
        // freed only when the client gives up.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->saveButton()->isBusy(), testing::pastSilenceMs());
        // Copied now, since the second press brings another toast and this text is checked at the
        // end.
        const QString said = toastText();
        QVERIFY(openDialog());
        QCOMPARE(shown(dialog->amountField()), QStringLiteral("40"));
        if (reopened) {
            // Closed, then opened again on the same invoice: the memory of
            // what went unanswered is the session's, not the dialog's.
            openDialog()->finish();
            QTRY_VERIFY(!openDialog());
            dialog = payFirstRow(tab);
            QVERIFY(dialog);
            // A new dialog proposes the remaining amount, so 40 is typed again to repeat the same
            // payment.
            typeInto(dialog->amountField(), QStringLiteral("40"));
        }

        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!openDialog());
        // Looked up again by id in the store, after the second press has been dealt with, to read
        // what was really recorded.
        const StoredInvoice *paid = nullptr;
        for (const StoredInvoice &invoice : invoices().invoices)
            if (invoice.id == invoiceId)
                paid = &invoice;
        QVERIFY(paid);
        QCOMPARE(int(paid->payments.size()), paymentsBefore + 1);
        // One payment of 4000 taken from 15000 leaves 11000; a double payment would leave 7000.
        QCOMPARE(paid->remaining(), 11000);
        // If the first request arrived, the second press finds its payment and sends no new one.
        // If it did not, a second request is needed.
        QCOMPARE(payments().size(), arrived ? 1 : 2);
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistré")), qPrintable(said));
        QVERIFY(!said.contains(QStringLiteral("Veuillez réessayer")));
        // The title says the outcome is unknown, as the text does, in one sentence each.
        QVERIFY2(!said.contains(QStringLiteral("n'a pas été ajouté")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("., ")), qPrintable(said));
        // The closing toast speaks of a payment taken up again only when the first one had
        // arrived.
        QCOMPARE(toastText().contains(QStringLiteral("repris")), arrived);
        // Lets go of an answer that may still be waiting before the fixture is taken down.
        server().releaseHeld();
    }

    void aPaymentForAnotherPatientLeavesTheOpenRecordAlone()
    {
        // The record of a patient without debt is open; an unpaid invoice of another
        // patient is paid in part from the invoices page.
        StoredInvoice *owed = owedInvoice(15000);
        const int other = freshPatient(server());
        // Set before the record is opened, because the page loads the debt from the store at that
        // moment.
        server().practice().part<PatientStore>().find(other)->hasDebt = false;
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        appRouter().go(QStringLiteral("/patient/%1/details").arg(other));
        QTRY_VERIFY(!state().isLoading());
        // The starting point of the test: without it, the same check at the end could not tell a
        // change from a value that was wrong all along.
        QVERIFY(!state().patient.hasDebt);
        appRouter().go(QStringLiteral("/invoices"));
        InvoicesPage *page = nullptr;
        QTRY_VERIFY((page = app->root->findChild<InvoicesPage *>()) && page->table() && !page->table()->isLoading());
        // The page lists invoices of all patients, so the prepared one need not be in row 0 as it
        // is on the billing tab, and is searched for by id.
        QList<InvoiceListItem> rows = page->table()->table()->items();
        int row = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].id == owed->id)
                row = i;
        // The replacement must be unpaid, owe enough for a small payment and belong to someone
        // other than the open patient, whose debt could otherwise rightly change.
        if (row < 0) {
            // Not on the first page: pay the first unpaid row shown instead.
            for (int i = 0; i < rows.size() && row < 0; ++i)
                if (rows[i].paymentStatus != PaymentStatus::Paid && rows[i].remainingAmount > 1 && rows[i].patientId != other)
                    row = i;
        }
        QVERIFY(row >= 0);
        page->table()->table()->actionsOf(row)->findChild<PayInvoiceButton *>()->click();
        QTRY_VERIFY(openDialog());
        auto *dialog = qobject_cast<AddPaymentDialog *>(openDialog()->content());
        // One dirham out of 150,00 leaves the payer in debt, so a reply wrongly applied to the
        // open record would turn its hasDebt to true.
        typeInto(dialog->amountField(), QStringLiteral("1"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!openDialog());
        QCOMPARE(payments().size(), 1);
        // The state still holds the record opened earlier, although the window now shows the
        // invoices page.
        QVERIFY(!state().patient.hasDebt);
    }
};

QTEST_MAIN(TestInvoicePayments)
#include "tst_invoice_payments.moc"
