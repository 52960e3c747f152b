// The record's administrative tab: it edits a copy of the patient, and only a
// successful save reaches the record.
#include "frame/app/RootApp.h"
#include "tests/patients/PatientTestSupport.h"
#include "tests/support/AppWindow.h"
#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/SuggestionList.h"
#include "patients/antecedents/AntecedentsMenuCard.h"
#include "patients/lifestyle/LifestyleCard.h"
#include "patients/creation/BirthplacePicker.h"
#include "patients/creation/PatientIdentityForm.h"
#include "patients/record/PatientAdministrativeTab.h"
#include "patients/record/PatientRecordHeader.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordSectionMenu.h"
#include "patients/record/RecordSectionTile.h"
#include "standin/PatientStore.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace patienttests;
using namespace standin;

namespace {

// Arms the answer ahead of time: both cancel tests call this before clicking Cancel, so the reply
// is already in place when the question opens during that click.
void confirmNextQuestion()
{
    // Typing dropped, when the question is the typing guard's.
    testing::answerNextQuestion(true);
}

// Finds the field by its name in the form and returns its editor, or null when the editor is not a
// QLineEdit. The result of field() is dereferenced at once, so the name must be one the form
// knows.
QLineEdit *lineOf(PatientIdentityForm *form, const char *name)
{
    return qobject_cast<QLineEdit *>(form->field(QString::fromLatin1(name))->editor());
}

// Replaces the text through key events rather than setText(), which would not emit textEdited, so
// the form reacts as it does to a user. The selection makes one Backspace clear the whole line.
// The texts passed here are plain ASCII; a name that may carry accents goes through
// testing::typeFrench instead.
void retype(QLineEdit *line, const QString &text)
{
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, text);
}

// Searches the top-level windows, as the dialog is not looked up under the page. Hidden dialogs
// are skipped because a closed one can still exist for a while, so null also serves the tests as
// the sign that the dialog has closed.
LifestyleDialog *shownLifestyleDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<LifestyleDialog *>(top))
            if (dialog->isVisible())
                return dialog;
    return nullptr;
}

} // namespace

class TestRecordAdmin : public QObject
{
    Q_OBJECT

private:
    // Declared before the window so that, with members destroyed in reverse order, the window
    // still goes first if cleanup() has not already released both.
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;
    int patientId = 0;

    // Returns a reference to the shared state, so each call reads the record as it is at that
    // moment. Tests that need an earlier value copy it into a local first.
    PatientRecordState &state() { return RootStates::get<PatientRecordState>(); }
    // Looks the page up again on each call instead of keeping a pointer. It needs the window, so
    // openAdministrative() must have run before.
    PatientRecordPage *page() const { return app->root->findChild<PatientRecordPage *>(); }

