// The vaccination book and its injection form, driven for real against the stand-in.
#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/LottieView.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/Toast.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/RecordPanel.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordSectionMenu.h"
#include "patients/record/RecordSectionTile.h"
#include "patients/vaccination/VaccinationBook.h"
#include "patients/vaccination/VaccineInjectionForm.h"
#include "patients/vaccination/VaccinePicker.h"
#include "standin/Failures.h"
#include "standin/PatientStore.h"
#include "standin/VaccinationStore.h"
#include "tests/patients/PatientTestSupport.h"
#include "tests/support/AppWindow.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/ReopenedRows.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using namespace patienttests;
using namespace standin;

namespace {

// Replaces the whole text through real key events, so the editor reacts as it does to a user. It
// suits only a QLineEdit. A failed check in here leaves this helper alone, and the calling test
// goes on.
void typeInto(QWidget *editor, const QString &text)
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    QVERIFY(line);
    line->setFocus();
    line->selectAll();
    // Clicking the keys of an empty text sends no event at all, so the old text would stay.
    // Backspace on the selection is what empties the field.
    if (text.isEmpty())
        QTest::keyClick(line, Qt::Key_Backspace);
    else
        QTest::keyClicks(line, text);
}

// Gathers what a user could read under root. Labels hidden below root are left out, so a text kept
// in a hidden view does not count as shown. The bar between texts keeps a search from matching
// across two neighbouring labels.
QString labelTexts(QWidget *root)
{
    QStringList texts;
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisibleTo(root))
            texts << label->text();
    return texts.join(QLatin1Char('|'));
}

// Looks through the visible top-level windows, so a dialog that is closed but not yet deleted
// counts as gone. Tests use a null result as the sign that the form has closed, and compare the
// pointer to tell that the same form stayed.
VaccineInjectionForm *openForm()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            if (auto *form = top->findChild<VaccineInjectionForm *>())
                return form;
    return nullptr;
}

} // namespace

class TestVaccinationBook : public QObject
{
    Q_OBJECT

private:
    // Declared before the window so that it is destroyed after it: the widgets talk to the server
    // this fixture owns.
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;
    int childId = 0;

    // Asks the current fixture at each call instead of keeping a reference, because init replaces
    // the fixture for every test and the stores go with it.
    PatientStore &patients() { return fixture->server().practice().part<PatientStore>(); }
    VaccinationStore &vaccination() { return fixture->server().practice().part<VaccinationStore>(); }
    PatientRecordState &state() { return RootStates::get<PatientRecordState>(); }
    // Counts in the server's store, not in the widgets, so a test can tell what was recorded from
    // what the book shows.
    qsizetype storedCount() { return vaccination().injectionsOf(childId).size(); }

    // Goes the way a user does: opens the patient's page, waits for the record, clicks the
    // vaccination tile, then waits until the book has left Loading. It returns on a timeline, an
    // empty book or an error alike, so the caller must check showing() itself.
    VaccinationBook *openBook(QSize size = {1280, 800})
    {
        app = std::make_unique<testing::AppWindow>(size);
        appRouter().go(QStringLiteral("/patient/%1/details").arg(childId));
        // The QTRY macros leave the function with a bare return when they fail, which does not
        // compile in one that returns a pointer. The lambda gives them a void function to leave.
        // After such a failure openBook still runs on.
        [&] { QTRY_VERIFY(!state().isLoading()); }();
        auto *page = app->root->findChild<PatientRecordPage *>();
        QTest::mouseClick(page->menu()->tile(QStringLiteral("CARNET DE VACCINATION")), Qt::LeftButton);
        VaccinationBook *book = nullptr;
        [&] {
            // The lookup is repeated at each try, since the book appears only some time after the
            // click. The inner parentheses mark the assignment as meant.
            QTRY_VERIFY((book = app->root->findChild<VaccinationBook *>()));
            QTRY_VERIFY(book->showing() != VaccinationBook::Showing::Loading);
        }();
        return book;
    }

    // Needs an account that may write: for a secretary the book has no add button and addButton()
    // is null. Returns null if no form shows in time.
    VaccineInjectionForm *openAddForm(VaccinationBook *book)
    {
        QTest::mouseClick(book->addButton(), Qt::LeftButton);
        VaccineInjectionForm *form = nullptr;
        [&] { QTRY_VERIFY((form = openForm())); }();
        return form;
    }

