// The invoice editor, opened from the patient record and driven for real
// against the stand-in back-end.
#include "frame/net/ApiSettings.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/HoverTile.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/SuggestionList.h"
#include "invoicing/InvoiceUseCases.h"
#include "invoicing/Money.h"
#include "invoicing/editor/InvoiceEditor.h"
#include "invoicing/editor/InvoiceEditorParts.h"
#include "invoicing/lists/InvoiceTableView.h"
#include "invoicing/lists/PatientInvoicesTab.h"
#include "patients/record/PatientHistoryTab.h"
#include "patients/record/RecordPlaceholders.h"
#include "standin/Failures.h"
#include "tests/invoicing/InvoiceTestSupport.h"
#include "tests/support/ReopenedRows.h"

#include <QPointer>
#include <QToolButton>

using namespace standin;
using namespace invoicetest;

class TestInvoiceEditor : public QObject
{
    Q_OBJECT

private:
    // Must outlive the window, whose pages talk to its server. cleanup() drops them in that order,
    // and so does the order of these two members.
    std::unique_ptr<StandinFixture> fixture;
    // Empty until openRecord() makes it, and replaced when a test opens the editor a second time.
    std::unique_ptr<testing::AppWindow> app;
    // Has no invoice at the start of a test, which is why the tests can expect exactly one or two
    // rows in the billing tab.
    int patient = 0;

    StandinServer &server() { return fixture->server(); }
    InvoiceStore &invoices() { return server().practice().part<InvoiceStore>(); }
    PatientRecordState &state() { return RootStates::get<PatientRecordState>(); }
    QList<RecordedRequest> creations() { return server().requestsTo(QStringLiteral("/api/v1/invoices/create")); }

    PatientRecordPage *openRecord(QSize size)
    {
        app = std::make_unique<testing::AppWindow>(size);
        appRouter().go(QStringLiteral("/patient/%1/details").arg(patient));
        // QTRY_VERIFY returns without a value when it fails, which a function returning a pointer
        // cannot do, so it runs in a small lambda. A failure is recorded but leaves just the
        // lambda, and the helper goes on; callers therefore check the pointer they get.
        [&] { QTRY_VERIFY(!state().isLoading()); }();
        return app->root->findChild<PatientRecordPage *>();
    }

    // "Facturer le patient" of the history tab, in a wide window.
    InvoiceEditor *openEditor()
    {
        // 1280 is well above the 600 up to which the editor opens as a full page, so a dialog is
        // what to wait for.
        PatientRecordPage *page = openRecord({1280, 800});
        if (!page)
            return nullptr;
        // Only a visible tile will do, as the mouse click below has to land on it.
        ActionTile *tile = nullptr;
        for (ActionTile *t : page->findChildren<ActionTile *>())
            if (t->title() == QStringLiteral("Facturer le patient") && t->isVisible())
                tile = t;
        if (!tile)
            return nullptr;
        QTest::mouseClick(tile, Qt::LeftButton);
        [&] { QTRY_VERIFY(openDialog()); }();
        InvoiceDialog *dialog = openDialog();
        // Null when no dialog came or when it holds something else.
        return dialog ? qobject_cast<InvoiceEditor *>(dialog->content()) : nullptr;
    }