    // Opens the window, routes to the patient chosen by init(), waits for the record to load, then
    // clicks the tile and waits for the tab. It returns null if the tab does not appear in time,
    // which is why each test checks the pointer before going on.
    PatientAdministrativeTab *openAdministrative()
    {
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        appRouter().go(QStringLiteral("/patient/%1/details").arg(patientId));
        // On failure QTRY_VERIFY executes a bare return, which does not compile in a function
        // returning a pointer. The lambda gives it a void function to leave; a timeout is recorded
        // as a failure, but the lines below still run.
        [&] { QTRY_VERIFY(!state().isLoading()); }();
        QTest::mouseClick(page()->menu()->tile(QStringLiteral("ADMINISTRATIVE")), Qt::LeftButton);
        // The tab replaces the one shown once the guard has let it go, which
        // a slow machine may not do before the click returns.
        PatientAdministrativeTab *tab = nullptr;
        // The predicate assigns tab as it tests it. The cast gives null while another view is
        // current, so the wait ends with tab pointing at the administrative view.
        if (!QTest::qWaitFor(
                [&] { return (tab = qobject_cast<PatientAdministrativeTab *>(page()->panelHost()->currentView())); },
                testing::defaultWaitMs()))
            return nullptr;
        return tab;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so a test starts with a new
    // fixture, a new sign-in and a reset router.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        appRouter().reset();
        auto &store = fixture->server().practice().part<PatientStore>();
        // Takes the first active patient who has a birthday and whose gender is exactly "male".
        // Should none match, patientId keeps its former value, 0 on the first run.
        for (const StoredPatient *p : store.active())
            if (p->birthday && p->gender == QLatin1String("male")) {
                patientId = p->id;
                break;
            }
    }
    // Runs even when a test stopped at a failed check. The window goes before the fixture, so no
    // widget is left using a server that has been destroyed.
    void cleanup()
    {
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    // Follows a typed name through Cancel: the record stays as it was, the line returns to the
    // record's value, and no save request leaves.
    void cancellingRestoresTheRecordValues()
    {
        PatientAdministrativeTab *tab = openAdministrative();
        QVERIFY(tab);
        QVERIFY(page()->menu()->tile(QStringLiteral("ADMINISTRATIVE"))->isSelected());
        const QString lastName = state().patient.lastName;
        QLineEdit *line = lineOf(tab->form(), "lastNameField");
        QCOMPARE(line->text(), lastName);
        retype(line, QStringLiteral("ZEROUALI"));
        QCOMPARE(state().patient.lastName, lastName); // the record is untouched while typing
        confirmNextQuestion();
        QTest::mouseClick(tab->cancelButton(), Qt::LeftButton);
        // The line is looked up again on each try, so the check holds whether the form is refilled
        // or rebuilt.
        QTRY_COMPARE(lineOf(tab->form(), "lastNameField")->text(), lastName);
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/patients/save")).isEmpty());
    }

    // Types names in the wrong case to see them normalised on the way out, "martin" to "MARTIN"
    // and "jEAN" to "Jean", then checks the request body, the header and the state.
    void savingSendsTheBodyAndUpdatesTheHeader()
    {
        PatientAdministrativeTab *tab = openAdministrative();
        QVERIFY(tab);
        retype(lineOf(tab->form(), "lastNameField"), QStringLiteral("martin"));
        retype(lineOf(tab->form(), "firstNameField"), QStringLiteral("jEAN"));
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        // The success toast shows that the reply has been handled, so the request list and the
        // state can be read after it.
        QTRY_VERIFY(toastText().contains(QStringLiteral("Le Patient a été enregistré avec succès")));
        const QList<RecordedRequest> sent = fixture->server().requestsTo(QStringLiteral("/api/v1/patients/save"));
        QCOMPARE(sent.size(), 1);
        const Json body = sent.first().json();
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        // Order as received: nlohmann's Json sorts keys, so read the raw text.
        const QByteArray raw = sent.first().body;
        // Holds each key's byte offset in the raw body, as text. The search includes the quotes
        // and the colon, so "id" cannot match the end of "bornCountryId". A missing key gives -1,
        // which breaks the rising order checked below for any key after the first.
        QStringList order;
        for (const char *key : {"id", "firstName", "lastName", "maidenName", "gender", "bornCountryId", "address",
                                "birthday", "phone", "email", "occupation", "updatedBy", "updatedDate",
                                "identityNumber"})
            order << QString::number(raw.indexOf(QByteArray("\"") + key + "\":"));
        for (int i = 1; i < order.size(); ++i)
            QVERIFY2(order[i].toInt() > order[i - 1].toInt(), qPrintable(QString::fromUtf8(raw)));
        // The list above has 14 names, so a count of 14 also rules out an extra key.
        QCOMPARE(keys.size(), 14);
        QCOMPARE(body["id"].get<int>(), patientId);
        QCOMPARE(QString::fromStdString(body["lastName"].get<std::string>()), QStringLiteral("MARTIN"));
        QCOMPARE(QString::fromStdString(body["firstName"].get<std::string>()), QStringLiteral("Jean"));
        QCOMPARE(body["updatedBy"].get<int>(), fixture->storage().getInt(QStringLiteral("userId")));
        PatientRecordHeader *header = page()->header();
        // The header's name is compared in upper case, so this check does not depend on the case
        // in which the label shows it.
        QTRY_COMPARE(header->lastNameLabel()->text().toUpper(), QStringLiteral("MARTIN"));
        QCOMPARE(state().patient.firstName.toLower(), QStringLiteral("jean"));
    }

    // The tab saves its own fields onto the record as it is now: a way of
    // life and a profession saved beside it meanwhile are neither lost on
    // screen nor sent back as they were when the tab opened.
    void aLifestyleSavedMeanwhileSurvivesTheTabsSave()
    {
        PatientAdministrativeTab *tab = openAdministrative();
        QVERIFY(tab);
        // Kept for the check further down that the new profession differs from the old one; if
        // they were equal, the test could not tell a preserved value from a stale one.
        const QString formerOccupation = state().patient.occupation;
        retype(lineOf(tab->form(), "lastNameField"), QStringLiteral("martin"));

        AntecedentsMenuCard *menu = page()->menu()->antecedents();
        if (!menu->isExpanded())
            QTest::mouseClick(menu->headerButton(), Qt::LeftButton);
        // The height tells that the card has unfolded far enough for the button to receive a
        // click.
        QTRY_VERIFY(menu->lifestyleButton()->height() > 0);
        QTest::mouseClick(menu->lifestyleButton(), Qt::LeftButton);
        LifestyleDialog *dialog = nullptr;
        // The inner parentheses mark the assignment as intended; the wait ends once a visible
        // dialog has been stored.
        QTRY_VERIFY((dialog = shownLifestyleDialog()));
        retype(qobject_cast<QLineEdit *>(dialog->card()->physicalActivityField()->editor()), QStringLiteral("Natation"));
        retype(qobject_cast<QLineEdit *>(dialog->card()->occupationField()->editor()), QStringLiteral("Pharmacien"));
        QVERIFY(formerOccupation != QStringLiteral("Pharmacien"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!shownLifestyleDialog());
        QTRY_COMPARE(state().patient.occupation, QStringLiteral("Pharmacien"));
        QCOMPARE(state().patient.lifestyle.physicalActivity, QStringLiteral("Natation"));

        // Forgets what was sent so far, so the count of one below covers the tab's save alone.
        fixture->server().clearRequests();
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Le Patient a été enregistré avec succès")));
        const QList<RecordedRequest> sent = fixture->server().requestsTo(QStringLiteral("/api/v1/patients/save"));
        QCOMPARE(sent.size(), 1);
        const Json body = sent.first().json();
        QCOMPARE(QString::fromStdString(body["lastName"].get<std::string>()), QStringLiteral("MARTIN"));
        QCOMPARE(QString::fromStdString(body["occupation"].get<std::string>()), QStringLiteral("Pharmacien"));
        // The record keeps both: the tab's name and the way of life saved beside it.
        QCOMPARE(state().patient.lastName, QStringLiteral("MARTIN"));
        QCOMPARE(state().patient.occupation, QStringLiteral("Pharmacien"));
        QCOMPARE(state().patient.lifestyle.physicalActivity, QStringLiteral("Natation"));
        // The next lifestyle save starts from what the record holds, not from an empty way of life.
        QTest::mouseClick(menu->lifestyleButton(), Qt::LeftButton);
        // The search is repeated and dialog reassigned, since the pointer from the first opening
        // may no longer be valid.
        QTRY_VERIFY((dialog = shownLifestyleDialog()));
        QCOMPARE(dialog->card()->physicalActivityField()->text(), QStringLiteral("Natation"));
        QCOMPARE(dialog->card()->occupationField()->text(), QStringLiteral("Pharmacien"));
        // Checks the server's stored patient as well as the screen. An unset occupation reads as
        // an empty string, so it fails the comparison instead of reading an empty optional.
        QCOMPARE(fixture->server().practice().part<PatientStore>().find(patientId)->occupation.value_or(QString()),
                 QStringLiteral("Pharmacien"));
    }

    // Each row pairs the server's reply with the text the toast must contain. In the first, the
    // two messages are expected joined by a comma and a space: "CIN déjà utilisé, Refus".
    void aRefusedSaveKeepsTheTypedValues_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << R"({"succeeded": false, "code": 400, "messages": ["CIN déjà utilisé", "Refus"]})"
                                 << "CIN déjà utilisé, Refus";
        // Answered as a success, yet the back-end says it saved nothing.
        QTest::newRow("data false") << R"({"succeeded": true, "code": 200, "messages": [], "data": false})"
                                    << "Le patient n'a pas été enregistré.";
    }
    void aRefusedSaveKeepsTheTypedValues()
    {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        PatientAdministrativeTab *tab = openAdministrative();
        QVERIFY(tab);
        const QString recordName = state().patient.lastName;
        // Sets the reply for the save route before the click, so the tab's request meets the
        // refusal.
        fixture->server().fail("POST", QStringLiteral("/api/v1/patients/save"),
                               Failure{.body = OrderedJson::parse(reply.toStdString())});
        retype(lineOf(tab->form(), "lastNameField"), QStringLiteral("BERRADA"));
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur lors de l'enregistrement du patient")));
        QVERIFY2(toastText().contains(shown), qPrintable(toastText()));
        // Matters most for the "data false" row, whose reply has succeeded set to true and must
        // still not be announced as a save.
        QVERIFY(!toastText().contains(QStringLiteral("Le Patient a été enregistré avec succès")));
        // After a refusal the two sides differ on purpose: the form keeps "BERRADA" for another
        // attempt, while the record and header keep the former name.
        QCOMPARE(lineOf(tab->form(), "lastNameField")->text(), QStringLiteral("BERRADA"));
        QCOMPARE(state().patient.lastName, recordName);
        QCOMPARE(page()->header()->lastNameLabel()->text(), recordName);
    }

    void anUnpickedBirthplaceIsRefusedNotSentAsTheFormerCountry()
    {
        PatientAdministrativeTab *tab = openAdministrative();
        QVERIFY(tab);
        BirthplacePicker *picker = tab->form()->birthplacePicker();
        const QString country = state().patient.bornCountry.name;
        // The patient must have a country on record, or there would be no former country for the
        // save to send by mistake.
        QVERIFY(!country.isEmpty());
        retype(picker->field()->editor(), QStringLiteral("Atlantide"));
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Le formulaire n'est pas valide")));
        QVERIFY(picker->messageLabel()->isVisible());
        QCOMPARE(picker->messageLabel()->text(), BirthplacePicker::unpickedMessage);
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/patients/save")).isEmpty());

        // A country picked from the suggestions is what the save sends.
        retype(picker->field()->editor(), QStringLiteral("Tunis"));
        // The list may not exist yet while suggestions load, so the pointer is tested before its
        // rows on each try.
        QTRY_VERIFY(picker->field()->suggestions() && !picker->field()->suggestions()->rows().isEmpty());
        QTest::mouseClick(picker->field()->suggestions()->rows().first(), Qt::LeftButton);
        QTRY_COMPARE(picker->field()->text(), QStringLiteral("Tunisie"));
        QVERIFY(!picker->messageLabel()->isVisible());
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/patients/save")).size(), 1);
        const Json body = fixture->server().requestsTo(QStringLiteral("/api/v1/patients/save")).first().json();
        // The body carries the picked country's id, 34 for "Tunisie", and not the text typed in
        // the field.
        QCOMPARE(body["bornCountryId"].get<int>(), 34);
    }

    // A corrected date loses its red line as it is typed; an emptied
    // birthplace is refused where it is typed, never saved as the country it
    // held.
    void aCorrectedDateSavesAndAnEmptiedBirthplaceIsRefused()
    {
        PatientAdministrativeTab *tab = openAdministrative();
        QVERIFY(tab);
        LabeledTextField *birthday = tab->form()->field(QStringLiteral("birthdayField"));
        auto *message = birthday->findChild<QLabel *>(QStringLiteral("validationMessage"));
        // February has no 30th, so the message must appear from typing alone, before Save is
        // clicked.
        retype(lineOf(tab->form(), "birthdayField"), QStringLiteral("30/02/1980"));
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), LabeledTextField::invalidDateMessage);
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Le formulaire n'est pas valide")));
        retype(lineOf(tab->form(), "birthdayField"), QStringLiteral("28/02/1980"));
        QVERIFY(!message->isVisible());
        QCOMPARE(birthday->shownMessage(), QString());

