// The administration page and its "Mon cabinet" section, clicked and typed
// against the stand-in.
#include "administration/AdministrationPage.h"
#include "administration/office/MedicalOfficeForm.h"
#include "frame/app/RootApp.h"
#include "frame/routing/Router.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/ui/controls/AutoConfirmationCheckbox.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LoadingButton.h"
#include "tests/administration/AdminTestHelpers.h"
#include "tests/support/AppWindow.h"
#include "standin/Failures.h"
#include "tests/support/StandinFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace admintest;
using standin::Failure;
using standin::RecordedRequest;

class TestAdminOffice : public QObject
{
    Q_OBJECT

private:
    // Declared before the window so that it is destroyed after it, the same order cleanup follows
    // by hand.
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;

    // Asked of the shell at every call instead of being kept, since navigation may replace the
    // page. Gives null when another kind of page is shown, and needs the window to be open
    // already.
    AdministrationPage *page() const
    {
        return qobject_cast<AdministrationPage *>(app->root->shell()->currentPage());
    }
    // The list grows during a test and starts empty with the new fixture of init, so its size
    // counts the loads made so far.
    QList<RecordedRequest> officeLoads() const
    {
        return fixture->server().requestsTo(QStringLiteral("/api/v1/medicalOffices/get"));
    }
    // Selects by path alone, which is why the save test checks the PUT method itself.
    QList<RecordedRequest> officeSaves() const
    {
        return fixture->server().requestsTo(QStringLiteral("/api/v1/medicalOffices/update"));
    }