    // Types a query and clicks the suggestion for `code`. A failed check in here leaves only this
    // helper, and the test carries on to its own comparisons.
    void chooseAct(InvoiceEditor *editor, const QString &query, const QString &code)
    {
        AutocompleteField *search = editor->actSearch();
        search->editor()->setFocus();
        QTest::keyClicks(search->editor(), query);
        QTRY_VERIFY(search->suggestions() && !search->suggestions()->rows().isEmpty());
        // The space after the code makes the match exact: "Ka" takes a label starting "Ka " and
        // passes over one whose code merely begins with these letters.
        for (QWidget *row : search->suggestions()->rows())
            if (auto *tile = qobject_cast<HoverTile *>(row); tile && tile->option().label.startsWith(code + QLatin1Char(' '))) {
                QTest::mouseClick(tile, Qt::LeftButton);
                // Leaves at once, so that the rows are not touched again after the choice; the
                // failure below is met only when no row matched.
                return;
            }
        QFAIL("no such act offered");
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        appRouter().reset();
        patient = freshPatient(server());
    }
    // Undoes init() from the outside in: dialogs, window, router, then the fixture they depend on.
    void cleanup()
    {
        // Dialogs are top-level windows and are deleted, not closed, since closing one can raise a
        // question that nobody would answer here. The list is gathered beforehand, so deleting
        // does not disturb the loop.
        for (InvoiceDialog *dialog : openDialogs())
            delete dialog;
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    // The form starts from a first act at 150,00, and its rate is carried into both the total and
    // the payment. Later tests build on these values.
    void aNewEditorShowsTheFirstAct()
    {
        InvoiceEditor *editor = openEditor();
        QVERIFY(editor);
        QCOMPARE(openDialog()->title(), QStringLiteral("Créer une facture"));
        QCOMPARE(shown(editor->codeField()), QStringLiteral("C"));
        QCOMPARE(shown(editor->rateField()), QStringLiteral("150,00"));
        QCOMPARE(shown(editor->totalField()), QStringLiteral("150,00"));
        QCOMPARE(shown(editor->amountField()), QStringLiteral("150,00"));
        QCOMPARE(choice(editor->methodDropdown()), QStringLiteral("Espèces"));
        QCOMPARE(choice(editor->contextDropdown()), QStringLiteral("Maladie"));
        QCOMPARE(editor->saveButton()->label(), QStringLiteral("Enregistrer la facture"));
        QVERIFY(!editor->errorBanner()->isVisible());
        const QSize window = app->window.size();
        // The conversion drops the fraction: a window 1280 wide gives a dialog of 1152.
        QCOMPARE(openDialog()->width(), int(window.width() * 0.9));
    }

    // Choosing an act fills in code, rate and description, and the rate runs on into total and
    // payment without any typing.
    void choosingKaSendsItsRate()
    {
        InvoiceEditor *editor = openEditor();
        QVERIFY(editor);
        chooseAct(editor, QStringLiteral("Ka"), QStringLiteral("Ka"));
        QCOMPARE(shown(editor->codeField()), QStringLiteral("Ka"));
        QCOMPARE(shown(editor->rateField()), QStringLiteral("22,50"));
        QCOMPARE(shown(editor->totalField()), QStringLiteral("22,50"));
        QCOMPARE(shown(editor->amountField()), QStringLiteral("22,50"));
        QCOMPARE(shown(editor->descriptionField()), QStringLiteral("Actes de chirurgie ou de spécialité"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // The post leaves asynchronously, so its arrival is awaited before its body is read.
        QTRY_COMPARE(creations().size(), 1);
        const Json body = creations().first().json();
        // Amounts travel as whole hundredths of a dirham: "22,50" on screen is 2250 in the
        // request.
        QCOMPARE(body["serviceProvisions"][0]["rate"].get<int>(), 2250);
        QCOMPARE(body["serviceProvisions"][0]["medicalActId"].get<int>(), 10);
        // The act's name and the description are separate fields of the request. They are equal
        // here because the description was left as the act filled it in; the next test sends one
        // that was typed.
        QCOMPARE(QString::fromStdString(body["serviceProvisions"][0]["serviceName"].get<std::string>()), QStringLiteral("Actes de chirurgie ou de spécialité"));
        QCOMPARE(QString::fromStdString(body["serviceProvisions"][0]["description"].get<std::string>()), QStringLiteral("Actes de chirurgie ou de spécialité"));
        QCOMPARE(body["payments"][0]["amount"].get<int>(), 2250);
        QCOMPARE(body["patientId"].get<int>(), patient);
    }

    void typedValuesAreWhatIsSent()
    {
        InvoiceEditor *editor = openEditor();
        QVERIFY(editor);
        typeInto(editor->descriptionField(), QStringLiteral("Consultation de contrôle"));
        // A single decimal is enough: "12,5" is carried over as "12,50" and sent as 1250.
        typeInto(editor->rateField(), QStringLiteral("12,5"));
        QCOMPARE(shown(editor->totalField()), QStringLiteral("12,50"));
        QCOMPARE(shown(editor->amountField()), QStringLiteral("12,50"));
        // Typed after the rate, because a change of rate has just filled the payment in as well.
        // This changes the payment alone.
        typeInto(editor->amountField(), QStringLiteral("10"));
        choose(editor->methodDropdown(), QStringLiteral("Chèque"));
        choose(editor->contextDropdown(), QStringLiteral("Accident"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(creations().size(), 1);
        const Json body = creations().first().json();
        QCOMPARE(QString::fromStdString(body["serviceProvisions"][0]["description"].get<std::string>()), QStringLiteral("Consultation de contrôle"));
        QCOMPARE(body["serviceProvisions"][0]["rate"].get<int>(), 1250);
        // 1000 paid of 1250 leaves 250 open, which is what sets the debt flag checked at the end.
        QCOMPARE(body["payments"][0]["amount"].get<int>(), 1000);
        // The lists are sent as numbers, not labels: "Chèque" goes out as 2 and "Accident", below,
        // as 1.
        QCOMPARE(body["payments"][0]["paymentMethod"].get<int>(), 2);
        QCOMPARE(body["invoiceContext"].get<int>(), 1);
        // Paid less than billed: the open record now shows a debt.
        QTRY_VERIFY(state().patient.hasDebt);
    }

    // `inRate` says which of the two fields is typed into; `message` is what must appear under
    // that same field.
    void amountsThatCannotBeSentStayInTheForm_data()
    {
        QTest::addColumn<bool>("inRate");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters in the rate") << true << "abc" << "Le montant saisi n'est pas valide.";
        QTest::newRow("letters in the payment") << false << "abc" << "Le montant saisi n'est pas valide.";
        QTest::newRow("negative payment") << false << "-5" << "Le montant ne peut pas être négatif.";
        QTest::newRow("negative rate") << true << "-150" << "Le montant ne peut pas être négatif.";
        // Too large for a double, so it is refused as not valid and not as above the limit. 1e30
        // further down is still a finite number and gets the limit's message.
        QTest::newRow("not finite") << false << "1e999" << "Le montant saisi n'est pas valide.";
        // Half a dirham over the limit. The thousands in the message are parted by narrow no-break
        // spaces, so a plain space would not match.
        QTest::newRow("above a million") << true << "1000000.5" << "Le montant ne peut pas dépasser 1\u202f000\u202f000 DH.";
        QTest::newRow("absurd rate") << true << "1e30" << "Le montant ne peut pas dépasser 1\u202f000\u202f000 DH.";
    }
    // Types a refused amount, checks the message under the field, then presses save and makes sure
    // that nothing is sent and nothing typed is lost.
    void amountsThatCannotBeSentStayInTheForm()
    {
        QFETCH(bool, inRate);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        InvoiceEditor *editor = openEditor();
        QVERIFY(editor);
        typeInto(inRate ? editor->rateField() : editor->amountField(), typed);
        QLabel *under = inRate ? editor->rateMessage() : editor->amountMessage();
        QCOMPARE(under->text(), message);
        QVERIFY(under->isVisible());
        if (inRate) {
            // The total and the payment keep the last rate that could be
            // billed while it was typed, never the refused one.
            for (LabeledTextField *mirrored : {editor->totalField(), editor->amountField()}) {
                // No exact value is asked for, because the text arrives key by key: on its way to
                // 1000000.5 the field passes through 1, 10, 100 and so on, and the copies follow
                // as long as the amount can be billed. They must hold something readable and
                // within the limits.
                const std::optional<DhAmount> held = money::read(shown(mirrored));
                QVERIFY(held);
                QVERIFY(!money::problem(held->value));
                QVERIFY(shown(mirrored) != typed);
            }
        }
        // No beginning of "abc" is a number, so here the exact value is known: the copies never
        // moved from 150,00.
        if (inRate && typed == QLatin1String("abc")) {
            QCOMPARE(shown(editor->totalField()), QStringLiteral("150,00")); // the rate as it was
            QCOMPARE(shown(editor->amountField()), QStringLiteral("150,00")); // not zeroed
        }
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // That nothing was sent cannot be awaited, so a request sent by mistake is given a moment
        // to arrive before the list is checked.
        QTest::qWait(50);
        QTRY_VERIFY(!editor->saveButton()->isBusy());
        QVERIFY(creations().isEmpty());
        // The refused text stays exactly as typed, neither reformatted nor emptied.
        QCOMPARE(shown(inRate ? editor->rateField() : editor->amountField()), typed);
        QVERIFY(openDialog());
    }

    // 200 is a valid amount by itself and wrong only against the rate of 150, so the message goes
    // to the banner and not under a field.
    void paidAboveTheRateShowsTheBannerAndSendsNothing()
    {
        InvoiceEditor *editor = openEditor();
        QVERIFY(editor);
        typeInto(editor->amountField(), QStringLiteral("200"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(editor->errorBanner()->isVisible());
        QCOMPARE(editor->errorText(), CreateInvoice::overpaidMessage);
        QVERIFY(creations().isEmpty());
        // Corrected, the same form is sent.
        typeInto(editor->amountField(), QStringLiteral("150"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // Paying exactly the rate is allowed. One request in total also shows that the first press
        // sent none.
        QTRY_COMPARE(creations().size(), 1);
    }

    void aCreationAnswered201ClosesTheEditorAndListsTheInvoiceOnce()
    {
        invoices().createStatus = 201;
        const int before = int(invoices().invoices.size());
        InvoiceEditor *editor = openEditor();
        QVERIFY(editor);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!openDialog());
        QCOMPARE(creations().size(), 1);
        QCOMPARE(invoices().invoices.size(), before + 1);
        // A creation also moves the record to its billing section, from wherever the editor was
        // opened.
        QCOMPARE(state().currentSection, MenuSectionEnum::facturation);
        auto *page = app->root->findChild<PatientRecordPage *>();
        // The tab appears some time after the dialog closes. The wait cannot hand out the pointer
        // it tested, so the view is fetched again below.
        QTRY_VERIFY(qobject_cast<PatientInvoicesTab *>(page->panelHost()->currentView()));
        auto *tab = qobject_cast<PatientInvoicesTab *>(page->panelHost()->currentView());
        // Items are counted only once loading is over and the table is on screen, so that an
        // earlier state of the list is not taken for the result.
        QTRY_VERIFY(!tab->table()->isLoading() && tab->table()->table()->isVisible());
        // The patient had no invoice before, so a new one listed twice would show as 2.
        QCOMPARE(tab->table()->table()->items().size(), 1);
        QCOMPARE(tab->table()->table()->items().first().id, invoices().invoices.last().id);
    }

    void aDoubleClickSendsOnePost()
    {
        Failure slow;
        // Holding the reply keeps the first request under way while the other clicks arrive; with
        // a quick answer the dialog could close before them.
        slow.held = true;
        server().fail("POST", QStringLiteral("/api/v1/invoices/create"), slow);
        InvoiceEditor *editor = openEditor();
        QVERIFY(editor);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTest::mouseDClick(editor->saveButton(), Qt::LeftButton);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(server().heldCount() >= 1);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // Let go only after the last click, since the answer closes the editor.
        server().releaseHeld();
        QTRY_VERIFY(!openDialog());
        QCOMPARE(creations().size(), 1);
    }

    // The back-end is slow: the client gives up before the answer comes. When
    // the invoice had arrived the second press adopts it; when it had not,
    // the second press sends it. Either way one invoice exists.
    void aTimedOutCreationPressedAgainMakesOnlyOne_data()
    {
        testing::addArrivalAndReopenRows(QStringLiteral("editor closed and opened again"));
    }
    // Lets a first press time out, checks that the form is kept, presses save again with the same
    // content and counts both invoices and posts.
    void aTimedOutCreationPressedAgainMakesOnlyOne()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        // Held or silent, the answer never comes on its own: only the client's time-out ends the first press.
        const int before = int(invoices().invoices.size());
        InvoiceEditor *editor = openEditor();
        QVERIFY(editor);
        // Set up after the editor is open and before the press, so that it applies to this
        // creation. `arrived` decides whether the invoice is stored although the client hears
        // nothing.
        testing::answerNextTooLate(server(), "POST", QStringLiteral("/api/v1/invoices/create"), arrived);
        typeInto(editor->rateField(), QStringLiteral("280"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // Checked without waiting: the button has to be busy as soon as the click returns, or the
        // wait below could end before the request began.
        QVERIFY(editor->saveButton()->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!editor->saveButton()->isBusy(), testing::pastSilenceMs());
        // Kept now, because the editor is gone by the time the message is checked.
        const QString said = editor->errorText();
        QVERIFY(openDialog());
        QCOMPARE(shown(editor->rateField()), QStringLiteral("280"));
        // Tells the two cases apart before the second press: the invoice is either already stored
        // or was never made.
        QCOMPARE(int(invoices().invoices.size()), before + (arrived ? 1 : 0));
        if (reopened) {
            // Closed, then opened again for the same patient: what went
            // unanswered is the session's, not the editor's.
            openDialog()->finish();
            // finish() ends the dialog without the question that a stray close raises over a
            // changed form.
            QTRY_VERIFY(!openDialog());
            // A new editor in a new window, so the rate has to be typed again. The same patient
            // and content are what let the second press be recognised as the same invoice.
            editor = openEditor();
            QVERIFY(editor);
            typeInto(editor->rateField(), QStringLiteral("280"));
        }

        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!openDialog());
        // One invoice more in either case. With `arrived` the second press takes over the stored
        // one and posts nothing; without it, the second post is the one that creates it.
        QCOMPARE(int(invoices().invoices.size()), before + 1);
        QCOMPARE(invoices().invoices.last().total(), 28000);
        QCOMPARE(creations().size(), arrived ? 1 : 2);
        // The user must be told that the invoice may already be recorded. An ordinary request to
        // try again, ruled out below, would hide that.
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistrée")), qPrintable(said));
        QVERIFY(!said.contains(QStringLiteral("Veuillez réessayer")));
        // The toast speaks of an invoice taken up again only when one was there to take up.
        QCOMPARE(toastText().contains(QStringLiteral("reprise")), arrived);
        // The billing tab lists the one invoice, as after a plain creation.
        auto *page = app->root->findChild<PatientRecordPage *>();
        QTRY_VERIFY(qobject_cast<PatientInvoicesTab *>(page->panelHost()->currentView()));
        auto *tab = qobject_cast<PatientInvoicesTab *>(page->panelHost()->currentView());
        QTRY_VERIFY(!tab->table()->isLoading() && tab->table()->table()->isVisible());
        QCOMPARE(tab->table()->table()->items().size(), 1);
        QCOMPARE(tab->table()->table()->items().first().id, invoices().invoices.last().id);
        server().releaseHeld();
    }

    // An invoice left unanswered by a slow back-end, the editor closed, and
    // another, different one made for the patient: it is sent as its own and
    // the first stays what it was; the billing tab lists both.
    void anotherInvoiceAfterATimedOutOneKeepsTheFirst_data()
    {
        // The editor is closed and reopened in both rows, so only the arrival varies.
        testing::addArrivalRows();
    }
    // The counterpart of the test above: a different rate after a time-out must lead to a second
    // post and never to taking over the first invoice.
    void anotherInvoiceAfterATimedOutOneKeepsTheFirst()
    {
        QFETCH(bool, arrived);
        const int before = int(invoices().invoices.size());
        InvoiceEditor *editor = openEditor();
        QVERIFY(editor);
        testing::answerNextTooLate(server(), "POST", QStringLiteral("/api/v1/invoices/create"), arrived);
        typeInto(editor->rateField(), QStringLiteral("280"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QVERIFY(editor->saveButton()->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!editor->saveButton()->isBusy(), testing::pastSilenceMs());
        const QString said = editor->errorText();
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistrée")), qPrintable(said));
        openDialog()->finish();
        QTRY_VERIFY(!openDialog());

        editor = openEditor();
        QVERIFY(editor);
        // 350 in place of 280 is the one difference between the two invoices.
        typeInto(editor->rateField(), QStringLiteral("350"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!openDialog());
        QCOMPARE(creations().size(), 2);
        QList<qint64> totals;
        // Starting at `before` skips the seeded invoices. What is left is 28000 then 35000 when
        // the first arrived, and 35000 alone when it did not.
        for (int i = before; i < int(invoices().invoices.size()); ++i)
            totals << invoices().invoices[i].total();
        QCOMPARE(totals, arrived ? (QList<qint64>{28000, 35000}) : QList<qint64>{35000});
        QVERIFY2(!toastText().contains(QStringLiteral("reprise")), qPrintable(toastText()));
        auto *page = app->root->findChild<PatientRecordPage *>();
        QTRY_VERIFY(qobject_cast<PatientInvoicesTab *>(page->panelHost()->currentView()));
        auto *tab = qobject_cast<PatientInvoicesTab *>(page->panelHost()->currentView());
        QTRY_VERIFY(!tab->table()->isLoading() && tab->table()->table()->isVisible());
        QCOMPARE(tab->table()->table()->items().size(), arrived ? 2 : 1);
        server().releaseHeld();
    }

    void aFailedCreationKeepsTheForm()
    {
        server().fail("POST", QStringLiteral("/api/v1/invoices/create"), Failure{500});
        InvoiceEditor *editor = openEditor();
        QVERIFY(editor);
        typeInto(editor->rateField(), QStringLiteral("300"));
        // Read before the press, to compare with the flag after the failure.
        const bool debt = state().patient.hasDebt;
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(editor->errorBanner()->isVisible());
        QVERIFY(!editor->errorText().isEmpty());
        QCOMPARE(shown(editor->rateField()), QStringLiteral("300"));
        QVERIFY(openDialog());
        QCOMPARE(state().patient.hasDebt, debt); // a failure leaves the flag alone
    }

    // The back-end answers success with the invoice number 0: it made none.
    // The editor stays open with what was typed and says so, while the reply
    // is on its way and after it.
    void aCreationThatMadeNoInvoiceKeepsTheForm()
    {
        // The reply claims a debt along with the number 0. A client that took it for a success
        // would set the patient's flag, which is compared further down.
        Failure nothing = doneNothing(OrderedJson{{"invoiceId", 0}, {"hasDebt", true}});
        // Held, so that the form can be looked at while the reply is still on its way.
        nothing.held = true;
        server().fail("POST", QStringLiteral("/api/v1/invoices/create"), nothing);
        const int before = int(invoices().invoices.size());
        // Turns null if the editor is destroyed. The wait below then ends at once, and the check
        // after it reports that the editor closed instead of using a dead pointer.
        QPointer<InvoiceEditor> editor = openEditor();
        QVERIFY(editor);
        const bool debt = state().patient.hasDebt;
        // A success would switch the record to billing; the section has to stay what it was.
        const auto section = state().currentSection;
        typeInto(editor->rateField(), QStringLiteral("300"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(server().heldCount(), 1);
        QVERIFY(openDialog());
        QCOMPARE(shown(editor->rateField()), QStringLiteral("300"));
        server().releaseHeld();
        QTRY_VERIFY(!editor || editor->errorBanner()->isVisible());
        QVERIFY2(editor && openDialog(), "the editor closed as after a success");
        QCOMPARE(editor->errorText(), QStringLiteral("La facture n'a pas été créée\u00a0: le serveur n'a rien enregistré."));
        QVERIFY(openDialog());
        QCOMPARE(shown(editor->rateField()), QStringLiteral("300"));
        QCOMPARE(invoices().invoices.size(), before);
        QCOMPARE(state().patient.hasDebt, debt);
        QCOMPARE(state().currentSection, section);
        QVERIFY(!testing::toastText().contains(QStringLiteral("succès")));
    }

    // Tries two ways of closing by accident, the Escape key and the window's close, and answers
    // both questions with "keep editing". Then it leaves through the cancel button and agrees to
    // drop the entry.
    void aStrayCloseNeverThrowsTheInvoiceAway()
    {
        InvoiceEditor *editor = openEditor();
        QVERIFY(editor);
        typeInto(editor->rateField(), QStringLiteral("300"));
        // Each stray close asks; the answer "keep editing" is awaited, not timed.
        auto answered = std::make_shared<bool>(false);
        // Armed before the close it answers, as a modal question can keep that call from returning
        // until it is answered. The flag is shared with the handler, so it still exists if the
        // handler runs after a failed check has ended the test.
        const auto keepEditingOnNextQuestion = [answered] {
            *answered = false;
            testing::onNextModal([answered](QWidget *question) {
                if (auto *cancel = question->findChild<QPushButton *>("cancelButton"))
                    cancel->click();
                *answered = true;
            });
        };
        keepEditingOnNextQuestion();
        QTest::keyClick(openDialog(), Qt::Key_Escape);
        QTRY_VERIFY(*answered);
        // The answer alone is not enough: the question must have gone and the editor be the active
        // modal window again before the next close is tried.
        QTRY_VERIFY(QApplication::activeModalWidget() == openDialog());
        QVERIFY(openDialog());
        // Also sets the flag back; left true from the first question, it would end the second wait
        // at once.
        keepEditingOnNextQuestion();
        openDialog()->close();
        QTRY_VERIFY(*answered);
        QTRY_VERIFY(QApplication::activeModalWidget() == openDialog());
        QVERIFY(openDialog());
        QCOMPARE(shown(editor->rateField()), QStringLiteral("300"));
        // The next question is accepted, so this time the entry is given up.
        answerNextQuestion(true);
        QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!openDialog());
        QVERIFY(creations().isEmpty());
    }

    // 600 and 601 lie on either side of the limit. Up to 600 the editor is a full page with the
    // short label, from 601 on a dialog with the long one.
    void theSaveLabelFollowsTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("label");
        QTest::newRow("600") << 600 << false << "Enregistrer";
        QTest::newRow("601") << 601 << true << "Enregistrer la facture";
    }
    // Opens the editor from the billing tab, because openEditor() has a fixed width and accepts
    // nothing but a dialog.
    void theSaveLabelFollowsTheWindow()
    {
        QFETCH(int, width);
        QFETCH(bool, dialog);
        QFETCH(QString, label);
        PatientRecordPage *page = openRecord({width, 800});
        QVERIFY(page);
        // Section and panel are set on the state directly, which spares the test the menu that may
        // look different in a narrow window.
        state().selectSection(MenuSectionEnum::facturation);
        state().setCurrentPanel(RecordPanel::make(recordPanels::billing));
        QTRY_VERIFY(qobject_cast<PatientInvoicesTab *>(page->panelHost()->currentView()));
        auto *tab = qobject_cast<PatientInvoicesTab *>(page->panelHost()->currentView());
        tab->addButton()->click();
        InvoiceEditor *editor = nullptr;
        if (dialog) {
            QTRY_VERIFY(openDialog());
            editor = qobject_cast<InvoiceEditor *>(openDialog()->content());
        } else {
            // The full page lives inside the application's root and is not a top-level window, so
            // openDialog() must find nothing.
            QTRY_VERIFY(app->root->findChild<InvoiceFullPage *>());
            QVERIFY(!openDialog());
            // findChild() looks through descendants only. When the page's content is the editor
            // itself it gives null, and the cast below covers that case.
            editor = app->root->findChild<InvoiceFullPage *>()->content()->findChild<InvoiceEditor *>();
            if (!editor)
                editor = qobject_cast<InvoiceEditor *>(app->root->findChild<InvoiceFullPage *>()->content());
        }
        QVERIFY(editor);
        // Awaited rather than read once, as the label may settle only after the editor has been
        // laid out.
        QTRY_COMPARE(editor->saveButton()->label(), label);
    }
};

QTEST_MAIN(TestInvoiceEditor)
#include "tst_invoice_editor.moc"