    // Takes the first suggestion for the typed text, so the text must put the wanted vaccine at
    // the top. It returns once the form itself holds the choice; a vaccineId of 0 means that none
    // is chosen.
    void chooseVaccine(VaccineInjectionForm *form, const QString &typed)
    {
        AutocompleteField *field = form->picker()->field();
        typeInto(field->editor(), typed);
        // The suggestion list may not exist yet just after typing, so the pointer is tested before
        // its rows.
        QTRY_VERIFY(field->suggestions() && !field->suggestions()->rows().isEmpty());
        QTest::mouseClick(field->suggestions()->rows().first(), Qt::LeftButton);
        QTRY_VERIFY(form->injection().vaccineId != 0);
    }

private Q_SLOTS:
    // Runs before every test and every data row. It signs in as a doctor and picks the child that
    // all the tests work on.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        // The router outlives each test's window, so a route left by the test before must go
        // first.
        appRouter().reset();
        // Takes the first active patient born in 2012 or later with at least five injections. With
        // that many, deleting one still leaves a timeline with a first entry to check.
        for (const StoredPatient *p : patients().active())
            if (p->birthday && p->birthday->year() >= 2012 && vaccination().injectionsOf(p->id).size() >= 5) {
                childId = p->id;
                break;
            }
        QVERIFY(childId);
        // Fixes the birthday so that the ages typed in the tests give known dates: "2 ans" must
        // give 16/03/2022 and "5 mois" 16/08/2020. It is written in the server's store before any
        // window loads the patient.
        patients().find(childId)->birthday = QDate(2020, 3, 15);
    }
    // The order matters: the window goes while the router and the server it uses still exist, and
    // the fixture goes last. It runs after a failed test too, so nothing reaches the next one.
    void cleanup()
    {
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void theTimelineShowsEachInjection()
    {
        VaccinationBook *book = openBook();
        QCOMPARE(book->showing(), VaccinationBook::Showing::Timeline);
        // These point into the store and are good only while it is unchanged. Tests that save over
        // an injection copy it first.
        const QList<const StoredInjection *> stored = vaccination().injectionsOf(childId);
        const QList<QWidget *> entries = book->entries();
        QCOMPARE(entries.size(), stored.size());
        const StoredInjection &first = *stored.first();
        QCOMPARE(entries.first()->property("injectionId").toInt(), first.id);
        // The stored moment is turned to local time, as the expected day is the local one. Near
        // midnight the stored day could differ from the one shown.
        const QString day = first.date.toLocalTime().date().toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(entries.first()->findChild<QLabel *>("entryDate")->text(), QStringLiteral("Le ") + day);
        QCOMPARE(entries.first()->findChild<QLabel *>("entryTitle")->text(),
                 vaccination().findVaccine(first.vaccineId)->commercialName);
        // The book asked once, when it showed.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/patient/")).size(), 1);
        // A new layout must not load the book again. The short wait gives a wrongly sent request
        // the time to be counted.
        book->resize(900, 700);
        QTest::qWait(50);
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/patient/")).size(), 1);
        QCOMPARE(entries.first()->findChildren<QToolButton *>("editInjectionButton").size(), 1);
        QCOMPARE(book->addButton()->toolTip(), QStringLiteral("Ajouter une injection"));
    }

    // In a narrow window the line moves right rather than cut a date: each
    // day reads whole left of it, and the cards keep their room.
    void aNarrowTimelineKeepsItsDatesWhole()
    {
        // Sets the section and the panel through the state rather than clicking the tile as
        // openBook does, so the test does not depend on how the menu shows at 599 pixels.
        app = std::make_unique<testing::AppWindow>(QSize(599, 900));
        appRouter().go(QStringLiteral("/patient/%1/details").arg(childId));
        QTRY_VERIFY(!state().isLoading());
        state().selectSection(MenuSectionEnum::vaccinationRecord);
        state().setCurrentPanel(RecordPanel::make(recordPanels::vaccination));
        VaccinationBook *book = nullptr;
        QTRY_VERIFY((book = app->root->findChild<VaccinationBook *>()));
        QTRY_COMPARE(book->showing(), VaccinationBook::Showing::Timeline);
        // Entries can exist before the layout has given them a size, and measuring them then would
        // prove nothing. The events processed next let pending layout work finish.
        QTRY_VERIFY(!book->entries().isEmpty() && book->entries().first()->width() > 0);
        QApplication::processEvents();
        for (QWidget *entry : book->entries()) {
            auto *date = entry->findChild<QLabel *>("entryDate");
            // A label narrower than its minimum size hint has no room for its whole text. On
            // failure the message gives the date and the width it got.
            QVERIFY2(date->width() >= date->minimumSizeHint().width(),
                     qPrintable(QStringLiteral("%1 in %2 px").arg(date->text()).arg(date->width())));
            auto *card = entry->findChild<QWidget *>("entryCard");
            // The card must begin to the right of where the date ends, and then still take more
            // than half of the entry, so the room for dates is not won by squeezing the cards.
            QVERIFY(card->x() > date->x() + date->width());
            QVERIFY(card->width() > entry->width() / 2);
        }
        QVERIFY2(layoutcheck::faults(book).isEmpty(), qPrintable(layoutcheck::faults(book).join('\n')));
    }

    void aSecretaryOnlyReads_data()
    {
        // The three spellings must all count as a secretary, so the comparison has to ignore both
        // case and accents.
        QTest::addColumn<QString>("role");
        QTest::newRow("as stored") << "Secretaire";
        QTest::newRow("lower case") << "secretaire";
        QTest::newRow("accents and capitals") << "SECRÉTAIRE";
    }
    void aSecretaryOnlyReads()
    {
        QFETCH(QString, role);
        fixture->signInAs(QStringLiteral("secretariat"));
        // Replaces the role that signing in left in the storage. It is awaited before openBook so
        // that the book is built with it.
        await(fixture->storage().setString(QStringLiteral("role"), role));
        VaccinationBook *book = openBook();
        QVERIFY(book->isSecretary());
        // The button is not made at all for a secretary, rather than hidden or disabled, so code
        // using addButton() must expect null.
        QVERIFY(!book->addButton());
        QCOMPARE(book->showing(), VaccinationBook::Showing::Timeline);
        // Gives the next two checks their meaning: a book without entries would have no edit or
        // delete buttons for anyone.
        QVERIFY(!book->entries().isEmpty());
        QVERIFY(book->findChildren<QToolButton *>("editInjectionButton").isEmpty());
        QVERIFY(book->findChildren<QToolButton *>("deleteInjectionButton").isEmpty());
    }

    void anEmptyBookSaysSo()
    {
        // Empties the store before the book loads, so the server answers with success and an empty
        // list. That is the one case for the Empty state; a failed load has its own.
        vaccination().injections.removeIf([this](const StoredInjection &i) { return i.patientId == childId; });
        VaccinationBook *book = openBook();
        QCOMPARE(book->showing(), VaccinationBook::Showing::Empty);
        const QString texts = labelTexts(book);
        QVERIFY(texts.contains(QStringLiteral("Aucun vaccin enregistré pour ce patient")));
        QVERIFY(texts.contains(QStringLiteral("Aucune injection n'a été enregistrée pour le moment.")));
        auto *animation = book->findChild<LottieView *>("vaccinationAnimation");
        QVERIFY(animation && animation->isVisible());
        QCOMPARE(animation->resourcePath(), QStringLiteral(":/assets/lotties/vaccine.json"));
        QCOMPARE(animation->size(), QSize(200, 200));
    }

    // The failure says the server's reason, and "Réessayer" asks again.
    void aFailedLoadIsNotAnEmptyBook()
    {
        // Only the first request fails, as times is 1. The retry then gets the real list, which is
        // how the book can reach its timeline below.
        fixture->server().fail("GET", QStringLiteral("/api/v1/vaccineInjections/patient/:id"),
                               Failure{.body = OrderedJson::parse(R"({"succeeded": false, "code": 500,
                                   "messages": ["Service indisponible"], "data": null})"), .times = 1});
        VaccinationBook *book = openBook();
        QCOMPARE(book->showing(), VaccinationBook::Showing::Error);
        QVERIFY(labelTexts(book).contains(QStringLiteral("Erreur lors du chargement des données")));
        QVERIFY(labelTexts(book).contains(QStringLiteral("Service indisponible")));
        QVERIFY(!labelTexts(book).contains(QStringLiteral("Aucun vaccin")));
        QPushButton *retry = book->remoteView()->errorView()->retryButton();
        QVERIFY(retry->isVisible());
        QCOMPARE(retry->text(), QStringLiteral("Réessayer"));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(book->showing(), VaccinationBook::Showing::Timeline);
        QCOMPARE(book->entries().size(), storedCount());
        // One request for the failed load and one for the retry: the book must not ask again by
        // itself.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/patient/")).size(), 2);
    }

    // Goes through the question twice, first refusing and then accepting, so that the first pass
    // proves that no request leaves without a yes.
    void deletingAsksThenTheEntryGoes()
    {
        VaccinationBook *book = openBook();
        const qsizetype before = book->entries().size();
        const int firstId = book->entries().first()->property("injectionId").toInt();
        // Finds the button anew at each use, so no pointer is kept to an entry the book may have
        // replaced.
        auto bin = [&] { return book->entries().first()->findChild<QToolButton *>("deleteInjectionButton"); };
        QCOMPARE(bin()->toolTip(), QStringLiteral("Supprimer l'injection"));

        // The answer is arranged before the click, because the question is modal and the click may
        // not return until it is answered.
        answerNextQuestion(false);
        QTest::mouseClick(bin(), Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/injection")).isEmpty());

        QString question;
        // The text is read while the dialog is open, since it can be gone once confirmed. It is
        // checked only after the entry has left the book.
        testing::onNextModal([&](QWidget *dialog) {
            question = labelTexts(dialog);
            dialog->findChild<QPushButton *>("confirmButton")->click();
        });
        QTest::mouseClick(bin(), Qt::LeftButton);
        QTRY_COMPARE(book->entries().size(), before - 1);
        QVERIFY(question.contains(QStringLiteral("Carnet de vaccination")));
        // The question mark follows a no-break space, as French typography wants. An ordinary
        // space here would not match.
        QVERIFY(question.contains(
            QStringLiteral("Êtes-vous sûr de vouloir supprimer l'injection\u00a0? Cette action est irréversible")));
        // The search text lacks the identifier and still finds the DELETE, whose full path is
        // checked next. Saving posts to this same path without an identifier.
        const RecordedRequest request = fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/injection")).last();
        QCOMPARE(request.method, QByteArray("DELETE"));
        QCOMPARE(request.rawPath, QStringLiteral("/api/v1/vaccineInjections/injection/%1").arg(firstId).toUtf8());
        QVERIFY(!vaccination().findInjection(firstId));
        // The entry that was second must now be first, in the same order as the store.
        QCOMPARE(book->entries().first()->property("injectionId").toInt(), vaccination().injectionsOf(childId).first()->id);
    }

    void aFailedDeleteSaysSo_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << R"({"succeeded": false, "code": 403, "messages": ["Accès refusé"], "data": false})"
                                 << "Accès refusé";
        // The reply claims success but its data is false. The delete must count as failed all the
        // same, with the toast shown and the entry kept.
        QTest::newRow("data false") << R"({"succeeded": true, "code": 200, "messages": [], "data": false})" << "";
    }
    void aFailedDeleteSaysSo()
    {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        fixture->server().fail("DELETE", QStringLiteral("/api/v1/vaccineInjections/injection/:id"),
                               Failure{.body = OrderedJson::parse(reply.toStdString())});
        VaccinationBook *book = openBook();
        const qsizetype before = book->entries().size();
        answerNextQuestion(true);
        QTest::mouseClick(book->entries().first()->findChild<QToolButton *>("deleteInjectionButton"), Qt::LeftButton);
        QTRY_VERIFY(currentToast());
        const QString toast = toastText();
        QVERIFY(toast.contains(QStringLiteral("Erreur lors de la suppression de l'injection")));
        QVERIFY(toast.contains(message));
        // The entry may leave the book only when the server confirms, never ahead of the answer.
        QCOMPARE(book->entries().size(), before);
    }

    void anAgeSetsTheInjectionDate()
    {
        VaccinationBook *book = openBook();
        VaccineInjectionForm *form = openAddForm(book);
        QCOMPARE(form->dateField()->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        typeInto(form->ageField()->editor(), QStringLiteral("2 ans"));
        // The child was born on 15/03/2020. The form is expected to give the day after the second
        // birthday, hence the 16th and not the 15th.
        QCOMPARE(form->dateField()->text(), QStringLiteral("16/03/2022"));
        QCOMPARE(form->injection().date.date(), QDate(2022, 3, 16));
        // Not rewritten under the typing.
        QCOMPARE(form->ageField()->text(), QStringLiteral("2 ans"));
        // A text that does not read leaves the date alone.
        typeInto(form->ageField()->editor(), QStringLiteral("abc"));
        QCOMPARE(form->dateField()->text(), QStringLiteral("16/03/2022"));
        // Once the focus leaves, the age follows the date again.
        form->lotField()->editor()->setFocus();
        // The date is typed as digits alone. 15/09/2020 is six months after the birthday, so the
        // age must read "6 mois". The focus was moved first because the age is not rewritten while
        // it is being typed.
        typeInto(form->dateField()->editor(), QStringLiteral("15092020"));
        QTRY_COMPARE(form->ageField()->text(), QStringLiteral("6 mois"));
    }

    // The form checks the vaccine itself, before any request, and stays open with its message.
    void noVaccineSendsNothing()
    {
        VaccinationBook *book = openBook();
        VaccineInjectionForm *form = openAddForm(book);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(form->errorText(), QStringLiteral("Le vaccin est requis"));
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/injection")).isEmpty());
        QVERIFY(openForm());
    }

    void anInvalidDateStopsTheSave()
    {
        VaccinationBook *book = openBook();
        VaccineInjectionForm *form = openAddForm(book);
        chooseVaccine(form, QStringLiteral("Penta"));
        // 31 February has the shape of a date but is not in the calendar. The vaccine is chosen
        // first so that the date alone can stop the save.
        typeInto(form->nextDateField()->editor(), QStringLiteral("31022025"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(form->nextDateField()->validationMessage(), LabeledTextField::invalidDateMessage);
        // Checking at once could pass before a wrongly started request had left.
        QTest::qWait(100);
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/injection")).isEmpty());
    }

    void saveAndAddLeavesAFreshForm()
    {
        VaccinationBook *book = openBook();
        const qsizetype before = book->entries().size();
        VaccineInjectionForm *form = openAddForm(book);
        chooseVaccine(form, QStringLiteral("RR"));
        typeInto(form->lotField()->editor(), QStringLiteral("KX55120"));
        // As a user choosing the third site, which reads in French while the
        // back-end's own spelling is what is sent.
        QCOMPARE(form->siteDropdown()->comboBox()->itemText(2), QStringLiteral("Épaule gauche"));
        // Setting the index by code does not emit activated, which Qt keeps for a choice made by
        // the user. The test emits it by hand so that the form hears of it.
        form->siteDropdown()->comboBox()->setCurrentIndex(2);
        emit form->siteDropdown()->comboBox()->activated(2);
        typeInto(form->ageField()->editor(), QStringLiteral("2 ans"));
        // Emptied on purpose: an empty reminder must be sent as null, which is checked in the
        // request below.
        typeInto(form->reminderField()->editor(), QString());
        QTRY_VERIFY(form->reminderField()->text().isEmpty());
        QVERIFY(form->saveAndAddButton());
        QTest::mouseClick(form->saveAndAddButton(), Qt::LeftButton);
        QTRY_COMPARE(storedCount(), before + 1);
        const Json sent = fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/injection")).last().json();
        QCOMPARE(sent["patientId"].get<int>(), childId);
        QCOMPARE(sent["vaccineId"].get<int>(), 7);
        QCOMPARE(sent["lotNumber"].get<std::string>(), std::string("KX55120"));
        // The row in the list and the identifier sent differ: row 2 stands for site 3.
        QCOMPARE(sent["locationId"].get<int>(), 3);
        QCOMPARE(sent["location"]["name"].get<std::string>(), std::string("Epauche gauche"));
        QVERIFY(sent["reminderDate"].is_null());
        // The moment is sent in UTC, marked by the Z. It is turned back to local time below before
        // the day is compared with 16 March 2022, the date set by the age.
        QVERIFY(QString::fromStdString(sent["date"].get<std::string>()).endsWith(QLatin1Char('Z')));
        QCOMPARE(QDateTime::fromString(QString::fromStdString(sent["date"].get<std::string>()), Qt::ISODateWithMs)
                     .toLocalTime()
                     .date(),
                 QDate(2022, 3, 16));

        // A fresh form, still open.
        QTRY_VERIFY(form->injection().vaccineId == 0);
        // The form is emptied in place, not replaced, so the pointer held by the test stays good.
        QVERIFY(openForm() == form);
        QCOMPARE(form->picker()->field()->text(), QString());
        QCOMPARE(form->typeDropdown()->comboBox()->currentText(), QStringLiteral("Primo-injection"));
        QCOMPARE(form->siteDropdown()->comboBox()->currentText(), QStringLiteral("Cuisse gauche"));
        QCOMPARE(form->lotField()->text(), QString());
        QCOMPARE(form->dateField()->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Saving once more shows that the old vaccine is gone from the form's data too, not just
        // from the screen.
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(form->errorText(), QStringLiteral("Le vaccin est requis"));

        // Closing reloads the book: the new entry shows.
        auto *dialog = qobject_cast<QDialog *>(form->window());
        QVERIFY(dialog);
        // No answer is arranged, because an emptied form has nothing typed to lose and must close
        // without a question.
        QTest::mouseClick(dialog->findChild<QToolButton *>("injectionFormClose"), Qt::LeftButton);
        QTRY_VERIFY(!openForm());
        QTRY_COMPARE(book->entries().size(), before + 1);
    }

    void aRefusedSaveKeepsEverything()
    {
        // The refusal carries two messages. The form must show both, one to a line, in the
        // server's order.
        fixture->server().fail("POST", QStringLiteral("/api/v1/vaccineInjections/injection"),
                               Failure{.body = OrderedJson::parse(R"({"succeeded": false, "code": 400,
                                   "messages": ["Numéro de lot inconnu", "Vaccin en rupture"], "data": null})")});
        VaccinationBook *book = openBook();
        VaccineInjectionForm *form = openAddForm(book);
        chooseVaccine(form, QStringLiteral("Polio"));
        typeInto(form->lotField()->editor(), QStringLiteral("ZZ000"));
        typeInto(form->ageField()->editor(), QStringLiteral("5 mois"));
        // As with the site, the index alone would not tell the form of a user's choice, so
        // activated is emitted too.
        form->typeDropdown()->comboBox()->setCurrentIndex(1);
        emit form->typeDropdown()->comboBox()->activated(1);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(form->errorText(), QStringLiteral("Numéro de lot inconnu\nVaccin en rupture"));
        QVERIFY(openForm() == form);
        QCOMPARE(form->picker()->field()->text(), QStringLiteral("Polio oral VPO"));
        QCOMPARE(form->injection().vaccineId, 4);
        QCOMPARE(form->lotField()->text(), QStringLiteral("ZZ000"));
        // Five months after 15/03/2020 and one day more, by the same counting as for "2 ans".
        QCOMPARE(form->dateField()->text(), QStringLiteral("16/08/2020"));
        QCOMPARE(form->typeDropdown()->comboBox()->currentText(), QStringLiteral("Rappel"));
        // A change of any field clears the message.
        typeInto(form->lotField()->editor(), QStringLiteral("ZZ0001"));
        // Checked without waiting: the message must go with the typing itself.
        QCOMPARE(form->errorText(), QString());
    }

    void editingThePickerDropsTheChoice()
    {
        VaccinationBook *book = openBook();
        VaccineInjectionForm *form = openAddForm(book);
        chooseVaccine(form, QStringLiteral("Havrix"));
        // Removing one letter is enough. If the form kept the identifier, it could send a vaccine
        // that the text no longer names.
        QTest::keyClick(form->picker()->field()->editor(), Qt::Key_Backspace);
        QCOMPARE(form->injection().vaccineId, 0);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(form->errorText(), QStringLiteral("Le vaccin est requis"));
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/injection")).isEmpty());
    }

    // The answer to a new injection comes only after the client gave up.
    // Pressed again, in the same form or in one closed and opened again for
    // the child, the dose is recorded once.
    void aTimedOutInjectionPressedAgainIsRecordedOnce_data() { testing::addArrivalAndReopenRows(); }
    void aTimedOutInjectionPressedAgainIsRecordedOnce()
    {
        // The row arrived tells whether the server recorded the injection before its answer was
        // lost; reopened tells whether the second press comes from a new form. Either way the
        // store must end with exactly one more.
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        const qsizetype before = storedCount();
        VaccinationBook *book = openBook();
        VaccineInjectionForm *form = openAddForm(book);
        chooseVaccine(form, QStringLiteral("Rota"));
        typeInto(form->lotField()->editor(), QStringLiteral("RT2291"));
        testing::answerNextTooLate(fixture->server(), "POST", QStringLiteral("/api/v1/vaccineInjections/injection"),
                                   arrived);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(form->saveButton()->isBusy());
        // The wait has to be longer than the client's own patience, or the test would give up
        // before the form does.
        QTRY_VERIFY_WITH_TIMEOUT(!form->saveButton()->isBusy(), testing::pastSilenceMs());
        // Kept now, since a reopened form has a message of its own. It is checked at the end,
        // after the count of doses.
        const QString said = form->errorText();
        QVERIFY(openForm() == form);
        QCOMPARE(storedCount(), before + (arrived ? 1 : 0));
        if (reopened) {
            // Closed by its button, the typing dropped as the question offers.
            testing::answerNextQuestion(true);
            QTest::mouseClick(form->window()->findChild<QToolButton *>(QStringLiteral("injectionFormClose")),
                              Qt::LeftButton);
            QTRY_VERIFY(!openForm());
            form = openAddForm(book);
            // The same vaccine and lot are entered again, so the new form holds the injection
            // already tried.
            chooseVaccine(form, QStringLiteral("Rota"));
            typeInto(form->lotField()->editor(), QStringLiteral("RT2291"));
        }
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!openForm());
        QCOMPARE(storedCount(), before + 1);
        // If the first press arrived, the second must find the dose recorded without posting
        // again, so one request in all. If it did not arrive, the second press has to post: two.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/injection")).size(),
                 arrived ? 1 : 2);
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistrée")), qPrintable(said));
        fixture->server().releaseHeld();
    }

    void oneSaveAtATime()
    {
        // The answer is held back, which keeps the form in the middle of a save while the other
        // button is tried.
        fixture->server().fail("POST", QStringLiteral("/api/v1/vaccineInjections/injection"),
                               Failure{.held = true, .times = 1});
        VaccinationBook *book = openBook();
        VaccineInjectionForm *form = openAddForm(book);
        chooseVaccine(form, QStringLiteral("Rota"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(form->saveButton()->isBusy());
        QVERIFY(!form->saveAndAddButton()->isEnabled());
        // Clicks the disabled button all the same. The single request counted at the end shows
        // that it started nothing.
        QTest::mouseClick(form->saveAndAddButton(), Qt::LeftButton);
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        fixture->server().releaseHeld();
        QTRY_VERIFY(!openForm());
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/injection")).size(), 1);
    }

    void correctingAnInjection()
    {
        VaccinationBook *book = openBook();
        // A copy, not a pointer: the save changes the stored record, and the old values are needed
        // for the checks after it.
        const StoredInjection stored = *vaccination().injectionsOf(childId).first();
        QTest::mouseClick(book->entries().first()->findChild<QToolButton *>("editInjectionButton"), Qt::LeftButton);
        VaccineInjectionForm *form = nullptr;
        QTRY_VERIFY((form = openForm()));
        // A correction offers no second save button, so saveAndAddButton() is null here.
        QVERIFY(!form->saveAndAddButton());
        QCOMPARE(form->saveButton()->label(), QStringLiteral("Modifier l'administration"));
        QCOMPARE(form->dateField()->text(), stored.date.toLocalTime().date().toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(form->lotField()->text(), stored.lotNumber);
        QCOMPARE(form->picker()->field()->text(), vaccination().findVaccine(stored.vaccineId)->commercialName);
        QVERIFY(form->window()->findChild<QLabel *>("injectionFormTitle")->text() == QStringLiteral("Ajouter un vaccin"));
        typeInto(form->lotField()->editor(), QStringLiteral("PF77001"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!openForm());
        const Json sent = fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/injection")).last().json();
        // The identifier is what makes the post a correction of this injection and not a new one.
        QCOMPARE(sent["id"].get<int>(), stored.id);
        // The moment is kept as it was, to the minute.
        QCOMPARE(QDateTime::fromString(QString::fromStdString(sent["date"].get<std::string>()), Qt::ISODateWithMs), stored.date);
        QCOMPARE(vaccination().findInjection(stored.id)->lotNumber, QStringLiteral("PF77001"));
        // One load when the book opened and a second after the save, which brings in the corrected
        // entry.
        QTRY_COMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/patient/")).size(), 2);
    }

    // A correction answered with an identifier of none saved nothing: the
    // form stays with the correction typed, and the book keeps the entry.
    void aCorrectionTheBackEndDidNotSaveKeepsTheForm_data()
    {
        QTest::addColumn<int>("answered");
        QTest::newRow("0") << 0;
        QTest::newRow("-1") << -1;
    }

    void aCorrectionTheBackEndDidNotSaveKeepsTheForm()
    {
        QFETCH(int, answered);
        VaccinationBook *book = openBook();
        const StoredInjection stored = *vaccination().injectionsOf(childId).first();
        const int entries = int(book->entries().size());
        Failure nothing = doneNothing(answered);
        // Held so that the form can be seen busy, with its typing kept, before the answer comes.
        nothing.held = true;
        fixture->server().fail("POST", QStringLiteral("/api/v1/vaccineInjections/injection"), nothing);
        QTest::mouseClick(book->entries().first()->findChild<QToolButton *>("editInjectionButton"), Qt::LeftButton);
        // A form that wrongly closes may be deleted while the test waits. The QPointer then turns
        // null where a plain pointer would dangle.
        QPointer<VaccineInjectionForm> form;
        QTRY_VERIFY((form = openForm()));
        typeInto(form->lotField()->editor(), QStringLiteral("PF77001"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        QVERIFY(form->saveButton()->isBusy());
        QCOMPARE(form->lotField()->text(), QStringLiteral("PF77001"));
        fixture->server().releaseHeld();
        // Waits for either outcome, the form gone or an error shown, so that the next check can
        // name the wrong one at once instead of running out of time.
        QTRY_VERIFY(!form || !form->errorText().isEmpty());
        QVERIFY2(form, "the form closed as after a success");
        QCOMPARE(form->errorText(), QStringLiteral("L'injection n'a pas été enregistrée."));
        QVERIFY(openForm() == form);
        QCOMPARE(form->lotField()->text(), QStringLiteral("PF77001"));
        QCOMPARE(vaccination().findInjection(stored.id)->lotNumber, stored.lotNumber);
        QCOMPARE(int(book->entries().size()), entries);
    }

    void aNarrowWindowGetsAPage()
    {
        QWidget host;
        host.resize(599, 760);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // No record is loaded in this test, so the patient the form works for is put in the state
        // by hand, with the birthday that init sets.
        state().patient.id = childId;
        state().patient.birthday = QStringLiteral("15/03/2020");
        // The outer optional tells whether the callback ran at all, the inner one whether it
        // brought a saved injection. A form closed without saving would give an outer value with
        // an empty inner one.
        std::optional<std::optional<VaccineInjection>> closed;
        openVaccineInjectionForm(&host, VaccineInjection(), [&](std::optional<VaccineInjection> saved, bool) { closed = saved; });
        VaccineInjectionPage *page = nullptr;
        QTRY_VERIFY((page = host.findChild<VaccineInjectionPage *>()));
        VaccineInjectionForm *form = page->form();
        QVERIFY(!form->saveAndAddButton());
        QCOMPARE(form->saveButton()->label(), QStringLiteral("Administrer"));
        QTRY_VERIFY(form->nextCard()->isVisible());
        // The cards stand one below the other here: same left edge, the second lower. In the
        // dialog of a wide window they share the same top instead.
        QVERIFY(form->nextCard()->y() > form->administrationCard()->y());
        QCOMPARE(form->nextCard()->x(), form->administrationCard()->x());
        chooseVaccine(form, QStringLiteral("Grippe"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(closed.has_value());
        QVERIFY(closed->has_value());
        QCOMPARE((*closed)->vaccineId, 15);
        // The new injection was opened without an identifier, so a positive one shows that the
        // server's answer was taken in.
        QVERIFY((*closed)->id > 0);
    }

    void closingTheDialogAsksOnlyAfterTyping_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closes");
        // Three ways to close, each with four cases, make twelve rows. An empty answer means that
        // no question may appear; otherwise it is the object name of the button to press.
        for (const char *how : {"escape", "window close", "close button"}) {
            QTest::addRow("%s, nothing typed", how) << how << QString() << QString() << true;
            // Typed and put back: the form holds what it opened with.
            QTest::addRow("%s, typed and erased", how) << how << QStringLiteral("erased") << QString() << true;
            QTest::addRow("%s, typed, stays", how) << how << QStringLiteral("PF12345") << QStringLiteral("stayButton")
                                                   << false;
            QTest::addRow("%s, typed, dropped", how) << how << QStringLiteral("PF12345")
                                                     << QStringLiteral("dropTypingButton") << true;
        }
    }

    void closingTheDialogAsksOnlyAfterTyping()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        VaccinationBook *book = openBook();
        VaccineInjectionForm *form = openAddForm(book);
        QPointer<QDialog> dialog = qobject_cast<QDialog *>(form->window());
        QVERIFY(dialog);
        QLineEdit *lot = qobject_cast<QLineEdit *>(form->lotField()->editor());
        QVERIFY(lot);
        const QString opened = lot->text();
        // Here "erased" is a marker and not a text to type: three letters go in and three
        // Backspaces take them out, which must leave the field as it opened.
        if (typed == QLatin1String("erased")) {
            lot->setFocus();
            QTest::keyClicks(lot, QStringLiteral("PF1"));
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(lot, Qt::Key_Backspace);
            QCOMPARE(lot->text(), opened);
        } else if (!typed.isEmpty()) {
            typeInto(lot, typed);
        }
        // Escape goes to the field being typed in and has to pass up to the dialog. The window
        // close goes through the window handle, as when the desktop closes the window.
        if (how == QLatin1String("escape"))
            QTest::keyClick(lot, Qt::Key_Escape);
        else if (how == QLatin1String("window close"))
            dialog->windowHandle()->close();
        else
            QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("injectionFormClose")), Qt::LeftButton);

        // The form's own dialog is modal too, so the question is told apart by its object name.
        auto question = [] {
            QWidget *modal = QApplication::activeModalWidget();
            return modal && modal->objectName() == QStringLiteral("unsavedTypingQuestion") ? modal : nullptr;
        };
        if (answer.isEmpty()) {
            QTRY_VERIFY(!openForm());
            QVERIFY(!question());
            return;
        }
        QWidget *asked = nullptr;
        QTRY_VERIFY((asked = question()));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(lot->text(), typed);
        QTest::mouseClick(asked->findChild<QPushButton *>(answer), Qt::LeftButton);
        if (closes) {
            QTRY_VERIFY(!openForm());
        } else {
            QTRY_VERIFY(!question());
            // Lets pending events run, so a close that was only queued would show before the
            // dialog is checked.
            QTest::qWait(0);
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(openForm(), form);
            QCOMPARE(lot->text(), typed);
        }
        // However the form was closed, and whatever was answered, closing must not save.
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/injection")).isEmpty());
    }

    void aWideWindowGetsADialog()
    {
        VaccinationBook *book = openBook();
        VaccineInjectionForm *form = openAddForm(book);
        auto *dialog = qobject_cast<QDialog *>(form->window());
        QVERIFY(dialog && dialog->isModal());
        // Nine tenths of the window, with the fraction dropped: the 1280 by 800 that openBook uses
        // gives 1152 by 720.
        QCOMPARE(dialog->width(), int(app->window.width() * 0.9));
        QCOMPARE(dialog->height(), int(app->window.height() * 0.9));
        QTRY_VERIFY(form->nextCard()->isVisible());
        QCOMPARE(form->nextCard()->y(), form->administrationCard()->y());
        // Side by side, the first card must be more than one and a half times as wide as the
        // second.
        QVERIFY(form->administrationCard()->width() > form->nextCard()->width() * 3 / 2);
        QCOMPARE(form->saveAndAddButton()->label(), QStringLiteral("Administrer et ajouter une autre injection"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!openForm());
        // A reload would come a little after the close, so the count is taken only once it has had
        // time to show.
        QTest::qWait(50);
        // Closed with nothing saved: no reload.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections/patient/")).size(), 1);
    }
};

// Makes the QApplication that the widgets need and runs the slots. The moc file is included after
// it because a class with Q_OBJECT declared in a source file has its generated code compiled
// there.
QTEST_MAIN(TestVaccinationBook)
#include "tst_vaccination_book.moc"