    // The window has to exist before the route changes, because page() reads the shell inside it.
    // Server faults meant for the first load must be set before this call.
    void openAdministration()
    {
        app = std::make_unique<testing::AppWindow>(QSize(1280, 860));
        appRouter().go(QStringLiteral("/administration"));
        QVERIFY(page());
    }
    // The index is compared straight after the click, without waiting, so this suits a switch that
    // raises no question. Tests that expect the unsaved typing question click the tile directly
    // instead.
    void choose(int index)
    {
        QTest::mouseClick(page()->tile(index), Qt::LeftButton);
        QCOMPARE(page()->selectedIndex(), index);
    }
    // Returns the form once its record has loaded, so a caller can type and save at once. Returns
    // null if the section shown is of another type. A test of a failing load can't use it, as the
    // wait would run out.
    MedicalOfficeForm *openOffice()
    {
        openAdministration();
        choose(1);
        auto *form = qobject_cast<MedicalOfficeForm *>(page()->section());
        // QTRY_VERIFY returns without a value when it fails, which doesn't compile in a function
        // returning a pointer. The lambda called on the spot gives it a void function to return
        // from.
        if (form)
            [&] { QTRY_VERIFY(form->isLoaded()); }();
        return form;
    }

private Q_SLOTS:
    // Runs before every test and before every data row. The sign-in comes before any window is
    // built, and the router, shared by the whole process, is reset so that no location is left
    // from the previous test.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("admin"));
        appRouter().reset();
    }
    void cleanup()
    {
        // The window goes first, while the router and the server its widgets use still exist. This
        // also runs after a failed test, so a window left open by an early return doesn't reach
        // the next one.
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void opensOnTheWelcomePanel()
    {
        openAdministration();
        QCOMPARE(page()->title(), QStringLiteral("Administration"));
        // No tile has been clicked yet: index 0 is the state the page opens in.
        QCOMPARE(page()->selectedIndex(), 0);
        QVERIFY(page()->tile(0)->isMarked());
        QVERIFY(!page()->tile(1)->isMarked());
        QCOMPARE(page()->section()->objectName(), QStringLiteral("adminWelcomePanel"));
        QCOMPARE(page()->section()->findChild<QLabel *>(QStringLiteral("welcomeTitle"))->text(),
                 QStringLiteral("Bienvenue dans l'administration"));
        QStringList titles;
        // The positions matter to the whole class: the other tests choose tiles by number, 1 for
        // "Mon cabinet", 2 for the appointments and 3 for the accounts. Moving a tile means
        // changing those numbers too.
        for (int i = 0; i < 6; ++i)
            titles << page()->tile(i)->item().title;
        QCOMPARE(titles, (QStringList{"Accueil", "Mon cabinet", "Gestion des rendez-vous", "Comptes utilisateurs",
                                      "Modèles de documents", "Questionnaires"}));
        // The keyboard reaches the sections too.
        page()->tile(3)->setFocus();
        QTest::keyClick(page()->tile(3), Qt::Key_Return);
        QCOMPARE(page()->selectedIndex(), 3);
        QCOMPARE(page()->section()->objectName(), QStringLiteral("userAccountsTable"));
    }

    // Leaving the section and coming back must fetch the record again instead of showing an old
    // copy, so the count goes from 1 to 2. Choosing the current tile must neither rebuild the
    // section nor load.
    void everyVisitLoadsTheOfficeAgain()
    {
        openAdministration();
        choose(1);
        QTRY_COMPARE(officeLoads().size(), 1);
        choose(3);
        QCOMPARE(page()->section()->objectName(), QStringLiteral("userAccountsTable"));
        choose(1);
        QTRY_COMPARE(officeLoads().size(), 2);
        // The tile already chosen changes nothing.
        QWidget *section = page()->section();
        choose(1);
        QCOMPARE(page()->section(), section);
        // The second load is allowed to finish before the final count, so the 2 is read from a
        // form at rest.
        QTRY_VERIFY(qobject_cast<MedicalOfficeForm *>(section)->isLoaded());
        QCOMPARE(officeLoads().size(), 2);
    }

    // Follows one save from typing to the recorded request: the fields as loaded, the form while
    // the reply is held, the form after success, then the body that was sent.
    void saveSendsTheWholeRecordAndKeepsTheFormShown()
    {
        // Taken out of the server's record before the load, so the form never receives a postal
        // code. The body must still carry the key, as an empty string.
        fixture->server().practice().medicalOffice.erase("postalCode");
        // Holds the reply until releaseHeld, which leaves time to look at the form between the
        // click and the answer.
        fixture->server().fail("PUT", "/api/v1/medicalOffices/update", Failure{.held = true, .times = 1});
        MedicalOfficeForm *form = openOffice();
        QVERIFY(form);
        QCOMPARE(form->field(QStringLiteral("nameField"))->text(), QStringLiteral("Cabinet Médical Atlas"));
        QVERIFY(form->confirmationBox()->isTicked());
        // Typed in small letters on purpose: the field capitalises each word, and the same text
        // must later be found in the request.
        retype(form->field(QStringLiteral("cityField")), QStringLiteral("sala al jadida"));
        QCOMPARE(form->field(QStringLiteral("cityField"))->text(), QStringLiteral("Sala Al Jadida"));
        // Toggled twice: the loaded value goes back.
        form->confirmationBox()->checkBox()->click();
        // The box goes from ticked to unticked and back, so the request below must say true.
        form->confirmationBox()->checkBox()->click();
        // Becomes null by itself if the form is deleted, so the check after the save can notice a
        // rebuilt section before the raw pointer is used again.
        QPointer<MedicalOfficeForm> shown(form);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // While the reply is on the way the form waits, as typed.
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        QVERIFY(form->saveButton()->isBusy());
        QCOMPARE(form->field(QStringLiteral("cityField"))->text(), QStringLiteral("Sala Al Jadida"));
        fixture->server().releaseHeld();
        QTRY_VERIFY(toastText().contains(QStringLiteral("Cabinet médical enregistré")));
        QVERIFY(toastText().contains(QStringLiteral("Le cabinet médical a été enregistré avec succès")));
        // The saved record stays shown, as saved, and can be saved again.
        QVERIFY(shown);
        QCOMPARE(page()->selectedIndex(), 1);
        QCOMPARE(page()->section(), shown.data());
        QTRY_VERIFY(!form->saveButton()->isBusy());
        QCOMPARE(form->field(QStringLiteral("cityField"))->text(), QStringLiteral("Sala Al Jadida"));
        QCOMPARE(appRouter().location(), QStringLiteral("/administration"));

        const QList<RecordedRequest> sent = officeSaves();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("PUT"));
        // The order is taken from the raw body as sent. An entry holds the key, then "@" and its
        // position, so "city@40" would give 40 in the loop below.
        const QStringList order = keysInOrder(sent[0].body, {"id", "name", "address", "city", "postalCode", "phoneNumber",
                                                             "email", "website", "notes",
                                                             "automaticAppointmentConfirmation", "iceNumber",
                                                             "taxFiscalNumber", "patenteNumber", "tradeRegisterNumber"});
        // Starts below zero so that a first key at position 0 passes. The comparison is strict:
        // positions 2, 10, 25 pass, while 2, 25, 10 stop at the third.
        int previous = -1;
        for (const QString &entry : order) {
            const int position = entry.section(QLatin1Char('@'), 1).toInt();
            QVERIFY2(position > previous, qPrintable(entry));
            previous = position;
        }
        const Json body = sent[0].json();
        // Exactly as many as the keys listed above, so an extra key in the body fails here.
        QCOMPARE(body.size(), size_t(14));
        QVERIFY(body["id"] == Json(1));
        QVERIFY(body["city"] == Json("Sala Al Jadida"));
        QVERIFY(body["postalCode"] == Json(""));
        QVERIFY(body["website"] == Json("https://www.cabinet-atlas.ma"));
        QVERIFY(body["automaticAppointmentConfirmation"] == Json(true));
        QVERIFY(body["iceNumber"] == Json("001524789000061"));
    }

    // The form's own check stops the save. One field is emptied and another filled with blanks, to
    // show that the check looks for empty text and doesn't trim.
    void emptyRequiredFieldSendsNothing()
    {
        MedicalOfficeForm *form = openOffice();
        retype(form->field(QStringLiteral("nameField")), QString());
        retype(form->field(QStringLiteral("phoneNumberField")), QStringLiteral("   "));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Veuillez remplir tous les champs obligatoires")));
        QCOMPARE(messageOf(form->field(QStringLiteral("nameField"))), QStringLiteral("Le nom du cabinet est obligatoire"));
        // Blanks count as filled.
        QCOMPARE(messageOf(form->field(QStringLiteral("phoneNumberField"))), QString());
        // Read after the toast has appeared, when the click has been dealt with, so an empty list
        // means the save was stopped and not merely late.
        QVERIFY(officeSaves().isEmpty());
    }

    void refusalKeepsTheEdits()
    {
        MedicalOfficeForm *form = openOffice();
        // Two blanks get past the form's own check, so the request goes out and the refusal comes
        // from the server.
        retype(form->field(QStringLiteral("nameField")), QStringLiteral("  "));
        retype(form->field(QStringLiteral("notesField")), QStringLiteral("Fermé le vendredi après-midi"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Exception\u00a0: [Le nom du cabinet est obligatoire.]")));
        QVERIFY(toastText().contains(QStringLiteral("Erreur lors de l'enregistrement du cabinet médical")));
        QCOMPARE(page()->section(), form);
        QCOMPARE(form->field(QStringLiteral("notesField"))->text(), QStringLiteral("Fermé le vendredi après-midi"));
        // The edit must be in the record the form holds as well as in the text field, since a
        // second save needs it.
        QCOMPARE(*form->office().notes, QStringLiteral("Fermé le vendredi après-midi"));
        QTRY_VERIFY(!form->saveButton()->isBusy());
    }

    // Here the server answers without having saved. The form must report an error, keep the typing
    // and free its button, as it does after a refusal.
    void aSaveTheBackEndDidNotMakeKeepsTheEdits()
    {
        fixture->server().fail("PUT", "/api/v1/medicalOffices/update", standin::doneNothing(0));
        MedicalOfficeForm *form = openOffice();
        retype(form->field(QStringLiteral("notesField")), QStringLiteral("Fermé le vendredi après-midi"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Le serveur n'a pas enregistré le cabinet médical.")));
        QVERIFY(toastText().contains(QStringLiteral("Erreur lors de l'enregistrement du cabinet médical")));
        // Checked after the error toast has arrived, so a success message shown beside it would be
        // caught.
        QVERIFY(!toastText().contains(QStringLiteral("Cabinet médical enregistré")));
        QCOMPARE(page()->section(), form);
        QCOMPARE(form->field(QStringLiteral("notesField"))->text(), QStringLiteral("Fermé le vendredi après-midi"));
        QTRY_VERIFY(!form->saveButton()->isBusy());
    }

    // The first column picks the fault set up in the test; the second is the full text expected in
    // the form, with its non-breaking spaces.
    void loadFailuresShowInPlace_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no office") << "null" << "Erreur\u00a0: Aucun cabinet médical trouvé";
        QTest::newRow("mistyped key") << "mistype" << "Erreur\u00a0: Réponse du serveur invalide\u00a0: «\u00a0city\u00a0» devrait être un texte.";
    }
    void loadFailuresShowInPlace()
    {
        QFETCH(QString, fault);
        QFETCH(QString, shown);
        // One fault is a successful reply whose data is null, the other a record in which the city
        // has the wrong type. Both are set before the page opens, as the load starts with the
        // section.
        if (fault == QLatin1String("null"))
            fixture->server().fail("GET", "/api/v1/medicalOffices/get",
                                   Failure{.body = OrderedJson{{"succeeded", true}, {"messages", OrderedJson::array()},
                                                               {"data", nullptr}}});
        else
            fixture->server().fail("GET", "/api/v1/medicalOffices/get", Failure{.mistypeKey = QStringLiteral("data.city")});
        openAdministration();
        choose(1);
        auto *form = qobject_cast<MedicalOfficeForm *>(page()->section());
        QTRY_COMPARE(form->errorLabel()->text(), shown);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur lors de la récupération du cabinet médical")));
        // The toast carries the reason without its prefix. The prefix has 9 characters, so the
        // first row looks for "Aucun cabinet médical trouvé".
        QVERIFY(toastText().contains(shown.mid(QStringLiteral("Erreur\u00a0: ").size())));
        QVERIFY(!form->isLoaded());
        // No save button exists while nothing is loaded, so an empty form can't overwrite the
        // practice.
        QVERIFY(!form->saveButton());
    }

    // The reply is held so that the later clicks fall while the first save is still on its way:
    // one straight after it, one when the server already has the request.
    void doubleClickSendsOneSave()
    {
        MedicalOfficeForm *form = openOffice();
        fixture->server().fail("PUT", "/api/v1/medicalOffices/update", Failure{.held = true, .times = 1});
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        fixture->server().releaseHeld();
        QTRY_VERIFY(toastText().contains(QStringLiteral("Cabinet médical enregistré")));
        QCOMPARE(officeSaves().size(), 1);
    }

    void cancelAsksThenReturnsToTheWelcome()
    {
        MedicalOfficeForm *form = openOffice();
        retype(form->field(QStringLiteral("cityField")), QStringLiteral("Fès"));
        // Set up before the click, because the click is what brings up the question to be
        // confirmed.
        confirmNextQuestion();
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        // The page is tested for null first, since this condition is evaluated repeatedly while
        // the view changes.
        QTRY_VERIFY(page() && page()->selectedIndex() == 0 && page()->section()->objectName() == "adminWelcomePanel");
        QVERIFY(officeSaves().isEmpty());
    }

    // Another section of the menu is a way out of "Mon cabinet" like any
    // other: what was typed there is asked about, once, before it goes.
    void anotherSectionAsksAboutTheOfficeTyping_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("answer");
        // A null answer tells the test that no question may appear; the field is then null too and
        // nothing is typed.
        QTest::newRow("nothing typed: no question") << QString() << QString() << 2 << QString();
        QTest::newRow("phone typed, appointments, stays")
            << "phoneNumberField" << "0522334455" << 2 << "stayButton";
        QTest::newRow("note typed, accounts, dropped") << "notesField" << "Fermé le samedi" << 3 << "dropTypingButton";
        // The office offers no save from the question: Enter stays.
        QTest::newRow("phone typed, accounts, Enter") << "phoneNumberField" << "0522334455" << 3 << "Enter";
    }
    // Rows without an answer end after the immediate switch. The others wait for the question,
    // answer it, and then check either that the office stayed with its typing or that it was
    // dropped and deleted.
    void anotherSectionAsksAboutTheOfficeTyping()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, section);
        QFETCH(QString, answer);
        MedicalOfficeForm *form = openOffice();
        QVERIFY(form);
        QPointer<MedicalOfficeForm> office(form);
        if (!field.isEmpty())
            retype(form->field(field), typed);
        QTest::mouseClick(page()->tile(section), Qt::LeftButton);
        // Gives the question if it is the visible modal window, otherwise null, so one call serves
        // both to test for it and to fetch it.
        const auto asked = [] {
            auto *modal = QApplication::activeModalWidget();
            return modal && modal->isVisible() && modal->objectName() == QStringLiteral("unsavedTypingQuestion")
                       ? modal
                       : nullptr;
        };
        if (answer.isEmpty()) {
            QCOMPARE(page()->selectedIndex(), section);
            QVERIFY(!asked());
            return;
        }
        QWidget *question = nullptr;
        // The assignment is meant: it is repeated until the question appears, and keeps the widget
        // for the answer below. The inner parentheses mark it as intended.
        QTRY_VERIFY((question = asked()));
        // The office stays on screen, its tile marked, while the question waits.
        QCOMPARE(page()->section(), office.data());
        QVERIFY(page()->tile(1)->isMarked());
        QVERIFY(!page()->tile(section)->isMarked());
        // "Enter" is a key sent to the question itself; the other answers are the object names of
        // its buttons.
        if (answer == QLatin1String("Enter"))
            QTest::keyClick(question, Qt::Key_Return);
        else
            QTest::mouseClick(question->findChild<QPushButton *>(answer), Qt::LeftButton);
        QTRY_VERIFY(!asked());
        if (answer != QLatin1String("dropTypingButton")) {
            // Lets waiting events run first, so a section change queued by the answer would show
            // in the checks that follow.
            QTest::qWait(0);
            QCOMPARE(page()->selectedIndex(), 1);
            QCOMPARE(page()->section(), office.data());
            QCOMPARE(form->field(field)->text(), typed);
            QVERIFY(officeSaves().isEmpty());
            return;
        }
        QTRY_COMPARE(page()->selectedIndex(), section);
        QVERIFY(page()->tile(section)->isMarked());
        // The old form must really be destroyed, not just hidden. Its deletion may come after the
        // switch, hence the wait.
        QTRY_VERIFY(!office);
        QVERIFY(officeSaves().isEmpty());
    }
};

// Starts a full widget application, which the windows, clicks and focus of these tests need.
QTEST_MAIN(TestAdminOffice)
#include "tst_admin_office.moc"
