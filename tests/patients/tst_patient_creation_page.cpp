// Patient creation driven for real: from the quick search to the new record.
#include "frame/core/Clock.h"
#include "frame/net/ApiSettings.h"
#include "frame/app/RootApp.h"
#include "tests/support/AppWindow.h"
#include "frame/routing/Router.h"
#include "frame/shell/PageFrame.h"
#include "frame/shell/PatientQuickSearch.h"
#include "frame/shell/TopBar.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/ui/display/Toast.h"
#include "patients/creation/BirthplacePicker.h"
#include "patients/creation/PatientCreationPage.h"
#include "patients/creation/PatientCreationState.h"
#include "patients/creation/PatientIdentityForm.h"
#include "patients/list/PatientsPage.h"
#include "standin/PatientStore.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/ReopenedRows.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using namespace standin;

namespace {

// Key events have to go to the inner line edit, not to the labelled field around it. Null when the
// field's editor is of another kind.
QLineEdit *editorOf(LabeledTextField *field)
{
    return qobject_cast<QLineEdit *>(field->editor());
}

// Joins the texts of all labels in the current toast, each followed by a bar so that two labels
// cannot run together into a false match. Empty when no toast is up.
QString toastTexts()
{
    QString all;
    if (QWidget *toast = currentToast())
        for (QLabel *label : toast->findChildren<QLabel *>())
            all += label->text() + QLatin1Char('|');
    return all;
}

} // namespace

class TestPatientCreationPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    // Declared after the fixture, so it is destroyed before it: the window must not outlive the
    // server its pages talk to.
    std::unique_ptr<testing::AppWindow> app;

    StandinServer &server() { return fixture->server(); }
    // The patients as the server holds them, the proof of what was created whatever the page says.
    PatientStore &store() { return server().practice().part<PatientStore>(); }
    // The patient being typed, as the client's state holds it. It is looked up at each call, so a
    // test need not keep a reference across a change of page.
    Patient &patient() { return RootStates::get<PatientCreationState>().patient; }

    // Opens the creation page in a new window, passing the text on as the quick search does; it
    // fills the names. Returns null when the page does not appear in time.
    PatientCreationPage *open(const QString &text)
    {
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        appRouter().go(QStringLiteral("/patients/creer"), text);
        PatientCreationPage *page = nullptr;
        // The assignment inside the condition keeps the page found by the last try, so no second
        // search is needed.
        if (!QTest::qWaitFor([&] { return (page = app->window.findChild<PatientCreationPage *>()) != nullptr; }, testing::defaultWaitMs()))
            return nullptr;
        return page;
    }
    LabeledTextField *field(PatientCreationPage *page, const char *name)
    {
        return page->form()->field(QString::fromLatin1(name));
    }
    // Picks the creation requests out of everything the server received. A request that led to no
    // patient counts as well, which the tests on refusals and time-outs rely on.
    QList<RecordedRequest> creations()
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : server().requests())
            if (r.rawPath == "/api/v1/patients/create")
                out << r;
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // The server comes first, as signing in needs it. The router is shared by all tests and is
        // emptied so that none starts on the last one's page.
        fixture = std::make_unique<StandinFixture>();
        appRouter().reset();
        fixture->signInAs(QStringLiteral("secretariat"));
    }
    void cleanup()
    {
        // The reverse order of the set-up: the window and its pages go while the router and the
        // server still exist.
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void quickSearchCreationFillsTheForm()
    {
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        appRouter().go(QStringLiteral("/patients"));
        PatientsPage *list = nullptr;
        QTRY_VERIFY((list = app->window.findChild<PatientsPage *>()) != nullptr);
        PatientQuickSearch *search = nullptr;
        // The wide frame may not be there at the first tries, so it is tested before its top bar
        // is asked for.
        QTRY_VERIFY((search = list->wideFrame() ? list->wideFrame()->topBar()->quickSearch() : nullptr) != nullptr);
        search->bar()->setFocus();
        QTest::mouseClick(search->bar(), Qt::LeftButton);
        QTest::keyClicks(search->bar(), QStringLiteral("jean dupont martin"));
        QListWidget *results = nullptr;
        // No stored patient matches these words, so the single row left is the offer to create
        // one. Waiting for its text as well as the count avoids clicking an earlier content of the
        // list.
        QTRY_VERIFY((results = search->results()) != nullptr && results->count() == 1
                    && results->item(0)->text().contains(QStringLiteral("Créer un nouveau patient")));
        // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and
        // not to the list itself.
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(results->item(0)).center());
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/patients/creer"));
        PatientCreationPage *page = nullptr;
        QTRY_VERIFY((page = app->window.findChild<PatientCreationPage *>()) != nullptr);
        // The first word becomes the first name, capitalised; all the words after it become the
        // last name, in capitals.
        QCOMPARE(field(page, "firstNameField")->text(), QStringLiteral("Jean"));
        QCOMPARE(field(page, "lastNameField")->text(), QStringLiteral("DUPONT MARTIN"));
        QCOMPARE(page->form()->birthplacePicker()->field()->text(), QStringLiteral("Maroc"));
        // 24 is the identifier of the country shown. The field's text and the state must agree
        // from the start, since the user may never touch this field.
        QCOMPARE(patient().bornCountryId, 24);
        QVERIFY(page->form()->maleRadio()->isChecked());
    }

    void creatingSendsTheBodyAndOpensTheRecord()
    {
        PatientCreationPage *page = open(QStringLiteral("jean dupont"));
        QVERIFY(page);
        // Digits alone are enough: the field puts the slashes in, as the next check shows.
        QTest::keyClicks(editorOf(field(page, "birthdayField")), QStringLiteral("05031990"));
        QCOMPARE(field(page, "birthdayField")->text(), QStringLiteral("05/03/1990"));
        QTest::keyClicks(editorOf(field(page, "phoneField")), QStringLiteral("0612345678"));
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        // Waits for the request before the change of page, so that a failure tells whether nothing
        // was sent or the answer was not followed.
        QTRY_COMPARE(creations().size(), 1);
        QTRY_VERIFY(appRouter().location().startsWith(QStringLiteral("/patient/")));
        // The address must carry the identifier the server gave, here that of the last patient
        // stored.
        QCOMPARE(appRouter().location(), QStringLiteral("/patient/%1/details").arg(store().patients.last().id));
        // The order of the keys is checked on the raw bytes, as it was sent; the parsed body below
        // serves for the values.
        const QByteArray raw = creations().first().body;
        int at = -1;
        for (const char *key : {"createdBy", "createdDate", "firstName", "lastName", "maidenName", "gender",
                                "bornCountryId", "address", "birthday", "phone", "email", "occupation",
                                "identityNumber", "bloodType"}) {
            // Each key must start after the one before it. A missing key gives -1, which is never
            // greater than the last position, not even for the first key, so absence fails too.
            const int next = int(raw.indexOf(QByteArray("\"") + key + "\":"));
            QVERIFY2(next > at, key);
            at = next;
        }
        const Json body = creations().first().json();
        QCOMPARE(body["firstName"].get<std::string>(), "Jean");
        QCOMPARE(body["lastName"].get<std::string>(), "DUPONT");
        // Shown as day, month, year but sent as year, month, day: 05/03/1990 becomes 1990-03-05.
        QCOMPARE(body["birthday"].get<std::string>(), "1990-03-05");
        QCOMPARE(body["bornCountryId"].get<int>(), 24);
        QCOMPARE(body["gender"].get<std::string>(), "male");
        QCOMPARE(body["phone"].get<std::string>(), "0612345678");
        // Sent although the test never chooses a blood type.
        QCOMPARE(body["bloodType"].get<int>(), 8);
        // The author of the record is the user signed in by init(), looked up on the server rather
        // than written here as a number.
        QCOMPARE(body["createdBy"].get<int>(), server().practice().findUser(QStringLiteral("secretariat"))->id);
    }

    // The back-end is slow: the client gives up before the answer comes. The
    // page says the patient may exist already, keeps the form, and the second
    // press, on the same page or on one left and opened again for the same
    // person, adopts the patient that arrived, or sends it when none did: one
    // patient either way, and its record opens.
    void aTimedOutCreationPressedAgainMakesOnePatient_data()
    {
        // The rows fill the two columns fetched below: whether the first request reached the
        // store, and whether the page is left and opened again before the second press.
        testing::addArrivalAndReopenRows(QStringLiteral("page left and opened again"));
    }
    void aTimedOutCreationPressedAgainMakesOnePatient()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        // Held or silent, the answer never comes on its own: only the client's time-out ends the first press.
        const auto named = [this] {
            // Counts the stored patients with both names; each match adds 1. A duplicate would
            // show as 2.
            int count = 0;
            for (const StoredPatient &p : store().patients)
                count += p.firstName == QStringLiteral("Nadia") && p.lastName == QStringLiteral("OUAZZANI");
            return count;
        };
        // The total is kept as well, so that an extra patient under any other name would be
        // noticed.
        const int before = int(store().patients.size());
        PatientCreationPage *page = open(QStringLiteral("nadia ouazzani"));
        QVERIFY(page);
        // Set before the press, as it applies to the next matching request. With arrived the
        // server stores the patient but its answer does not come in time; without it nothing is
        // stored.
        testing::answerNextTooLate(server(), "POST", QStringLiteral("/api/v1/patients/create"), arrived);
        QTest::keyClicks(editorOf(field(page, "birthdayField")), QStringLiteral("14071979"));
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        // Busy has to be seen first: waiting straight away for the button to be free could succeed
        // before the request had begun.
        QTRY_VERIFY(page->createButton()->isBusy());
        // The usual wait is too short here, as the client's own time-out has to run out first.
        QTRY_VERIFY_WITH_TIMEOUT(!page->createButton()->isBusy(), testing::pastSilenceMs());
        QTRY_VERIFY(currentToast() != nullptr);
        // Read once, so that the text printed on failure is the very one that was checked.
        const QString said = toastTexts();
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistré")), qPrintable(said));
        QCOMPARE(appRouter().location(), QStringLiteral("/patients/creer"));
        QCOMPARE(field(page, "birthdayField")->text(), QStringLiteral("14/07/1979"));
        // The page says the same in both cases, since it cannot tell them apart; the store can.
        QCOMPARE(named(), arrived ? 1 : 0);
        if (reopened) {
            // A QPointer becomes null when the old page is deleted. The new page can then be told
            // from the old one even if it were to get the same address.
            QPointer<PatientCreationPage> first(page);
            // The helper presses the button, drops the typing and waits for the list. It returns
            // an empty text on success, and otherwise what to print.
            const QString left = testing::cancelDroppingTyping(
                page->findChild<QAbstractButton *>(QStringLiteral("cancelEntryButton")),
                [] { return appRouter().location() == QStringLiteral("/patients"); });
            QVERIFY2(left.isEmpty(), qPrintable(left));
            appRouter().go(QStringLiteral("/patients/creer"), QStringLiteral("nadia ouazzani"));
            QTRY_VERIFY((page = app->window.findChild<PatientCreationPage *>()) != nullptr && page != first);
            // A page opened again starts without the birth date, so it is typed again to make this
            // the same person.
            QTest::keyClicks(editorOf(field(page, "birthdayField")), QStringLiteral("14071979"));
        }

        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        QTRY_VERIFY(appRouter().location().startsWith(QStringLiteral("/patient/")));
        QCOMPARE(named(), 1);
        QCOMPARE(int(store().patients.size()), before + 1);
        // If the patient had arrived, the second press finds it and sends no creation. If not, the
        // request goes again, which makes two received and one patient.
        QCOMPARE(creations().size(), arrived ? 1 : 2);
        QCOMPARE(appRouter().location(), QStringLiteral("/patient/%1/details").arg(store().patients.last().id));
        // The toast speaks of a resumed creation just when a patient already stored was adopted,
        // not when it was sent again.
        QCOMPARE(toastTexts().contains(QStringLiteral("reprise")), arrived);
        // Done last, once everything is counted, so that a late answer cannot disturb the checks
        // above.
        server().releaseHeld();
    }

    void refusedCreationKeepsTheFormAndShowsTheMessages_data()
    {
        // The first column is the body the server answers with, the second the text the toast must
        // contain.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        // Several messages are shown joined by a comma and a space, each keeping its own full
        // stop, hence "déjà., Vérifiez".
        QTest::newRow("refused") << R"({"succeeded": false, "code": 400,
            "messages": ["Ce patient existe déjà.", "Vérifiez le CIN."], "data": null})"
                                 << "Ce patient existe déjà., Vérifiez le CIN.";
        // A success whose new identifier is 0 created no patient.
        QTest::newRow("identifier 0") << R"({"succeeded": true, "code": 200, "messages": [], "data": 0})"
                                      << "Le patient n'a pas été créé.";
    }
    void refusedCreationKeepsTheFormAndShowsTheMessages()
    {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        // Set before the page opens, so that it is in place for the first press. Just the body is
        // given: the refusal is read from the answer's content.
        server().fail("POST", QStringLiteral("/api/v1/patients/create"),
                      Failure{.body = OrderedJson::parse(reply.toStdString())});
        PatientCreationPage *page = open(QStringLiteral("salma bennani"));
        // Slashes typed by hand give the same text as digits alone.
        QTest::keyClicks(editorOf(field(page, "birthdayField")), QStringLiteral("01/02/1985"));
        QTest::keyClicks(editorOf(field(page, "addressField")), QStringLiteral("12 Rue Ibn Sina"));
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        QTRY_VERIFY(currentToast() != nullptr);
        // The general sentence and the particular reason stand in the same toast, so both are
        // looked for.
        QVERIFY(toastTexts().contains(QStringLiteral("Une erreur est survenue lors de l'enregistrement du patient")));
        QVERIFY2(toastTexts().contains(shown), qPrintable(toastTexts()));
        // Staying on the page is what lets the user correct the entry; the checks that follow make
        // sure nothing typed was lost.
        QCOMPARE(appRouter().location(), QStringLiteral("/patients/creer"));
        QCOMPARE(field(page, "firstNameField")->text(), QStringLiteral("Salma"));
        QCOMPARE(field(page, "lastNameField")->text(), QStringLiteral("BENNANI"));
        QCOMPARE(field(page, "addressField")->text(), QStringLiteral("12 Rue Ibn Sina"));
        QCOMPARE(field(page, "birthdayField")->text(), QStringLiteral("01/02/1985"));
        // The button must be free and the loading layer gone, or a second try would be impossible.
        QTRY_VERIFY(!page->createButton()->isBusy());
        QVERIFY(!page->loadingLayer()->isVisible());
    }

    void invalidFormSendsNothing()
    {
        PatientCreationPage *page = open(QStringLiteral("dupont"));
        // A single word goes to the first name and leaves the last name empty, which makes the
        // form invalid without further typing.
        QCOMPARE(field(page, "firstNameField")->text(), QStringLiteral("Dupont"));
        QVERIFY(field(page, "lastNameField")->text().isEmpty());
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        QTRY_COMPARE(field(page, "lastNameField")->validationMessage(), QStringLiteral("Veuillez saisir le nom du patient"));
        // All the faulty fields speak at the same press, not just the first one.
        QCOMPARE(field(page, "birthdayField")->validationMessage(),
                 QStringLiteral("Veuillez saisir la date de naissance du patient"));
        // The address is empty as well but not required, so it stays quiet.
        QVERIFY(field(page, "addressField")->validationMessage().isEmpty());
        QVERIFY(creations().isEmpty());
    }

    // The message read is the one shown under the field, not one recomputed.
    void aBirthDateInTheFutureIsRefusedWhereTyped()
    {
        PatientCreationPage *page = open(QStringLiteral("dupont"));
        // The opening text filled the first name. With the last name typed too, the birth date is
        // the one thing left to refuse.
        QTest::keyClicks(editorOf(field(page, "lastNameField")), QStringLiteral("dupont"));
        QTest::keyClicks(editorOf(field(page, "birthdayField")), QStringLiteral("01012099"));
        QCOMPARE(field(page, "birthdayField")->text(), QStringLiteral("01/01/2099"));
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        // The label is looked up by its object name so that its visibility can be checked along
        // with its text.
        auto *shown = field(page, "birthdayField")->findChild<QLabel *>(QStringLiteral("validationMessage"));
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        QCOMPARE(shown->text(), QStringLiteral("La date de naissance ne peut pas être dans le futur"));
        QVERIFY(creations().isEmpty());
        // Today is no future.
        auto *birthday = editorOf(field(page, "birthdayField"));
        // With the old date selected, the first digit typed replaces it.
        birthday->selectAll();
        // The day comes from the application's clock, so the test holds on whatever day it runs.
        // It is the edge of the rule: today is accepted, a later day is not.
        QTest::keyClicks(birthday, appClock().today().toString(QStringLiteral("ddMMyyyy")));
        QVERIFY(field(page, "birthdayField")->validationMessage().isEmpty());
    }

    // The message under a field follows what is typed there, as it is typed.
    void aFieldAnswersAsItIsTyped()
    {
        // Opened without a text, so the names start empty.
        PatientCreationPage *page = open(QString());
        LabeledTextField *name = field(page, "lastNameField");
        LabeledTextField *birthday = field(page, "birthdayField");
        // A hidden label counts as no message, whatever text it may still hold, because the user
        // does not see it.
        auto shown = [](LabeledTextField *f) {
            auto *label = f->findChild<QLabel *>(QStringLiteral("validationMessage"));
            return label->isVisible() ? label->text() : QString();
        };
        // Nothing said before the user has touched the field.
        QCOMPARE(shown(name), QString());
        // Pressing create counts as touching every field: the empty ones now show what they lack.
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        QTRY_COMPARE(shown(name), QStringLiteral("Veuillez saisir le nom du patient"));
        editorOf(name)->setFocus();
        QTest::keyClicks(editorOf(name), QStringLiteral("dupont"));
        QCOMPARE(name->text(), QStringLiteral("DUPONT"));
        // No wait here or in the checks that follow: the message has to change with the keystroke
        // itself.
        QCOMPARE(shown(name), QString());
        // Emptied again, it says so at once.
        editorOf(name)->selectAll();
        QTest::keyClick(editorOf(name), Qt::Key_Backspace);
        QCOMPARE(shown(name), QStringLiteral("Veuillez saisir le nom du patient"));

        // A date that does not exist is refused as soon as it is typed, and
        // the message goes with the correction.
        editorOf(birthday)->setFocus();
        // Complete in form but not a day of the calendar, so it takes a real date check and not
        // just a count of digits.
        QTest::keyClicks(editorOf(birthday), QStringLiteral("31/02/1990"));
        QCOMPARE(shown(birthday), LabeledTextField::invalidDateMessage);
        // The wrong date is cleared before the correction, so that the new digits are not added to
        // a field that is already full.
        editorOf(birthday)->selectAll();
        QTest::keyClick(editorOf(birthday), Qt::Key_Backspace);
        QTest::keyClicks(editorOf(birthday), QStringLiteral("28/02/1990"));
        QCOMPARE(shown(birthday), QString());
        QVERIFY(creations().isEmpty());
    }

    void aFieldLeftEmptySaysSoOnLeaving()
    {
        PatientCreationPage *page = open(QStringLiteral("jean dupont"));
        LabeledTextField *first = field(page, "firstNameField");
        auto *message = first->findChild<QLabel *>(QStringLiteral("validationMessage"));
        // Selecting the text and pressing Backspace empties the field as a user would, with key
        // events; this counts as having typed in it.
        editorOf(first)->setFocus();
        editorOf(first)->selectAll();
        QTest::keyClick(editorOf(first), Qt::Key_Backspace);
        QCOMPARE(message->text(), QStringLiteral("Veuillez saisir le prénom du patient"));
        QVERIFY(message->isVisible());
        // One letter is enough to make the field valid, and the message goes without waiting for
        // the focus to leave.
        QTest::keyClicks(editorOf(first), QStringLiteral("j"));
        QVERIFY(!message->isVisible());
        // Leaving the field checks it again; with a letter in it, it must stay quiet.
        editorOf(field(page, "addressField"))->setFocus();
        QVERIFY(!message->isVisible());
        // A field never typed in stays quiet when the focus passes through it.
        LabeledTextField *phone = field(page, "phoneField");
        editorOf(phone)->setFocus();
        editorOf(field(page, "emailField"))->setFocus();
        QVERIFY(!field(page, "birthdayField")->findChild<QLabel *>(QStringLiteral("validationMessage"))->isVisible());
    }

    // What is sent is the country shown: one picked goes; a field emptied, of
    // blanks, or holding a text never picked is refused where it is typed,
    // never sent as the country it held before.
    void theBirthplaceSentIsTheOneShown_data()
    {
        // typed is what goes into the emptied field, pick tells whether the first suggestion is
        // then clicked, and refusal is the message expected at the press.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("refusal"); // empty: sent at once
        QTest::newRow("picked") << QStringLiteral("fra") << true << QString();
        // The messages are the picker's own constants, so a change of wording needs no change
        // here. Emptied and unpicked have different ones.
        QTest::newRow("emptied") << QString() << false << BirthplacePicker::emptiedMessage;
        // Blanks are treated like an empty field, not like the name of an unknown country.
        QTest::newRow("blanks only") << QStringLiteral("  ") << false << BirthplacePicker::emptiedMessage;
        QTest::newRow("typed, never picked") << QStringLiteral("Atlantide") << false
                                             << BirthplacePicker::unpickedMessage;
    }
    void theBirthplaceSentIsTheOneShown()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pick);
        QFETCH(QString, refusal);
        PatientCreationPage *page = open(QStringLiteral("jean dupont"));
        QTest::keyClicks(editorOf(field(page, "birthdayField")), QStringLiteral("05/03/1990"));
        BirthplacePicker *picker = page->form()->birthplacePicker();
        // A successful creation closes the page and deletes the picker with it, so the last check
        // needs a pointer that notices.
        QPointer<BirthplacePicker> guardedPicker(picker);
        AutocompleteField *birthplace = picker->field();
        birthplace->editor()->setFocus();
        birthplace->editor()->selectAll();
        // Takes out the country proposed at the opening. Its identifier must not be sent once its
        // name is no longer shown.
        QTest::keyClick(birthplace->editor(), Qt::Key_Backspace);
        QCOMPARE(birthplace->text(), QString());
        if (!typed.isEmpty())
            QTest::keyClicks(birthplace->editor(), typed);
        if (pick) {
            // The suggestions come from the server after the typing, and there is no list at all
            // until then, hence the test for null first.
            QTRY_VERIFY(birthplace->suggestions() && !birthplace->suggestions()->rows().isEmpty());
            QTest::mouseClick(birthplace->suggestions()->rows().first(), Qt::LeftButton);
        }
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        if (!refusal.isEmpty()) {
            QTRY_VERIFY(picker->messageLabel()->isVisible());
            QCOMPARE(picker->messageLabel()->text(), refusal);
            // A request sent by mistake would need a moment to reach the server; without this
            // pause the check that none came could pass too early.
            QTest::qWait(50);
            QVERIFY(creations().isEmpty());
            // The refused text stays as typed, blanks included, so the user sees what was refused.
            QCOMPARE(birthplace->text(), typed);
            // A country picked takes the refusal away, and the patient is created with it.
            birthplace->editor()->selectAll();
            QTest::keyClick(birthplace->editor(), Qt::Key_Backspace);
            QTest::keyClicks(birthplace->editor(), QStringLiteral("fra"));
            QTRY_VERIFY(birthplace->suggestions() && !birthplace->suggestions()->rows().isEmpty());
            QTest::mouseClick(birthplace->suggestions()->rows().first(), Qt::LeftButton);
            // The message goes at the pick itself, before create is pressed again.
            QVERIFY(!picker->messageLabel()->isVisible());
            QTest::mouseClick(page->createButton(), Qt::LeftButton);
        }
        // One request on either way: the picked row sends it at the first press, the refused rows
        // at the second.
        QTRY_COMPARE(creations().size(), 1);
        // The page may already have gone to the new record, the picker with it.
        QVERIFY(!guardedPicker || !guardedPicker->messageLabel()->isVisible() || !guardedPicker->isVisible());
        // 16 is the identifier of the country picked, not the 24 the page started with.
        QCOMPARE(creations().first().json()["bornCountryId"].get<int>(), 16);
        QTRY_VERIFY(appRouter().location().startsWith(QStringLiteral("/patient/")));
    }

    void namesAreNormalisedAsTyped()
    {
        PatientCreationPage *page = open(QString());
        QVERIFY(field(page, "firstNameField")->text().isEmpty());
        QCOMPARE(page->form()->birthplacePicker()->field()->text(), QStringLiteral("Maroc"));
        QTest::keyClicks(editorOf(field(page, "lastNameField")), QStringLiteral("dupont"));
        QCOMPARE(field(page, "lastNameField")->text(), QStringLiteral("DUPONT"));
        // The state holds the converted text too, so what is sent matches what is shown.
        QCOMPARE(patient().lastName, QStringLiteral("DUPONT"));
        // Capitals in the wrong places are put right in both directions: the j is raised and the
        // rest lowered.
        QTest::keyClicks(editorOf(field(page, "firstNameField")), QStringLiteral("jEAN"));
        QCOMPARE(patient().firstName, QStringLiteral("Jean"));
        QCOMPARE(field(page, "firstNameField")->text(), QStringLiteral("Jean"));
    }

    void sexDecidesTheMaidenName()
    {
        PatientCreationPage *page = open(QStringLiteral("kenza alaoui"));
        // The page starts with the male sex chosen, so the maiden name is closed to typing.
        QVERIFY(field(page, "maidenNameField")->params().readOnly);
        QTest::mouseClick(page->form()->femaleRadio(), Qt::LeftButton);
        QCOMPARE(patient().gender, Gender::female);
        // The field opens a little after the click, hence the wait, whereas the state has already
        // changed in the line before.
        QTRY_VERIFY(!field(page, "maidenNameField")->params().readOnly);
        QTest::keyClicks(editorOf(field(page, "maidenNameField")), QStringLiteral("Tazi"));
        QCOMPARE(patient().maidenName, QStringLiteral("Tazi"));
        QTest::mouseClick(page->form()->maleRadio(), Qt::LeftButton);
        QCOMPARE(patient().gender, Gender::male);
        // Going back clears the maiden name at once, not just its display; otherwise a hidden
        // value would be sent with a male patient.
        QVERIFY(patient().maidenName.isEmpty());
        // As with its opening, the closing of the field is waited for. The field must then be
        // empty like the state.
        QTRY_VERIFY(field(page, "maidenNameField")->params().readOnly);
        QVERIFY(field(page, "maidenNameField")->text().isEmpty());
    }

    void birthplaceComesFromTheCountrySearch()
    {
        PatientCreationPage *page = open(QStringLiteral("jean dupont"));
        AutocompleteField *birthplace = page->form()->birthplacePicker()->field();
        // Empties the editor from the program, not by keys, so that the letters typed next stand
        // alone as the search text.
        birthplace->editor()->clear();
        QTest::keyClicks(birthplace->editor(), QStringLiteral("fra"));
        QTRY_VERIFY(birthplace->suggestions() && !birthplace->suggestions()->rows().isEmpty());
        QTest::mouseClick(birthplace->suggestions()->rows().first(), Qt::LeftButton);
        // The identifier and the country itself must change together: one is sent, the other gives
        // the name.
        QTRY_COMPARE(patient().bornCountryId, 16);
        QCOMPARE(patient().bornCountry.name, QStringLiteral("France"));
    }

    void failedCountrySearchProposesNothing()
    {
        // Every country search from here on is answered with a server error, whatever text is
        // searched.
        server().fail("GET", QStringLiteral("/api/v1/countries/search/:text"), Failure{.status = 500});
        PatientCreationPage *page = open(QStringLiteral("jean dupont"));
        AutocompleteField *birthplace = page->form()->birthplacePicker()->field();
        birthplace->editor()->clear();
        QTest::keyClicks(birthplace->editor(), QStringLiteral("fra"));
        // The search must have reached the server first, or an empty list would just mean that it
        // had not been tried yet.
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("/api/v1/countries/search/")).isEmpty());
        // Leaves time for the error to come back and be handled, since there is nothing visible to
        // wait for.
        QTest::qWait(200);
        QVERIFY(!birthplace->suggestions() || birthplace->suggestions()->rows().isEmpty());
        // The failure is silent: no toast while the user is still typing.
        QVERIFY(currentToast() == nullptr);
        // The country chosen at the opening stays in the state: a failed search does not replace
        // it.
        QCOMPARE(patient().bornCountryId, 24);
    }

    void cancellingGoesBackToTheList()
    {
        PatientCreationPage *page = open(QStringLiteral("jean dupont"));
        auto *cancel = page->findChild<QAbstractButton *>(QStringLiteral("cancelEntryButton"));
        QVERIFY(cancel);
        // The answer is prepared before the click, because the question comes up in the course of
        // it and nobody else would answer.
        testing::answerNextQuestion(true);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/patients"));
        QVERIFY(creations().isEmpty());
    }

    void eachOpeningStartsANewPatient()
    {
        PatientCreationPage *page = open(QStringLiteral("jean dupont"));
        // The typing serves twice: it makes leaving ask a question, and it is the text that must
        // not come back on the next page.
        QTest::keyClicks(editorOf(field(page, "addressField")), QStringLiteral("3 Rue Pasteur"));
        QPointer<PatientCreationPage> first(page);
        // Leaving with typing asks first; the typing is dropped here.
        testing::onNextModal([](QWidget *question) {
            // The name is checked so that another dialog showing up here fails the test instead of
            // being answered.
            QCOMPARE(question->objectName(), QStringLiteral("unsavedTypingQuestion"));
            QTest::mouseClick(question->findChild<QAbstractButton *>(QStringLiteral("dropTypingButton")), Qt::LeftButton);
        });
        appRouter().go(QStringLiteral("/patients"));
        QTRY_VERIFY(app->window.findChild<PatientsPage *>() != nullptr);
        appRouter().go(QStringLiteral("/patients/creer"));
        // The old page may still be found for a moment, so the wait goes on until another one is
        // there.
        QTRY_VERIFY((page = app->window.findChild<PatientCreationPage *>()) != nullptr && page != first);
        QTRY_VERIFY(field(page, "addressField") != nullptr);
        // Both the field and the state are checked: the state outlives the page, so it could carry
        // the old address over even if the new field looked empty.
        QVERIFY(field(page, "addressField")->text().isEmpty());
        QVERIFY(patient().address.isEmpty());
        // This opening had no text, so the name from the first one must be gone as well.
        QVERIFY(patient().firstName.isEmpty());
    }
};

// Runs the slots under a QApplication, with init() and cleanup() around each test and each data
// row.
QTEST_MAIN(TestPatientCreationPage)
#include "tst_patient_creation_page.moc"
