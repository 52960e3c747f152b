// The appointment form driven for real, and the quick booking from the
// patients table and the record.
#include "agenda/form/AppointmentForm.h"
#include "agenda/form/AppointmentFormDialog.h"
#include "agenda/quick/QuickAppointment.h"
#include "frame/net/ApiSettings.h"
#include "frame/routing/Router.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/FormButton.h"
#include "frame/ui/controls/DurationDropdown.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/PractitionerPicker.h"
#include "frame/ui/display/Toast.h"
#include "patients/list/PatientsPage.h"
#include "patients/list/PatientsTable.h"
#include "patients/record/RecordPlaceholders.h"
#include "standin/AppointmentStore.h"
#include "tests/agenda/AgendaTestSupport.h"
#include "tests/support/AppWindow.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/ReopenedRows.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <QToolButton>

using namespace standin;
using namespace agendatest;

class TestAppointmentForm : public QObject
{
    Q_OBJECT

private:
    // Declared before the window, so that it is destroyed after it even when cleanup() has not
    // run.
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;
    // Counts the saves that got past the form's own checks, in the tests that use openCounting().
    int saves = 0;

    StandinServer &server() { return fixture->server(); }
    QList<RecordedRequest> posts()
    {
        QList<RecordedRequest> list;
        // The method and the whole path are compared, so that reads of the agenda and requests to
        // longer paths are not counted as bookings.
        for (const RecordedRequest &r : server().requestsTo(QStringLiteral("/api/v1/appointments")))
            if (r.method == "POST" && r.rawPath == "/api/v1/appointments")
                list << r;
        return list;
    }

    // The form on a dialog over the application, with a save that only counts.
    AppointmentForm *openCounting(Appointment a, std::optional<UserSummary> practitioner = std::nullopt)
    {
        AppointmentFormActions actions;
        // Sends nothing to the server, so a test that uses it looks at the counter and not at
        // posts().
        actions.save = [this](Appointment) -> QCoro::Task<bool> {
            ++saves;
            co_return true;
        };
        actions.cancel = [] {};
        AppointmentFormDialog::openDialog(std::move(a), std::move(actions), std::move(practitioner), &app->window);
        // The dialog is waited for, not taken to be there when openDialog() returns. Each step
        // that fails gives nullptr, which stops the test at its QVERIFY(form) before the form is
        // used.
        if (!QTest::qWaitFor([] { return AppointmentFormDialog::current() != nullptr; }, testing::defaultWaitMs()))
            return nullptr;
        AppointmentForm *form = AppointmentFormDialog::current()->form();
        if (!QTest::qWaitForWindowExposed(AppointmentFormDialog::current()))
            return nullptr;
        // The types' load has ended, come or failed.
        if (!QTest::qWaitFor([form] { return form->state().typesLoaded || !form->state().typesFailure.isEmpty(); },
                             5000))
            return nullptr;
        return form;
    }

    // Unlike openCounting(), this waits for types that did load. If their load fails, the wait
    // runs out and the result is nullptr, so tests of failed types go through openCounting().
    AppointmentForm *openQuick(qint64 patientId = 3, const QString &name = QStringLiteral("Tazi Nadia"))
    {
        quickappointment::open(quickappointment::build(patientId, name), &app->window,
                               QStringLiteral("Erreur lors de la création du rendez-vous"));
        if (!QTest::qWaitFor([] { return AppointmentFormDialog::current() != nullptr; }, testing::defaultWaitMs()))
            return nullptr;
        AppointmentForm *form = AppointmentFormDialog::current()->form();
        if (!QTest::qWaitForWindowExposed(AppointmentFormDialog::current()))
            return nullptr;
        if (!QTest::qWaitFor([form] { return form->state().typesLoaded; }, testing::defaultWaitMs()))
            return nullptr;
        return form;
    }

    // Gives nullptr for a field whose editor is not a QLineEdit, such as the notes, so it is used
    // for the date and the time only.
    static QLineEdit *line(LabeledTextField *field) { return qobject_cast<QLineEdit *>(field->editor()); }

private Q_SLOTS:
    void init()
    {
        saves = 0;
        // The order matters: fixToday() needs the server, and the clock, the seeded agenda and the
        // session must be in place before the window and the forms opened over it read them.
        fixture = std::make_unique<StandinFixture>();
        appRouter().reset();
        fixToday(server());
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
    }
    void cleanup()
    {
        // A test that stopped halfway leaves its dialog open. It is closed first, while the window
        // it was opened over and the server still exist.
        if (AppointmentFormDialog *dialog = AppointmentFormDialog::current())
            dialog->done(0);
        app.reset();
        appRouter().reset();
        fixture.reset();
        // Comes last, when the window and the fixture that could still read the fixed clock are
        // gone.
        installClock(nullptr);
    }

