// The pregnancy follow-up: its computations over calendar days, its dialogs
// and its card, driven for real against the stand-in.
#include "frame/core/Clock.h"
#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"
#include "patients/pregnancy/PregnancyCard.h"
#include "patients/pregnancy/PregnancyDialog.h"
#include "patients/pregnancy/PregnancyForm.h"
#include "patients/record/PatientHistoryTab.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordPlaceholders.h"
#include "standin/PatientStore.h"
#include "standin/RecordStore.h"
#include "tests/patients/PatientTestSupport.h"
#include "tests/support/AppWindow.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/ReopenedRows.h"
#include "tests/support/StandinFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QToolButton>

#include <ctime>

using namespace patienttests;
using namespace standin;

namespace {

// Turns a table cell into an optional date. An empty cell means that no date was given and becomes
// nullopt; it must not reach QDate::fromString, which would yield an optional holding an invalid
// date, and that compares unequal to nullopt.
std::optional<QDate> dayOf(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
}

// Replaces the content of a field through key events, as a user would. QLineEdit::setText would
// bypass the validator and emit no textEdited, so digit filtering and live messages would go
// untested. An empty text just clears the field. A failed QVERIFY leaves this helper only, not the
// test that called it.
void typeIntoPregnancyField(LabeledTextField *field, const QString &text)
{
    auto *line = qobject_cast<QLineEdit *>(field->editor());
    QVERIFY(line);
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    if (!text.isEmpty())
        QTest::keyClicks(line, text);
}

// Finds the dialog among the top-level widgets, because it is not reached through the application
// window. Hidden dialogs are passed over, so a null result means that none is on screen; the tests
// use this to wait for a dialog to close.
PregnancyDialog *shownPregnancyDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<PregnancyDialog *>(top))
            if (dialog->isVisible())
                return dialog;
    return nullptr;
}

// Runs the rows once in the zone of the machine and once in a zone that
// changes its clocks between the dates of the rows.
class ZoneScope
{
public:
    // Keeps the previous value of TZ before changing it. The variable alone is not enough: tzset
    // makes the C library read it again, otherwise conversions could go on with the earlier zone.
    explicit ZoneScope(const QByteArray &zone) : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Puts the zone back even when a check returns early from the test, so that one row cannot
    // change the zone of the next. An empty saved value is taken as "TZ was not set" and the
    // variable is removed.
    ~ZoneScope()
    {
        if (m_old.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};

} // namespace

class TestPregnancy : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    // Empty until openRecord() runs; tests of the form alone never open a window. Declared after
    // the fixture, so it would also be destroyed before it.
    std::unique_ptr<testing::AppWindow> app;

    PatientRecordState &state() { return RootStates::get<PatientRecordState>(); }
    PatientStore &patients() { return fixture->server().practice().part<PatientStore>(); }

    // A woman of child-bearing age, not followed yet.
    int womanNotFollowed()
    {
        // Birth years 1986 to 1999 qualify, since both bounds are strict. A patient without a
        // birthday is skipped before the date is read.
        for (const StoredPatient *p : patients().active())
            if (p->gender == QStringLiteral("female") && !p->isPregnant && p->birthday && p->birthday->year() < 2000
                && p->birthday->year() > 1985)
                return p->id;
        // qFatal ends the program, so no return value is needed. Seed data without a fitting
        // patient stops the run here and does not surface later as an obscure failure.
        qFatal("no seeded woman fits");
    }
    int followedWoman()
    {
        for (const StoredPatient *p : patients().active())
            if (p->isPregnant)
                return p->id;
        qFatal("no seeded pregnancy");
    }

    // Opens the patient's record in a new window and waits until the details are no longer
    // loading, so callers can read the state straight after. The default size is wide enough for
    // the count fields and the edit button. A second call replaces the previous window.
    void openRecord(int id, QSize size = {1280, 800})
    {
        app = std::make_unique<testing::AppWindow>(size);
        appRouter().go(QStringLiteral("/patient/%1/details").arg(id));
        QTRY_VERIFY(!state().isLoading());
    }
    PatientHistoryTab *historyTab() const { return app->root->findChild<PatientHistoryTab *>(); }