        BirthplacePicker *picker = tab->form()->birthplacePicker();
        // Noted before the field is emptied, to compare with the id sent at the end.
        const int country = state().patient.bornCountry.id;
        QLineEdit *place = picker->field()->editor();
        place->setFocus();
        place->selectAll();
        QTest::keyClick(place, Qt::Key_Backspace);
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(picker->messageLabel()->isVisible());
        QCOMPARE(picker->messageLabel()->text(), BirthplacePicker::emptiedMessage);
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/patients/save")).isEmpty());
        // The country's name typed back is the country on record again.
        testing::typeFrench(place, state().patient.bornCountry.name);
        QVERIFY(!picker->messageLabel()->isVisible());
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        // Exactly one request in all: the two refused attempts above sent none.
        QTRY_COMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/patients/save")).size(), 1);
        const Json body = fixture->server().requestsTo(QStringLiteral("/api/v1/patients/save")).first().json();
        // The date typed as 28/02/1980 travels in ISO order, 1980-02-28.
        QCOMPARE(QString::fromStdString(body["birthday"].get<std::string>()), QStringLiteral("1980-02-28"));
        QCOMPARE(body["bornCountryId"].get<int>(), country);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Le Patient a été enregistré avec succès")));
    }

    void cancellingRestoresTheBirthplaceText()
    {
        PatientAdministrativeTab *tab = openAdministrative();
        QVERIFY(tab);
        BirthplacePicker *picker = tab->form()->birthplacePicker();
        const QString country = state().patient.bornCountry.name;
        retype(picker->field()->editor(), QStringLiteral("Atlan"));
        confirmNextQuestion();
        QTest::mouseClick(tab->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(picker->field()->text(), country);
        // The restored text must also count as a valid choice, so a save after Cancel is not
        // refused for an unpicked birthplace.
        QVERIFY(picker->validate());
    }

    // Narrows the window until the page leaves its wide layout, then widens it again, and expects
    // the same tab, the same half-typed text and no new request.
    void resizingKeepsAHalfTypedEdit()
    {
        PatientAdministrativeTab *tab = openAdministrative();
        QVERIFY(tab);
        // A QPointer turns null when its object is deleted, so a tab destroyed by the layout
        // change is detected before tab is used again.
        QPointer<PatientAdministrativeTab> guard(tab);
        retype(lineOf(tab->form(), "lastNameField"), QStringLiteral("BENJELL"));
        const qsizetype requests = fixture->server().requests().size();
        app->window.resize(599, 800);
        QTRY_VERIFY(!page()->isWide());
        // Lets the event loop run in the narrow layout, so queued work such as deferred deletions
        // happens before the window grows back.
        QTest::qWait(50);
        app->window.resize(1280, 800);
        QTRY_VERIFY(page()->isWide());
        QVERIFY(guard);
        QCOMPARE(page()->panelHost()->currentView(), guard.data());
        QCOMPARE(lineOf(tab->form(), "lastNameField")->text(), QStringLiteral("BENJELL"));
        // An unchanged count shows that neither layout change loaded the record again.
        QCOMPARE(fixture->server().requests().size(), requests);
    }
};

QTEST_MAIN(TestRecordAdmin)
#include "tst_record_admin.moc"