    void thePatientIsRequired()
    {
        Appointment a = Appointment::blank();
        // With a practitioner given, the missing patient is what the save stumbles on.
        a.practitionerId = 2;
        AppointmentForm *form = openCounting(a);
        QVERIFY(form);
        // The rule is applied on the press: the button is not greyed out, and the user learns from
        // the message what is missing.
        QVERIFY(form->saveButton()->isEnabled());
        form->saveButton()->click();
        QTRY_COMPARE(form->errorLabel()->text(), QStringLiteral("Le patient est obligatoire"));
        QVERIFY(form->errorLabel()->isVisible());
        QCOMPARE(saves, 0);
        QVERIFY(AppointmentFormDialog::current());
    }

    void theButtonsAreInSightWithoutScrolling_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("existing");
        QTest::newRow("a doctor's new appointment") << QStringLiteral("dr.elamrani") << false;
        QTest::newRow("a doctor's appointment opened again") << QStringLiteral("dr.elamrani") << true;
        QTest::newRow("a secretary's appointment opened again") << QStringLiteral("secretariat") << true;
    }
    void theButtonsAreInSightWithoutScrolling()
    {
        QFETCH(QString, account);
        QFETCH(bool, existing);
        // Replaces the doctor's session from init() before the form opens, since the form is laid
        // out differently for a secretary.
        fixture->signInAs(account);
        Appointment a = Appointment::blank();
        a.practitionerId = 2;
        AppointmentFormActions actions;
        actions.save = [](Appointment) -> QCoro::Task<bool> { co_return true; };
        actions.cancel = [] {};
        if (existing) {
            // An id and a remove action together stand for an appointment opened again. The delete
            // button is then one more that has to fit.
            a.id = 41;
            actions.remove = [](Appointment) -> QCoro::Task<> { co_return; };
        }
        AppointmentFormDialog::openDialog(std::move(a), std::move(actions), std::nullopt, &app->window);
        QTRY_VERIFY(AppointmentFormDialog::current() != nullptr);
        AppointmentFormDialog *dialog = AppointmentFormDialog::current();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        AppointmentForm *form = dialog->form();
        QTRY_VERIFY(form->state().typesLoaded);
        // The application window is asked for at 800 pixels high, and the dialog may not grow past
        // it to make room for its buttons.
        QVERIFY(dialog->height() <= app->window.height());
        QList<QWidget *> buttons;
        buttons << form->saveButton() << form->cancelButton();
        if (existing)
            buttons << form->deleteButton();
        // The keyboard starts in a field, not on the area that scrolls them.
        QWidget *focused = QApplication::focusWidget();
        QVERIFY2(focused && form->isAncestorOf(focused), focused ? focused->metaObject()->className() : "nothing");
        for (QWidget *button : buttons) {
            QVERIFY(button);
            // Whole, and inside the dialog: nothing of it lies below the fold of a scrolled area.
            const QRect shown = button->visibleRegion().boundingRect();
            // visibleRegion() leaves out what a parent clips. A button 40 pixels high with its
            // last 10 under the edge of a scrolled area would give a height of 30, which differs
            // from rect() and fails, although isVisible() would still be true.
            QVERIFY2(button->isVisible() && shown == button->rect(),
                     qPrintable(QStringLiteral("%1: %2 px of %3 shown").arg(button->objectName())
                                    .arg(shown.height()).arg(button->height())));
            // The button's corner is translated into the dialog's coordinates, because its own
            // rect() starts at 0,0 wherever it stands.
            const QRect inDialog(button->mapTo(dialog, QPoint()), button->size());
            QVERIFY2(dialog->rect().contains(inDialog), qPrintable(button->objectName()));
        }
    }

    void aDateOrTimeThatDoesNotExistBlocksSaving_data()
    {
        QTest::addColumn<bool>("isDate");
        QTest::addColumn<QString>("typed");
        // Digits are typed without separators, day first: 31022026 stands for 31/02/2026. The next
        // row stops after six digits, so its year is not complete.
        QTest::newRow("31 February") << true << "31022026";
        QTest::newRow("two-digit year") << true << "120326";
        // One row goes wrong in the hour, 25 being past 23, and the next in the minutes, 75 being
        // past 59.
        QTest::newRow("25:00") << false << "2500";
        QTest::newRow("10:75") << false << "1075";
    }
    void aDateOrTimeThatDoesNotExistBlocksSaving()
    {
        QFETCH(bool, isDate);
        QFETCH(QString, typed);
        // The booking comes with its patient, so the date or the time typed below is the only
        // thing that can hold the save back.
        AppointmentForm *form = openCounting(quickappointment::build(3, QStringLiteral("Tazi Nadia")));
        QVERIFY(form);
        const QDateTime start = form->state().appointment.startDate;
        LabeledTextField *field = isDate ? form->dateField() : form->timeField();
        line(field)->selectAll();
        QTest::keyClicks(line(field), typed);
        // A value that does not exist leaves the last good start in the state. That is why the
        // save has to be blocked: it would otherwise book the old start while the field shows
        // something else.
        QCOMPARE(form->state().appointment.startDate, start);
        form->saveButton()->click();
        QTRY_COMPARE(field->validationMessage(),
                     isDate ? LabeledTextField::invalidDateMessage : LabeledTextField::invalidTimeMessage);
        auto *message = field->findChild<QLabel *>(QStringLiteral("validationMessage"));
        // The text alone is not enough: the label that carries it must be on screen.
        QVERIFY(message && message->isVisible());
        QCOMPARE(saves, 0);
    }

    void theDurationShowsTheRealLength()
    {
        AppointmentForm *form = openCounting(quickappointment::build(3, QStringLiteral("Tazi Nadia")));
        QVERIFY(form);
        // The quick booking runs from 10:07 to 10:27 on the fixed clock, which gives the 20
        // minutes.
        QCOMPARE(form->durationDropdown()->value(), 20);
        // Another start keeps the 20 minutes shown.
        line(form->timeField())->selectAll();
        QTest::keyClicks(line(form->timeField()), QStringLiteral("1640"));
        // The state keeps a start and an end, so moving the start has to move the end too: 10:07
        // to 10:27 becomes 16:40 to 17:00. An end left at 10:27 would lie before the start.
        QCOMPARE(form->state().appointment.startDate, QDateTime(today, QTime(16, 40)));
        QCOMPARE(form->state().appointment.endDate, QDateTime(today, QTime(17, 0)));
        // A type brings its own length.
        QComboBox *types = form->typeDropdown()->comboBox();
        const int bilan = types->findText(QStringLiteral("Bilan pédiatrique"));
        // findText() gives -1 when the type is not listed, and the lines below need a real index.
        QVERIFY(bilan >= 0);
        // Setting the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so the signal is sent by hand on the next line.
        types->setCurrentIndex(bilan);
        Q_EMIT types->activated(bilan); // as a user's choice does
        QCOMPARE(form->state().duration, 45);
        QCOMPARE(form->durationDropdown()->value(), 45);
        // Counted from the start typed above and not from the first one: 16:40 and 45 minutes make
        // 17:25.
        QCOMPARE(form->state().appointment.endDate, QDateTime(today, QTime(17, 25)));
        QCOMPARE(form->state().appointment.appointmentTypeId, 5);
    }

    void titleAndPicker_data()
    {
        QTest::addColumn<bool>("secretary");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("practitionerRole"); // "" for none
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("picker");
        // The leading space belongs to the expected title: the comparison is exact, and this is
        // what the form shows when the description is empty.
        QTest::newRow("doctor, new") << false << qint64(0) << "" << "" << " Rendez-vous" << false;
        QTest::newRow("doctor, saved") << false << qint64(8) << "Docteur" << "Visite - Tazi Nadia"
                                       << "Visite - Tazi Nadia - Rendez-vous" << false;
        QTest::newRow("secretary, new, nobody given") << true << qint64(0) << "" << "" << " Rendez-vous" << true;
        // A secretary who is given as the practitioner counts as nobody given: the title names no
        // one and the picker stays, so that she can still choose a doctor.
        QTest::newRow("secretary, new, on her own agenda") << true << qint64(0) << "Secretaire" << "" << " Rendez-vous"
                                                           << true;
        // Once a doctor is given, the title says for whom the appointment is and there is no
        // picker.
        QTest::newRow("secretary, new, for a doctor") << true << qint64(0) << "Docteur" << ""
                                                      << " Rendez-vous pour Dr Salma El Amrani" << false;
        QTest::newRow("secretary, editing a doctor's") << true << qint64(8) << "Docteur" << "Visite - Tazi Nadia"
                                                       << "Visite - Tazi Nadia - Rendez-vous pour Dr Salma El Amrani" << false;
    }
    void titleAndPicker()
    {
        QFETCH(bool, secretary);
        QFETCH(qint64, id);
        QFETCH(QString, practitionerRole);
        QFETCH(QString, description);
        QFETCH(QString, title);
        QFETCH(bool, picker);
        fixture->signInAs(secretary ? QStringLiteral("secretariat") : QStringLiteral("dr.elamrani"));
        Appointment a = quickappointment::build(3, QStringLiteral("Tazi Nadia"));
        a.id = id;
        // Set even when it is empty, because the quick booking comes with a description of its
        // own, "Consultation - " and the patient's name, which would end up in the title.
        a.description = description;
        // Stays without a value in the rows that have no role, which is how a caller says that it
        // knows no practitioner.
        std::optional<UserSummary> practitioner;
        if (!practitionerRole.isEmpty())
            practitioner = practitionerRole == QLatin1String("Secretaire")
                ? UserSummary{3, QStringLiteral("secretariat"), {}, practitionerRole, QStringLiteral("Nadia"),
                              QStringLiteral("Tazi")}
                : UserSummary{2, QStringLiteral("dr.elamrani"), {}, practitionerRole, QStringLiteral("Salma"),
                              QStringLiteral("El Amrani")};
        AppointmentForm *form = openCounting(a, practitioner);
        QVERIFY(form);
        QCOMPARE(form->titleLabel()->text(), title);
        // Without a choice to make, the picker is absent and not just hidden: the getter gives
        // nullptr, so callers must check it.
        QCOMPARE(form->practitionerPicker() != nullptr, picker);
    }

    void aSecretaryPutsItInADoctorsAgenda()
    {
        fixture->signInAs(QStringLiteral("secretariat"));
        AppointmentForm *form = openQuick();
        QVERIFY(form);
        PractitionerPicker *picker = form->practitionerPicker();
        QVERIFY(picker);
        // The rows come from the server, so the list is not opened before they have arrived.
        QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Loaded);
        // The booking starts out on the signed-in account, which for the secretary is id 3. A
        // choice in the picker has to replace it.
        QCOMPARE(form->state().appointment.practitionerId, std::optional<qint64>(3));
        QTest::mouseClick(picker->findChild<QWidget *>(QStringLiteral("pickerHeader")), Qt::LeftButton);
        const QList<QWidget *> rows = picker->findChildren<QWidget *>(QStringLiteral("practitionerRow"));
        QCOMPARE(rows.size(), 6);
        // The index is the place in the list and not an id: the row at index 2 is the third one,
        // and its practitioner has id 4.
        QTest::mouseClick(rows[2], Qt::LeftButton); // dr.moreau
        QCOMPARE(form->state().appointment.practitionerId, std::optional<qint64>(4));
        form->saveButton()->click();
        QTRY_COMPARE(posts().size(), 1);
        // Reads the body that reached the server, since a right state in the form does not prove
        // that the choice was sent.
        QCOMPARE(posts().first().json()["practitionerId"].get<int>(), 4);
    }

    // The practitioner a secretary chose is no field: it is the form's state,
    // and leaving with it changed asks first, by Escape as by "Annuler";
    // with the practitioners listed and none chosen, nothing is asked.
    void aChosenPractitionerIsAskedAboutBeforeTheFormCloses_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("asks");
        // Two ways out, each with and without a choice, make four rows.
        for (const char *way : {"Escape", "Annuler"}) {
            QTest::addRow("%s, dr.moreau chosen", way) << QString::fromLatin1(way) << true;
            QTest::addRow("%s, none chosen", way) << QString::fromLatin1(way) << false;
        }
    }
    void aChosenPractitionerIsAskedAboutBeforeTheFormCloses()
    {
        QFETCH(QString, way);
        QFETCH(bool, asks);
        fixture->signInAs(QStringLiteral("secretariat"));
        AppointmentForm *form = openQuick();
        QVERIFY(form);
        PractitionerPicker *picker = form->practitionerPicker();
        QVERIFY(picker);
        QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Loaded);
        // Only these rows change the form's state. In the others the preselected id 3 stays, and
        // that must not count as a change.
        if (asks) {
            QTest::mouseClick(picker->findChild<QWidget *>(QStringLiteral("pickerHeader")), Qt::LeftButton);
            const QList<QWidget *> rows = picker->findChildren<QWidget *>(QStringLiteral("practitionerRow"));
            QCOMPARE(rows.size(), 6);
            QTest::mouseClick(rows[2], Qt::LeftButton); // dr.moreau
            QCOMPARE(form->state().appointment.practitionerId, std::optional<qint64>(4));
        }
        // Used for both attempts. It looks the dialog up on each call, so it acts on the one that
        // is open at that moment.
        auto leave = [&] {
            if (way == QStringLiteral("Escape"))
                QTest::keyClick(AppointmentFormDialog::current(), Qt::Key_Escape);
            else
                QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        };
        {
            // "Rester" keeps the form and the choice.
            testing::QuestionCount questions(testing::QuestionCount::Answer::stay);
            leave();
            if (asks) {
                QTRY_COMPARE(questions.count(), 1);
                // The question has to be over before the form is looked at, or the checks could
                // run while it still stands in front.
                QTRY_VERIFY(questions.settled());
                QCOMPARE(questions.names(), QStringList{QStringLiteral("unsavedTypingQuestion")});
                // Pointers are compared: it must be the same form, not a new one filled with the
                // same values. The null check keeps the test from crashing if the dialog has
                // closed.
                QCOMPARE(AppointmentFormDialog::current() ? AppointmentFormDialog::current()->form() : nullptr, form);
                QCOMPARE(form->state().appointment.practitionerId, std::optional<qint64>(4));
            } else {
                QTRY_VERIFY(!AppointmentFormDialog::current());
                // Read after the dialog has gone, so that a question asked on the way out would
                // have been counted.
                QCOMPARE(questions.count(), 0);
                return;
            }
        }
        testing::QuestionCount questions(testing::QuestionCount::Answer::leave);
        leave();
        QTRY_VERIFY(!AppointmentFormDialog::current());
        QTRY_VERIFY(questions.settled());
        // This counter began at zero, so 1 means that the second attempt asked once more: staying
        // does not silence the question.
        QCOMPARE(questions.count(), 1);
        QVERIFY(posts().isEmpty());
    }

    // A practice without types of its own is offered the built-in ones.
    void typesFallBackToTheBuiltInOnes()
    {
        Failure failure;
        failure.body = OrderedJson::parse(R"({"succeeded":true,"code":200,"messages":[],"data":[]})");
        // Must be set before the form opens, because opening it starts the load of the types.
        server().fail("GET", QStringLiteral("/api/v1/AppointmentTypes/:userId"), failure);
        Appointment a = quickappointment::build(3, QStringLiteral("Tazi Nadia"));
        a.appointmentTypeId = 77; // not among them: the first one shows, the record keeps its own
        AppointmentForm *form = openCounting(a);
        QVERIFY(form);
        QCOMPARE(form->state().types, defaultAppointmentTypes());
        QCOMPARE(form->typeDropdown()->comboBox()->count(), 4);
        QCOMPARE(form->typeDropdown()->comboBox()->currentText(), QStringLiteral("Consultation"));
        // What is shown and what is kept differ here: the list reads "Consultation" while the
        // appointment still has type 77. Opening a form must not change the type of an appointment
        // by itself.
        QCOMPARE(form->state().appointment.appointmentTypeId, 77);
        QVERIFY(form->saveButton()->isEnabled());
        QVERIFY(form->errorLabel()->text().isEmpty());
    }

    // Types that could not be read are not the built-in ones: the field
    // says they failed, once (no toast), the save waits, and "Réessayer"
    // asks again, keeping what was typed.
    void failedTypesSaySoAndAreAskedAgain_data()
    {
        QTest::addColumn<bool>("refusal");
        QTest::newRow("server error") << false;
        QTest::newRow("refusal") << true;
    }
    void failedTypesSaySoAndAreAskedAgain()
    {
        QFETCH(bool, refusal);
        Failure failure;
        // A refusal is a body that says it did not succeed, and a server error is a bare status
        // 500. Both have to end in the same failed field.
        if (refusal)
            failure.body = OrderedJson::parse(R"({"succeeded":false,"code":400,"messages":["Motifs indisponibles"],"data":null})");
        else
            failure.status = 500;
        // Only the first request fails, so "Réessayer" gets the server's usual answer.
        failure.times = 1;
        server().fail("GET", QStringLiteral("/api/v1/AppointmentTypes/:userId"), failure);
        AppointmentForm *form = openCounting(quickappointment::build(3, QStringLiteral("Tazi Nadia")));
        QVERIFY(form);
        // One request shows that the form does not try again by itself.
        QTRY_COMPARE(server().requestsTo(QStringLiteral("/api/v1/AppointmentTypes/")).size(), 1);
        RemoteView *types = nullptr;
        // The lookup is repeated at each poll, as the view may not be there yet, and the && keeps
        // state() from being called on a null pointer.
        QTRY_VERIFY((types = form->findChild<RemoteView *>(QStringLiteral("appointmentTypesView")))
                    && types->state() == RemoteState::failed);
        QVERIFY(!form->typeDropdown()->isVisible());
        QVERIFY(types->errorView()->isVisible());
        QVERIFY(!types->errorView()->message().trimmed().isEmpty());
        QVERIFY(!form->saveButton()->isEnabled());
        QVERIFY(!currentToast());
        QTest::keyClicks(form->notesField()->editor(), QStringLiteral("À jeun"));
        QTest::mouseClick(types->errorView()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(form->state().typesLoaded);
        QCOMPARE(server().requestsTo(QStringLiteral("/api/v1/AppointmentTypes/")).size(), 2);
        QVERIFY(form->typeDropdown()->isVisible());
        // Differing from the built-in types shows that the list came from the server this time and
        // is not the fallback.
        QVERIFY(form->state().types != defaultAppointmentTypes());
        QVERIFY(form->saveButton()->isEnabled());
        QCOMPARE(form->notesField()->text(), QStringLiteral("À jeun"));
    }

    void anAppointmentWithoutPractitionerSaysWhy()
    {
        Appointment a = quickappointment::build(3, QStringLiteral("Tazi Nadia"));
        // The quick booking fills in the signed-in user, so the practitioner has to be taken out
        // again.
        a.practitionerId.reset();
        AppointmentForm *form = openCounting(a);
        QVERIFY(form);
        // Here the built-in types come with a message and the save stays open, whereas after a
        // failed load the field shows the failure and the save waits.
        QCOMPARE(form->state().types, defaultAppointmentTypes());
        QVERIFY(form->errorLabel()->text().startsWith(QStringLiteral("Erreur\u00a0: ")));
        QVERIFY(form->saveButton()->isEnabled());
    }

    void editingThePatientTextDropsTheChosenPatient()
    {
        AppointmentForm *form = openCounting(quickappointment::build(3, QStringLiteral("Tazi Nadia")));
        QVERIFY(form);
        QLineEdit *patient = form->patientField()->editor();
        QTest::keyClicks(patient, QStringLiteral("x"));
        // One letter is enough: the text no longer names the patient who was chosen, so the id
        // falls back to 0, which the save treats as no patient. Keeping 3 would book for Tazi
        // Nadia under another name.
        QCOMPARE(form->state().appointment.patientId, 0);
        form->saveButton()->click();
        QTRY_COMPARE(form->errorLabel()->text(), QStringLiteral("Le patient est obligatoire"));
        QCOMPARE(saves, 0);
    }

    void choosingAPatientFromTheSearch()
    {
        Appointment a = Appointment::blank();
        a.practitionerId = 2;
        AppointmentForm *form = openCounting(a);
        QVERIFY(form);
        QTest::keyClicks(form->patientField()->editor(), QStringLiteral("a"));
        // An open list may still be empty while the search runs, so both conditions are awaited
        // together.
        QTRY_VERIFY(form->patientField()->isListOpen() && !form->patientField()->suggestions()->rows().isEmpty());
        const QString search = QString::fromUtf8(server().requestsTo(QStringLiteral("/api/v1/patients")).last().rawPath);
        QVERIFY2(search.contains(QStringLiteral("/a")), qPrintable(search));
        // value(0) gives a null pointer for an empty list, which the next line catches.
        QWidget *first = form->patientField()->suggestions()->rows().value(0);
        QVERIFY(first);
        QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
        QTRY_VERIFY(form->state().appointment.patientId > 0);
        // The name kept in the appointment must be the one the field shows, so that id and name
        // come from the same suggestion.
        QCOMPARE(form->state().appointment.patientFullName, std::optional<QString>(form->patientField()->text()));
        form->saveButton()->click();
        QTRY_COMPARE(saves, 1);
    }

    void aDoubleClickOnSaveCreatesOneAppointment()
    {
        AppointmentForm *form = openQuick();
        QVERIFY(form);
        QWidget *save = form->saveButton();
        const QPoint at = save->rect().center();
        // Press, release, double click, release: what a quick double click sends.
        agendatest::doubleClick(save, at);
        // This wait ends as soon as one booking is seen and so cannot rule out a second. The count
        // is taken again below, after the dialog has closed.
        QTRY_COMPARE(posts().size(), 1);
        QTRY_VERIFY(!AppointmentFormDialog::current());
        QCOMPARE(posts().size(), 1);
    }

    void aRefusedCreateKeepsWhatWasTyped()
    {
        Failure refusal;
        refusal.body = OrderedJson::parse(
            R"({"succeeded":false,"code":409,"messages":["Le praticien est absent","Choisissez un autre jour"],"data":null})");
        server().fail("POST", QStringLiteral("/api/v1/appointments"), refusal);
        AppointmentForm *form = openQuick();
        QVERIFY(form);
        auto *notes = qobject_cast<QPlainTextEdit *>(form->notesField()->editor());
        QVERIFY(notes);
        QTest::keyClicks(notes, QStringLiteral("Apporter le carnet de vaccination"));
        form->saveButton()->click();
        QTRY_VERIFY(currentToast());
        // The button is released once the answer has been dealt with. Only then does it mean
        // something that the dialog is still open and the notes are untouched.
        QTRY_VERIFY(!form->saveButton()->isBusy());
        QVERIFY(AppointmentFormDialog::current());
        QCOMPARE(notes->toPlainText(), QStringLiteral("Apporter le carnet de vaccination"));
        QCOMPARE(form->state().appointment.notes, QStringLiteral("Apporter le carnet de vaccination"));
        bool joined = false;
        // The label is searched for by its text: the two messages must stand on separate lines in
        // one label, not in two labels or joined by a comma.
        for (QLabel *label : currentToast()->findChildren<QLabel *>())
            joined = joined || label->text() == QStringLiteral("Le praticien est absent\nChoisissez un autre jour");
        QVERIFY(joined);
    }

    // The answer to a booking comes only after the client gave up. When the
    // appointment had arrived the second press adopts it; when it had not,
    // the second press sends it. Either way the agenda holds it once.
    void aTimedOutBookingPressedAgainMakesOnlyOne_data() { testing::addArrivalAndReopenRows(); }
    void aTimedOutBookingPressedAgainMakesOnlyOne()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        // Held or silent, the answer never comes on its own: only the client's time-out ends the first press.
        auto ofTazi = [this] {
            // Looks into the server's own store, because the client cannot know whether a booking
            // without an answer arrived. The notes tell this booking from other appointments of
            // patient 3.
            QList<StoredAppointment> found;
            for (const StoredAppointment &a : server().practice().part<AppointmentStore>().appointments)
                if (a.patientId == 3 && a.notes == QLatin1String("Apporter les radiographies"))
                    found << a;
            return found;
        };
        AppointmentForm *form = openQuick();
        QVERIFY(form);
        // Set up just before the press, since it applies to the next matching request.
        testing::answerNextTooLate(server(), "POST", QStringLiteral("/api/v1/appointments"), arrived);
        auto *notes = qobject_cast<QPlainTextEdit *>(form->notesField()->editor());
        QTest::keyClicks(notes, QStringLiteral("Apporter les radiographies"));
        form->saveButton()->click();
        // Checked without waiting: the button must be busy as soon as the click returns, or
        // another press could slip in.
        QVERIFY(form->saveButton()->isBusy());
        // The usual wait would be too short, as the client has to reach its own time-out first.
        QTRY_VERIFY_WITH_TIMEOUT(!form->saveButton()->isBusy(), testing::pastSilenceMs());
        // Kept now, because the second press brings a toast of its own and this text is only
        // checked at the end.
        const QString said = testing::toastText();
        QCOMPARE(AppointmentFormDialog::current() ? AppointmentFormDialog::current()->form() : nullptr, form);
        QCOMPARE(notes->toPlainText(), QStringLiteral("Apporter les radiographies"));
        QCOMPARE(ofTazi().size(), arrived ? 1 : 0);
        if (reopened) {
            // Closed by its "Annuler", the typing dropped as the question
            // offers, then opened again for the same patient: what went
            // unanswered is the session's, not the form's.
            const QString cancelled = testing::cancelDroppingTyping(
                form->cancelButton(), [] { return !AppointmentFormDialog::current(); });
            QVERIFY2(cancelled.isEmpty(), qPrintable(cancelled));
            form = openQuick();
            QVERIFY(form);
            // The first form is closed, so its notes editor must not be used any more. The same
            // text is typed again, because ofTazi() finds bookings by it.
            notes = qobject_cast<QPlainTextEdit *>(form->notesField()->editor());
            QTest::keyClicks(notes, QStringLiteral("Apporter les radiographies"));
        }

        form->saveButton()->click();
        QTRY_VERIFY(!AppointmentFormDialog::current());
        QCOMPARE(ofTazi().size(), 1);
        // The first press is counted in both cases, whether or not it was stored. If it was, the
        // second press finds the appointment and sends no other POST, which leaves 1. If not, it
        // is sent again, which makes 2.
        QCOMPARE(posts().size(), arrived ? 1 : 2);
        // After a time-out the outcome is unknown, so the toast has to say that the appointment
        // may already be saved. It may neither call the creation failed nor simply invite another
        // try.
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistré")), qPrintable(said));
        QVERIFY(!said.contains(QStringLiteral("Veuillez réessayer")));
        QVERIFY2(!said.contains(QStringLiteral("Erreur lors de la création")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("., ")), qPrintable(said));
        // The user is told that an appointment was taken over only when that happened.
        QCOMPARE(testing::toastText().contains(QStringLiteral("repris")), arrived);
        // Lets go of the answer that was held back, now that nothing more depends on its silence.
        server().releaseHeld();
    }

    // A secretary clears the practitioner ("Effacer le choix"): the back-end
    // files the appointment in an agenda of its choosing. Pressed again after
    // a time-out, it is read back all the same: the agenda holds it once.
    void aTimedOutBookingWithoutPractitionerMakesOnlyOne_data() { testing::addArrivalRows(); }
    void aTimedOutBookingWithoutPractitionerMakesOnlyOne()
    {
        QFETCH(bool, arrived);
        fixture->signInAs(QStringLiteral("secretariat"));
        auto ofTazi = [this] {
            int found = 0;
            // Each comparison adds 1 or 0, so the sum is the number of matching appointments.
            for (const StoredAppointment &a : server().practice().part<AppointmentStore>().appointments)
                found += a.patientId == 3 && a.notes == QLatin1String("Apporter les radiographies");
            return found;
        };
        AppointmentForm *form = openQuick();
        QVERIFY(form);
        PractitionerPicker *picker = form->practitionerPicker();
        QVERIFY(picker);
        QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Loaded);
        auto *clear = picker->findChild<QAbstractButton *>(QStringLiteral("clearButton"));
        QVERIFY(clear);
        QCOMPARE(clear->toolTip(), PractitionerPicker::clearTip);
        QTest::mouseClick(clear, Qt::LeftButton);
        QTRY_VERIFY(!form->state().appointment.practitionerId);
        // Without a practitioner the types may end up loaded or failed. Either will do, as long as
        // the form has settled before it is typed in and saved.
        QTRY_VERIFY(form->state().typesLoaded || !form->state().typesFailure.isEmpty());
        QTest::keyClicks(form->notesField()->editor(), QStringLiteral("Apporter les radiographies"));
        // Comes after the picker has been cleared and the types have settled, so that the save is
        // the request that gets no answer.
        testing::answerNextTooLate(server(), "POST", QStringLiteral("/api/v1/appointments"), arrived);
        form->saveButton()->click();
        QVERIFY(form->saveButton()->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!form->saveButton()->isBusy(), testing::pastSilenceMs());
        const QString said = testing::toastText();
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistré")), qPrintable(said));
        QCOMPARE(ofTazi(), arrived ? 1 : 0);

        form->saveButton()->click();
        QTRY_VERIFY(!AppointmentFormDialog::current());
        QCOMPARE(ofTazi(), 1);
        QCOMPARE(posts().size(), arrived ? 1 : 2);
        // No practitioner may be named in the request. Sending the secretary's own id 3, with
        // which the form opened, would undo her choice.
        QVERIFY(posts().first().json()["practitionerId"].is_null());
        QCOMPARE(testing::toastText().contains(QStringLiteral("repris")), arrived);
        server().releaseHeld();
    }

    void quickBookingFromTheTableRow()
    {
        appRouter().go(QStringLiteral("/patients"));
        PatientsPage *page = nullptr;
        // Page, table and rows appear one after the other, so the whole chain is polled. The order
        // of the && keeps each step from using a null pointer.
        QTRY_VERIFY((page = app->window.findChild<PatientsPage *>()) && page->table()
                    && page->table()->source()->rowCount() > 0);
        PatientsTable *table = page->table();
        // visualRect() answers in the coordinates of the viewport, which is why the click goes to
        // the viewport and not to the view.
        const QRect cell = table->view()->visualRect(table->source()->index(0, PatientsTableSource::ActionsColumn));
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(table->rowMenu()->isVisible());
        QMenu *menu = table->rowMenu();
        QCOMPARE(menu->actions().first()->objectName(), QStringLiteral("takeAppointmentAction"));
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Prendre un rendez-vous"));
        // Read before the booking, so that the form and the request can be compared with the row
        // that was clicked.
        const PatientRow row = table->source()->rowAt(0);
        // The appointment starts when the entry is chosen, not when the table was drawn.
        static_cast<FixedClock &>(const_cast<Clock &>(appClock())).advanceSecs(3 * 3600);
        menu->actions().first()->trigger();
        QTRY_VERIFY(AppointmentFormDialog::current());
        AppointmentForm *form = AppointmentFormDialog::current()->form();
        QCOMPARE(form->patientField()->text(), row.lastName + QLatin1Char(' ') + row.firstName);
        // The save opens once the types have loaded, so it is waited for before the click.
        QTRY_VERIFY(form->saveButton()->isEnabled());
        form->saveButton()->click();
        QTRY_COMPARE(posts().size(), 1);
        const Json body = posts().first().json();
        QCOMPARE(body["status"].get<int>(), 1);
        // The clock stood at 10:07 and was moved on by 3 hours, which gives 13:07. With the 20
        // minutes of a quick booking the end is 13:27. A start taken when the table was drawn
        // would still read 10:07.
        QCOMPARE(body["startDate"].get<std::string>(), std::string("2026-03-11T13:07:00.000"));
        QCOMPARE(body["endDate"].get<std::string>(), std::string("2026-03-11T13:27:00.000"));
        // The doctor signed in by init() has id 2, and her booking goes into her own agenda
        // without any choice.
        QCOMPARE(body["practitionerId"].get<int>(), 2);
        QCOMPARE(body["patientId"].get<int>(), row.id);
        QCOMPARE(body["place"].get<std::string>(), std::string("Cabinet"));
        QCOMPARE(QString::fromStdString(body["description"].get<std::string>()),
                 QStringLiteral("Consultation - ") + row.lastName + QLatin1Char(' ') + row.firstName);
        QTRY_VERIFY(!AppointmentFormDialog::current());
    }

    void quickBookingFromTheRecordTile()
    {
        appRouter().go(QStringLiteral("/patient/3/details"));
        ActionTile *tile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            // Visibility is checked as well as the title, so that a tile on a hidden part of the
            // window is not the one clicked.
            for (ActionTile *t : app->window.findChildren<ActionTile *>())
                if (t->title() == QStringLiteral("Prendre un rendez-vous") && t->isVisible())
                    tile = t;
            return tile != nullptr;
        }()), testing::defaultWaitMs());
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        QTRY_VERIFY(AppointmentFormDialog::current());
        AppointmentForm *form = AppointmentFormDialog::current()->form();
        QTRY_VERIFY(form->saveButton()->isEnabled());
        form->saveButton()->click();
        QTRY_COMPARE(posts().size(), 1);
        const Json body = posts().first().json();
        QCOMPARE(body["status"].get<int>(), 1);
        // The patient comes from the record that is open, number 3 in the route.
        QCOMPARE(body["patientId"].get<int>(), 3);
        // The clock was not moved here, so the booking starts at 10:07 and ends 20 minutes later,
        // at 10:27.
        QCOMPARE(body["startDate"].get<std::string>(), std::string("2026-03-11T10:07:00.000"));
        QCOMPARE(body["endDate"].get<std::string>(), std::string("2026-03-11T10:27:00.000"));
        QCOMPARE(body["practitionerId"].get<int>(), 2);
    }
};

QTEST_MAIN(TestAppointmentForm)
#include "tst_appointment_form.moc"