    // Goes through the history tab and its tile, as the user does, and returns the dialog once it
    // is visible. It needs an open record of a patient not yet followed and a user who is offered
    // the tile.
    PregnancyDialog *openCreation()
    {
        PatientHistoryTab *tab = nullptr;
        // QVERIFY and its relatives expand to a bare return on failure, which does not compile in
        // a function returning a pointer. Each is therefore wrapped in a void lambda called on the
        // spot. A failure is recorded but ends the lambda alone.
        [&] { QTRY_VERIFY((tab = historyTab())); }();
        ActionTile *tile = tab->findChild<ActionTile *>(QStringLiteral("pregnancyTile"));
        [&] { QVERIFY(tile && tile->isVisible()); }();
        QTest::mouseClick(tile, Qt::LeftButton);
        PregnancyDialog *dialog = nullptr;
        [&] { QTRY_VERIFY((dialog = shownPregnancyDialog())); }();
        return dialog;
    }

private Q_SLOTS:
    void init()
    {
        // Fixes today at 15 April 2024. The weeks and percentages expected from the dialog and the
        // card are counted to that day, for instance 13 weeks from 15 January, so they hold
        // whenever the tests are run.
        installClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 4, 15), QTime(9, 30))));
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        appRouter().reset();
    }
    void cleanup()
    {
        // Takes things down from the outside in: dialogs, then the window, then the route, and
        // only then the server they talk to. The clock goes last, as widgets being destroyed may
        // still ask for the time.
        deleteOpenDialogs();
        app.reset();
        appRouter().reset();
        fixture.reset();
        installClock(nullptr);
    }

    void computations_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("lastPeriod");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("term");
        // -100 stands for "no weeks at all". A plain -1 could not serve, because it is a real
        // result in the row with a future start.
        QTest::addColumn<int>("weeks"); // -100: none
        QTest::addColumn<double>("progress");
        // Paris moves its clocks on 31 March 2024, between the dates of several rows. From 15
        // January to 15 April is 91 calendar days but one hour less in elapsed time; whole days
        // cut from the hours would give 90, hence 12 weeks where 13 are expected.
        for (const QByteArray &zone : {QByteArray("UTC"), QByteArray("Europe/Paris")}) {
            const QByteArray z = zone + ": ";
            // From 15 March to 15 April is 31 days: 31 / 7 gives 4 full weeks, and the progress is
            // 31 of the 280 days up to the term.
            QTest::newRow(z + "start gives the term 280 days on")
                << zone << "" << "15/03/2024" << "15/04/2024" << "20/12/2024" << 4 << 31.0 / 280;
            // Here 91 days have passed since the period: exactly 13 weeks, and 91 / 280 = 0.325.
            // The term also falls 280 days after the period in this row, but it is reckoned by
            // months, as the next row shows.
            QTest::newRow(z + "last period, three months back") << zone << "15/01/2024" << "" << "15/04/2024"
                                                                << "21/10/2024" << 13 << 0.325;
            // The length is not a constant when the term comes from the last period: 31 May 2023
            // to 8 March 2024 is 282 days, hence the other divisor. 229 days have passed, which
            // makes 32 full weeks and 5 days.
            QTest::newRow(z + "30 February runs on to 1 March") << zone << "31/05/2023" << "" << "15/01/2024"
                                                                << "08/03/2024" << 32 << 229.0 / 282;
            // With both dates the sources are mixed. The term is 15 February plus 280 days, and
            // the weeks also count from the start: 60 days, so 8. The progress runs from the
            // period: 74 days passed out of 294, since the period lies 14 days before the start.
            QTest::newRow(z + "both: term from the start, progress from the period")
                << zone << "01/02/2024" << "15/02/2024" << "15/04/2024" << "21/11/2024" << 8 << 74.0 / 294;
            // Five days before the start the weeks round down, not towards zero: -5 / 7 gives -1,
            // where integer division in C++ would give 0. The fraction stays negative at this
            // level and is not clamped.
            QTest::newRow(z + "a future start gives negative weeks and no progress")
                << zone << "" << "20/04/2024" << "15/04/2024" << "25/01/2025" << -1 << -5.0 / 280;
            QTest::newRow(z + "no date, nothing") << zone << "" << "" << "15/04/2024" << "" << -100 << 0.0;
        }
    }
    void computations()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, lastPeriod);
        QFETCH(QString, start);
        QFETCH(QString, today);
        QFETCH(QString, term);
        QFETCH(int, weeks);
        QFETCH(double, progress);
        // Set before the form is built and kept to the end of the test, so that every computation
        // below runs in the zone of the row.
        ZoneScope scope(zone);
        // The moment given to blank() is the same in all rows; the day the results are counted to
        // is passed to each call as now. That is how a row can place itself on 15 January 2024.
        PregnancyForm form = PregnancyForm::blank(7, QDateTime(QDate(2024, 4, 15), QTime(9, 0)));
        form.lastPeriodDate = dayOf(lastPeriod);
        form.startDatePregnancy = dayOf(start);
        const QDate now = *dayOf(today);
        QCOMPARE(form.estimatedTerm(), dayOf(term));
        // Compared as optionals, so that "no date" and "zero weeks" remain different results.
        QCOMPARE(form.amenorrheaWeeks(now), weeks == -100 ? std::nullopt : std::optional<int>(weeks));
        // The fractions are doubles, so they are compared within a tolerance. The message prints
        // 12 digits, enough to tell which day count was used.
        QVERIFY2(qAbs(form.pregnancyProgress(now) - progress) < 1e-9,
                 qPrintable(QString::number(form.pregnancyProgress(now), 'g', 12)));
    }

    // Compares the whole body byte for byte, so the order of the keys counts as well as their
    // values. Only the start is set: dates that are not known must be sent as null and not left
    // out, and the term, 20 December, must be filled in by toJson() itself.
    void theCreateBodyCarriesTheComputedTerm()
    {
        PregnancyForm form = PregnancyForm::blank(41, QDateTime(QDate(2024, 4, 15), QTime(9, 0)));
        form.startDatePregnancy = QDate(2024, 3, 15);
        const QByteArray body = QByteArray::fromStdString(form.toJson().dump());
        QCOMPARE(body, QByteArray(R"({"pregnancyId":0,"patientId":41,"lastPeriodDate":null,"startDatePregnancy":"2024-03-15",)"
                                  R"("fetuseNumber":0,"childNumber":0,"estimatedDeliveryDate":"2024-12-20","endDatePregnancy":null,)"
                                  R"("outcomeType":null,"closeReason":null,"breastFeeding":false,)"
                                  R"("startDateBreastFeeding":null,"endDateBreastFeeding":null})"));
    }

    // An answer can concern a patient other than the one on screen. The two pregnancies here
    // differ in patientId alone; the foreign one must change neither the pregnancy nor the
    // isPregnant flag, and the matching one must set both.
    void setPregnancyKeepsToTheOpenPatient()
    {
        const int id = womanNotFollowed();
        openRecord(id);
        Pregnancy other;
        other.patientId = id + 1;
        other.estimatedDeliveryDate = QDate(2024, 12, 20);
        state().setPregnancy(other);
        QVERIFY(!state().pregnancy);
        QVERIFY(!state().patient.isPregnant);
        Pregnancy own = other;
        own.patientId = id;
        state().setPregnancy(own);
        QVERIFY(state().pregnancy);
        QVERIFY(state().patient.isPregnant);
    }

    // The checks right after typing do not wait: labels and bar must be up to date as soon as the
    // keys are handled, with no save and no request needed.
    void theDialogFollowsWhatIsTyped()
    {
        openRecord(womanNotFollowed());
        PregnancyDialog *dialog = openCreation();
        QVERIFY(dialog->fetusField()); // 1280 px: the counts are offered
        QVERIFY(!dialog->termLabel()->isVisible());
        typeIntoPregnancyField(dialog->lastPeriodField(), QStringLiteral("15/01/2024"));
        QCOMPARE(dialog->weeksLabel()->text(), QStringLiteral("Semaines d'aménorrhée\u00a0: 13 semaines"));
        QCOMPARE(dialog->termLabel()->text(), QStringLiteral("Estimation du terme\u00a0: 21/10/2024"));
        QVERIFY(dialog->progressBar()->isVisible());
        // The bar counts in thousandths: 91 days of 280 is 0.325, shown as 325.
        QCOMPARE(dialog->progressBar()->value(), 325);
        // Counts take digits only.
        typeIntoPregnancyField(dialog->fetusField(), QStringLiteral("2a-"));
        // The letter and the dash are refused one key at a time, so the digit typed before them
        // stays and reaches the form as the number 2.
        QCOMPARE(dialog->fetusField()->text(), QStringLiteral("2"));
        QCOMPARE(dialog->form().fetuseNumber, 2);
        // An emptied date is no date.
        typeIntoPregnancyField(dialog->lastPeriodField(), QString());
        // Without a date there is no term to show. The labels must hide again and not keep the
        // results of the date just erased.
        QVERIFY(!dialog->termLabel()->isVisible());
        QVERIFY(!dialog->progressBar()->isVisible());
    }

    void theDialogGrowsWithWhatIsTyped_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1600x970") << QSize(1600, 970);
        QTest::newRow("short 1100x620") << QSize(1100, 620);
    }
    // The results appear only once a date is typed, so the dialog needs more room than when it
    // opened. It must find that room without squeezing the fields or outgrowing the window, which
    // the 620 px row makes tight.
    void theDialogGrowsWithWhatIsTyped()
    {
        QFETCH(QSize, window);
        openRecord(womanNotFollowed(), window);
        PregnancyDialog *dialog = openCreation();
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY2(layoutcheck::faults(dialog).isEmpty(), qPrintable(layoutcheck::faults(dialog).join('\n')));
        // Taken while weeks, term and progress are still hidden; it is the lower bound for the
        // height once they show.
        const int before = dialog->height();
        // Both dates typed: the weeks, the term and the progress appear below them.
        typeIntoPregnancyField(dialog->lastPeriodField(), QStringLiteral("15/01/2024"));
        typeIntoPregnancyField(dialog->startField(), QStringLiteral("22/01/2024"));
        QTRY_VERIFY(dialog->progressBar()->isVisible());
        // Retried, because the layout settles through posted events after the hidden widgets
        // appear. The same checks before typing need no such wait.
        QTRY_VERIFY2(layoutcheck::faults(dialog).isEmpty(), qPrintable(layoutcheck::faults(dialog).join('\n')));
        QVERIFY(dialog->height() >= before);
        QVERIFY(dialog->height() <= app->window.height());
        // What was typed is there to read, whole, in a field of its full height.
        for (LabeledTextField *field : {dialog->lastPeriodField(), dialog->startField()}) {
            QWidget *editor = field->editor();
            QVERIFY(editor->height() >= editor->minimumSizeHint().height());
            // height() alone would miss a field that has its full size but is partly clipped by a
            // parent. visibleRegion() leaves out what ancestors cut off.
            QVERIFY(editor->visibleRegion().boundingRect().height() >= editor->minimumSizeHint().height());
        }
        const QRect term(dialog->termLabel()->mapTo(dialog, QPoint(0, 0)), dialog->termLabel()->size());
        QVERIFY(dialog->rect().contains(term));
        QVERIFY(dialog->termLabel()->height() >= dialog->termLabel()->sizeHint().height());
        // A click on the second date lands in it.
        QWidget *start = dialog->startField()->editor();
        // childAt returns the widget that would receive a click at that point. Anything lying over
        // the field, or a field pushed out of the visible area, would give another result.
        QCOMPARE(dialog->childAt(start->mapTo(dialog, start->rect().center())), start);
    }

    // At 330 px the content cannot fit, so the dialog must stay within the window and let its body
    // scroll. A scroll range above 0 proves that the overflow went there and was not cut off.
    void aShortWindowScrollsTheDialog()
    {
        openRecord(womanNotFollowed(), {1000, 330});
        PregnancyDialog *dialog = openCreation();
        typeIntoPregnancyField(dialog->lastPeriodField(), QStringLiteral("15/01/2024"));
        QTRY_VERIFY(dialog->progressBar()->isVisible());
        QTRY_VERIFY2(layoutcheck::faults(dialog).isEmpty(), qPrintable(layoutcheck::faults(dialog).join('\n')));
        QVERIFY(dialog->height() <= app->window.height());
        auto *body = dialog->findChild<QScrollArea *>(QStringLiteral("pregnancyBody"));
        QVERIFY(body);
        QTRY_VERIFY(body->verticalScrollBar()->maximum() > 0);
        QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("savePregnancyButton"))->isVisible());
    }

    // The two refusals show in different places. With nothing typed no single field is at fault,
    // so a toast speaks; an impossible date is reported under its own field. The empty
    // fieldMessage selects the first case.
    void missingOrImpossibleDatesSendNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fieldMessage");
        QTest::newRow("nothing typed") << "" << "";
        QTest::newRow("31 February") << "31/02/2024" << LabeledTextField::invalidDateMessage;
    }
    void missingOrImpossibleDatesSendNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, fieldMessage);
        openRecord(womanNotFollowed());
        PregnancyDialog *dialog = openCreation();
        if (!typed.isEmpty())
            typeIntoPregnancyField(dialog->startField(), typed);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        if (fieldMessage.isEmpty())
            QTRY_VERIFY(toastText().contains(PregnancyDialog::missingDates));
        else
            QTRY_COMPARE(dialog->startField()->validationMessage(), fieldMessage);
        // A refused save leaves the dialog open with the text exactly as typed, the impossible
        // date included, so that it can be corrected.
        QVERIFY(shownPregnancyDialog() == dialog);
        QCOMPARE(dialog->startField()->text(), typed);
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/pregnancies/")).isEmpty());
    }

    // The red line under a refused date follows the correction as it is typed.
    void aCorrectedDateLosesItsMessage()
    {
        openRecord(womanNotFollowed());
        PregnancyDialog *dialog = openCreation();
        typeIntoPregnancyField(dialog->startField(), QStringLiteral("31/02/2024"));
        // The first message comes from pressing save. From then on the field checks itself at each
        // change, which the rest of this test relies on.
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        auto *message = dialog->startField()->findChild<QLabel *>(QStringLiteral("validationMessage"));
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->text(), LabeledTextField::invalidDateMessage);
        typeIntoPregnancyField(dialog->startField(), QStringLiteral("01/02/2024"));
        QVERIFY(!message->isVisible());
        QCOMPARE(dialog->startField()->shownMessage(), QString());
        // Wrong again, it says so again without a press on "Enregistrer".
        QTest::keyClick(dialog->startField()->editor(), Qt::Key_Backspace);
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), LabeledTextField::invalidDateMessage);
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/pregnancies/")).isEmpty());
    }

    void aRefusedCreationKeepsTheDialogAndItsDates_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << R"({"succeeded": false, "messages": ["Dossier verrouillé", "Réessayez plus tard"],
                                        "data": null})"
                                 << "Exception\u00a0: Dossier verrouillé,Réessayez plus tard";
        // A success whose identifier is 0 saved no pregnancy.
        QTest::newRow("identifier 0") << R"({"succeeded": true, "code": 200, "messages": [], "data": 0})"
                                      << "Le suivi de grossesse n'a pas été enregistré.";
    }
    // Both rows must end alike although one reply says it succeeded: the dialog stays, the date
    // stays, and the state gains no pregnancy.
    void aRefusedCreationKeepsTheDialogAndItsDates()
    {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        const int id = womanNotFollowed();
        openRecord(id);
        Failure refusal;
        refusal.body = OrderedJson::parse(reply.toStdString());
        // Must be set before the save button is pressed, so that the creation request meets the
        // prepared reply.
        fixture->server().fail("POST", QStringLiteral("/api/v1/pregnancies/create"), refusal);
        PregnancyDialog *dialog = openCreation();
        typeIntoPregnancyField(dialog->startField(), QStringLiteral("15/03/2024"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // In the refused row the server's two messages are shown joined by a comma without a
        // space, which is why the expected text has none.
        QTRY_VERIFY2(toastText().contains(shown), qPrintable(toastText()));
        QVERIFY(toastText().contains(QStringLiteral("Erreur lors de la création du suivi de grossesse")));
        // The toast and the release of the button need not come in the same step, so the end of
        // the busy state is waited for separately.
        QTRY_VERIFY(!dialog->saveButton()->isBusy());
        QVERIFY(shownPregnancyDialog() == dialog);
        QCOMPARE(dialog->startField()->text(), QStringLiteral("15/03/2024"));
        QVERIFY(!state().pregnancy);
    }

    void aCreationShowsTheCard()
    {
        const int id = womanNotFollowed();
        openRecord(id);
        // The card is part of the page before any pregnancy exists and is merely hidden. The same
        // pointer can therefore be used after the creation to see it appear.
        PregnancyCard *card = app->root->findChild<PregnancyCard *>();
        QVERIFY(card);
        QVERIFY(!card->isVisible());
        PregnancyDialog *dialog = openCreation();
        typeIntoPregnancyField(dialog->startField(), QStringLiteral("15/03/2024"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // The dialog closes once the save has gone through, so waiting for that also ensures that
        // the request is recorded before it is counted.
        QTRY_VERIFY(!shownPregnancyDialog());
        const QList<RecordedRequest> sent = fixture->server().requestsTo(QStringLiteral("/api/v1/pregnancies/create"));
        QCOMPARE(sent.size(), 1);
        const Json body = sent.first().json();
        QCOMPARE(body["patientId"].get<int>(), id);
        QCOMPARE(QString::fromStdString(body["startDatePregnancy"].get<std::string>()), QStringLiteral("2024-03-15"));
        QCOMPARE(QString::fromStdString(body["estimatedDeliveryDate"].get<std::string>()), QStringLiteral("2024-12-20"));
        QVERIFY(body["lastPeriodDate"].is_null());
        QTRY_VERIFY(card->isVisible());
        QVERIFY(state().pregnancy);
        // The dialog sends identifier 0 for a new follow-up; a positive one in the state shows
        // that the server's answer was taken over.
        QVERIFY(state().pregnancy->id > 0);
        QCOMPARE(card->lastPeriodLabel()->text(), QStringLiteral("Dernières règles\u00a0: Non renseignée"));
        // 31 days from 15 March to the fixed 15 April make 4 full weeks. With no last period the
        // count starts from the start date.
        QCOMPARE(card->weeksLabel()->text(), QStringLiteral("(4 SA)"));
        QCOMPARE(card->datesLabel()->text(),
                 QStringLiteral("Début de grossesse\u00a0: 15/03/2024 Estimation du terme\u00a0: 20/12/2024"));
        // What was saved comes back with the next details.
        QVERIFY(patients().find(id)->isPregnant);
    }

    // The creation's answer comes only after the client gave up; the doctor
    // presses again, in the same dialog or in one closed and opened again for
    // the same patient: one follow-up is created, and what was shown in
    // between said its outcome was unknown.
    void aTimedOutPregnancyPressedAgainIsCreatedOnce_data()
    {
        testing::addArrivalAndReopenRows(QStringLiteral("dialog closed and opened again"));
    }
    void aTimedOutPregnancyPressedAgainIsCreatedOnce()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        const int id = womanNotFollowed();
        openRecord(id);
        RecordStore &records = fixture->server().practice().part<RecordStore>();
        // Reads the follow-up's identifier directly from the server's store, whatever the client
        // believes, and gives 0 when none is stored. It looks the patient up again at each call
        // because isPregnant can change between calls.
        const auto storedId = [&]() -> int {
            const StoredRecord &record = records.recordOf(id, patients().find(id)->isPregnant);
            return record.pregnancy ? (*record.pregnancy)["id"].get<int>() : 0;
        };
        PregnancyDialog *dialog = openCreation();
        typeIntoPregnancyField(dialog->lastPeriodField(), QStringLiteral("01/02/2024"));
        // Holds back the answer to the next creation until the client has given up. With arrived
        // true the server has stored the follow-up all the same; with false it has nothing, as the
        // check on first confirms.
        testing::answerNextTooLate(fixture->server(), "POST", QStringLiteral("/api/v1/pregnancies/create"), arrived);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // Checked without waiting: the button must be busy as soon as it is pressed, so that a
        // further click cannot send a second creation.
        QVERIFY(dialog->saveButton()->isBusy());
        // The client's own time limit has to run out here, so this wait gets a timeout longer than
        // that limit.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->saveButton()->isBusy(), testing::pastSilenceMs());
        // Copied now because the second press can bring other toasts. The wording is checked at
        // the very end against this copy.
        const QString said = toastText();
        QVERIFY(shownPregnancyDialog() == dialog);
        QCOMPARE(dialog->lastPeriodField()->text(), QStringLiteral("01/02/2024"));
        QVERIFY(!state().pregnancy);
        const int first = storedId();
        QCOMPARE(first > 0, arrived);
        if (reopened) {
            // Closed by "Annuler", the typing dropped as the question offers.
            const QString cancelled = testing::cancelDroppingTyping(dialog->findChild<CancelEntryButton *>(), [&] { return !shownPregnancyDialog(); });
            QVERIFY2(cancelled.isEmpty(), qPrintable(cancelled));
            dialog = openCreation();
            // The same date as before, so that the second press asks for the same follow-up as the
            // first.
            typeIntoPregnancyField(dialog->lastPeriodField(), QStringLiteral("01/02/2024"));
        }
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!shownPregnancyDialog());
        // If the first request was stored, the second press must find that follow-up and send no
        // other creation, so one request in all. If it was lost, a second request is the only way
        // to get one stored.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/pregnancies/create")).size(), arrived ? 1 : 2);
        QVERIFY(storedId() > 0);
        // Adopted, it is the one stored first: no second follow-up replaced it.
        if (arrived)
            QCOMPARE(storedId(), first);
        QVERIFY(state().pregnancy);
        QCOMPARE(state().pregnancy->id, storedId());
        QVERIFY2(said.contains(QStringLiteral("Le suivi de grossesse a peut-être déjà été enregistré")), qPrintable(said));
        // Announcing a failure would be wrong in the rows where the follow-up was in fact stored,
        // so the message must leave the outcome open.
        QVERIFY2(!said.contains(QStringLiteral("Erreur lors de la création")), qPrintable(said));
        // Lets go of the answer still held back, now that every check is done.
        fixture->server().releaseHeld();
    }

    void theDatesWrapInANarrowColumn_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("a consultation's column, 260 px") << 260;
        QTest::newRow("320 px") << 320;
        QTest::newRow("wide, 700 px") << 700;
    }
    // A long line of dates must wrap in a narrow column, without a sideways scroll bar and without
    // losing text. The record is opened first only to fill the state that the card reads.
    void theDatesWrapInANarrowColumn()
    {
        QFETCH(int, width);
        openRecord(followedWoman());
        QTRY_VERIFY(state().pregnancy);
        // The card as a consultation places it, in a column of that width.
        QWidget column;
        auto *layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *card = new PregnancyCard(12, &column);
        layout->addWidget(card);
        // Takes up the spare height of the 500 px column. Without it the card could be stretched,
        // and a label given too little height would go unnoticed.
        layout->addStretch();
        column.resize(width, 500);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        QTRY_VERIFY(card->isVisible() && card->datesLabel()->isVisible());
        for (QScrollBar *bar : card->findChildren<QScrollBar *>())
            QVERIFY2(!bar->isVisible(), "the dates scroll sideways");
        QLabel *dates = card->datesLabel();
        QVERIFY(dates->text().contains(QStringLiteral("Estimation du terme\u00a0: ")));
        // Whole: inside the card, and as tall as its lines at its width.
        QVERIFY2(dates->visibleRegion().boundingRect() == dates->rect(),
                 qPrintable(QStringLiteral("%1 of %2 px shown").arg(dates->visibleRegion().boundingRect().width())
                                .arg(dates->width())));
        QVERIFY(card->rect().contains(QRect(dates->mapTo(card, QPoint()), dates->size())));
        // A wrapping label needs more height the narrower it is, so its need is asked for at its
        // actual width. Its size hint serves only when the height does not depend on the width.
        const int needed = dates->hasHeightForWidth() ? dates->heightForWidth(dates->width()) : dates->sizeHint().height();
        QVERIFY2(dates->height() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(dates->height()).arg(needed)));
    }

    // The limit itself is excluded: at 600 px there is no button, at 601 px there is one.
    void theEditButtonNeedsAWideWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("offered");
        QTest::newRow("600 px") << 600 << false;
        QTest::newRow("601 px") << 601 << true;
    }
    void theEditButtonNeedsAWideWindow()
    {
        QFETCH(int, width);
        QFETCH(bool, offered);
        openRecord(followedWoman(), {1280, 800});
        PregnancyCard *card = app->root->findChild<PregnancyCard *>();
        QVERIFY(card);
        // The record is opened wide and then resized, so the card has to react to the change and
        // not only to the width at which it was built.
        app->window.resize(width, 800);
        QTRY_COMPARE(app->window.width(), width);
        // isVisibleTo(card) asks whether the button would show if the card did. The result then
        // depends on the button's own state and not on what a narrow window hides around it.
        QTRY_COMPARE(card->editButton()->isVisibleTo(card), offered);
    }

    // The back-end lets carers alone start or change a follow-up: a secretary
    // is offered neither, whatever the window; a carer is offered both.
    void onlyACarerIsOfferedThePregnancyWrites_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("offered");
        QTest::newRow("secretary") << QStringLiteral("secretariat") << false;
        QTest::newRow("doctor") << QStringLiteral("dr.elamrani") << true;
        QTest::newRow("locum") << QStringLiteral("dr.moreau") << true;
        QTest::newRow("administrator") << QStringLiteral("admin") << true;
    }
    void onlyACarerIsOfferedThePregnancyWrites()
    {
        QFETCH(QString, user);
        QFETCH(bool, offered);
        // Replaces the doctor signed in by init(). It must come before openRecord(), so that the
        // page is built for this user.
        fixture->signInAs(user);
        openRecord(followedWoman(), {1280, 800});
        PregnancyCard *card = app->root->findChild<PregnancyCard *>();
        QVERIFY(card);
        QTRY_VERIFY(card->isVisible());
        QCOMPARE(card->editButton()->isVisibleTo(card), offered);
        // A change of width makes the card decide again about its button. The wider window must
        // not bring it back for a secretary.
        app->window.resize(1400, 860);
        QTRY_COMPARE(app->window.width(), 1400);
        QCOMPARE(card->editButton()->isVisibleTo(card), offered);

        // The second half needs a patient without a follow-up, since the tile starts one. Window
        // and route are dropped first, so that the tab found below belongs to the new record.
        app.reset();
        appRouter().reset();
        openRecord(womanNotFollowed(), {1280, 800});
        PatientHistoryTab *tab = nullptr;
        QTRY_VERIFY((tab = historyTab()));
        ActionTile *tile = tab->findChild<ActionTile *>(QStringLiteral("pregnancyTile"));
        // The tile has to exist for every user; for a secretary it is hidden and not missing.
        QVERIFY(tile);
        QCOMPARE(tile->isVisible(), offered);
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/pregnancies/")).isEmpty());
    }

    // The record opens with its lists; only the card says that the
    // follow-up could not be read, and it offers no edit of it.
    void anUnreadablePregnancyIsSaidOnItsCard_data()
    {
        QTest::addColumn<QString>("pregnancy"); // empty: a date of the wrong type inside it
        QTest::newRow("a mistyped date") << QString();
        QTest::newRow("a text") << R"("x")";
        QTest::newRow("a list") << "[]";
        QTest::newRow("a number") << "5";
    }
    // Damages the pregnancy alone within otherwise good details, in two ways: one date of the
    // wrong type inside it, or something that is no object in its place. The failure must stay
    // confined to the card.
    void anUnreadablePregnancyIsSaidOnItsCard()
    {
        QFETCH(QString, pregnancy);
        const int id = followedWoman();
        if (pregnancy.isEmpty()) {
            // Prepared before openRecord(), because opening the record is what requests the
            // details.
            fixture->server().fail("GET", QStringLiteral("/api/v1/patients/:id/details"),
                                   Failure{.mistypeKey = QStringLiteral("data.pregnancy.estimatedDeliveryDate")});
        } else {
            // Starts from the patient's real details and swaps only the pregnancy, so nothing else
            // in the answer can be the reason for a failure. The row's text is parsed as JSON,
            // hence the quotes inside "a text".
            OrderedJson details = PatientStore::detailsJson(*patients().find(id));
            details["isPregnant"] = true;
            details["pregnancy"] = OrderedJson::parse(pregnancy.toStdString());
            fixture->server().fail("GET", QStringLiteral("/api/v1/patients/:id/details"),
                                   Failure{.body = ok(details).body});
        }
        openRecord(id);
        QCOMPARE(state().patient.id, id);
        QCOMPARE(state().errorMessage(), QString());
        PregnancyCard *card = nullptr;
        QTRY_VERIFY((card = app->root->findChild<PregnancyCard *>()) && card->isVisible());
        QVERIFY(card->unreadableLabel()->isVisible());
        QCOMPARE(card->unreadableLabel()->text(), QStringLiteral("Le suivi de grossesse n'a pas pu être lu."));
        // Nothing may be shown as if it had been read, and editing is not offered, since a save
        // would start from data the client does not have.
        QVERIFY(!card->lastPeriodLabel()->isVisible());
        QVERIFY(!card->progressBar()->isVisible());
        QVERIFY(!card->editButton()->isVisible());
        QVERIFY(!toastText().contains(QStringLiteral("Erreur lors de la récupération du patient")));
        // The other parts of the record must still have been requested: the unreadable pregnancy
        // may not stop the loading halfway.
        QVERIFY(!fixture->server().requestsTo(QStringLiteral("/api/v1/todoTasks/activated/")).isEmpty());
        QVERIFY(!fixture->server().requestsTo(QStringLiteral("/api/v1/TrackingData/patient/")).isEmpty());
    }

    void editingWorksOnACopy()
    {
        const int id = followedWoman();
        openRecord(id);
        PregnancyCard *card = app->root->findChild<PregnancyCard *>();
        QTRY_VERIFY(card && card->isVisible());
        // A copy by value, so that a change made to the state through the dialog would show up as
        // a difference.
        const Pregnancy before = *state().pregnancy;
        QTest::mouseClick(card->editButton(), Qt::LeftButton);
        PregnancyDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownPregnancyDialog()));
        typeIntoPregnancyField(dialog->startField(), QStringLiteral("01/04/2024"));
        // Checked while the dialog is still open: typing may change the dialog's own form only.
        QCOMPARE(state().pregnancy->startDatePregnancy, before.startDatePregnancy);
        // Discards the dialog without saving or cancelling. It is also gone at once, so the next
        // search can find only the newly opened one.
        delete dialog;
        QCOMPARE(state().pregnancy->startDatePregnancy, before.startDatePregnancy);
        QTest::mouseClick(card->editButton(), Qt::LeftButton);
        QTRY_VERIFY((dialog = shownPregnancyDialog()));
        typeIntoPregnancyField(dialog->startField(), QStringLiteral("01/04/2024"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!shownPregnancyDialog());
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/pregnancies/update")).size(), 1);
        // Only a successful save carries the new date into the state, through the update address
        // and in a single request. The card then follows the state, which is waited for.
        QCOMPARE(state().pregnancy->startDatePregnancy, QDate(2024, 4, 1));
        QTRY_VERIFY(card->datesLabel()->text().startsWith(QStringLiteral("Début de grossesse\u00a0: 01/04/2024")));
    }
};

// Provides a main() with a QApplication, which real widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this .cpp; without it the meta-object that lists the
// test slots would not be defined.
QTEST_MAIN(TestPregnancy)
#include "tst_pregnancy.moc"
