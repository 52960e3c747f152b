// The patient record page, driven for real against the stand-in back-end.
#include "frame/app/RootApp.h"
#include "tests/patients/PatientTestSupport.h"
#include "tests/support/AppWindow.h"
#include "tests/support/LayoutCheck.h"
#include "frame/net/ApiSettings.h"
#include "frame/routing/Router.h"
#include "frame/shell/PageFrame.h"
#include "frame/shell/TopBar.h"
#include "frame/state/RootStates.h"
#include "frame/text/PlainText.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/display/LoadErrorView.h"
#include "patients/record/PatientHistoryTab.h"
#include "patients/record/PatientRecordFrame.h"
#include "patients/record/PatientRecordHeader.h"
#include "frame/ui/display/RemoteView.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/PatientSummary.h"
#include "patients/record/RecordPlaceholders.h"
#include "patients/record/RecordSectionMenu.h"
#include "patients/record/RecordSectionTile.h"
#include "patients/record/RecordSections.h"
#include "patients/record/TodoTasksCard.h"
#include "standin/PatientStore.h"
#include "standin/RecordStore.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/ReopenedRows.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace patienttests;
using namespace standin;

class TestRecordPage : public QObject
{
    Q_OBJECT

private:
    // Owns the server whose stores are reached through store() and recordOf(), so the references
    // these return must not be kept after cleanup().
    std::unique_ptr<StandinFixture> fixture;
    // Stays null until open() or the test itself makes the window, which leaves a test free to
    // choose the size or prepare a failure first.
    std::unique_ptr<testing::AppWindow> app;

    PatientRecordState &state() { return RootStates::get<PatientRecordState>(); }
    PatientStore &store() { return fixture->server().practice().part<PatientStore>(); }
    // The result of find() is used without a check, so the identifier has to be one of a stored
    // patient; the unknown 999999 must not be passed here.
    StoredRecord &recordOf(int id)
    {
        return fixture->server().practice().part<RecordStore>().recordOf(id, store().find(id)->isPregnant);
    }

    // Gives the first active patient that fits. When none does, qFatal() ends the whole run, since
    // a test without its patient would have nothing to check.
    int patientWhere(const std::function<bool(const StoredPatient &)> &test)
    {
        for (const StoredPatient *p : store().active())
            if (test(*p))
                return p->id;
        qFatal("no seeded patient fits the test");
    }
    // Two treatments let a test stop one and still have a list, the note gives something to
    // delete, and the birth date gives the header an age to show.
    int patientWithTreatmentsAndNotes()
    {
        return patientWhere([this](const StoredPatient &p) {
            const StoredRecord &r = recordOf(p.id);
            return r.treatments.size() >= 2 && !r.todos.isEmpty() && p.birthday;
        });
    }

    // Goes to the record and comes back once the state has stopped loading. The size only matters
    // while there is no window; later calls reuse the existing one. The history tab may still be
    // on its way at this point, hence the QTRY_VERIFY(historyTab()) in the tests that need it.
    PatientRecordPage *open(int id, QSize size = {1280, 800})
    {
        if (!app)
            app = std::make_unique<testing::AppWindow>(size);
        appRouter().go(QStringLiteral("/patient/%1/details").arg(id));
        // QTRY_VERIFY contains a bare return, which doesn't compile in a function that returns a
        // pointer, so it sits in a void lambda. A time-out marks the test as failed but doesn't
        // stop open() itself.
        [&] { QTRY_VERIFY(!state().isLoading()); }();
        return page();
    }
    // Searched again at each call, so it gives the page now in the window, or null once the record
    // was left.
    PatientRecordPage *page() const { return app->root->findChild<PatientRecordPage *>(); }
    // The history in the record's tab has answered: its list or its empty state shows.
    bool historyShown() const
    {
        if (!page())
            return false;
        for (const char *name : {"historyScroll", "historyEmpty"})
            if (auto *view = page()->findChild<QWidget *>(QString::fromLatin1(name)); view && view->isVisible())
                return true;
        return false;
    }
    // The history tab the main area shows now.
    PatientHistoryTab *historyTab() const
    {
        // Null while there is no page or while another panel, such as the consultation, is in
        // front. A test therefore waits for this to be set before it uses the tab.
        return page() ? qobject_cast<PatientHistoryTab *>(page()->panelHost()->currentView()) : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        // The router outlives the tests of this class, so its location is cleared here and again
        // in cleanup(); a test would otherwise begin where the one before it ended.
        appRouter().reset();
    }
    void cleanup()
    {
        // The window goes first, while the router and the server that its page uses still exist.
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void openingShowsTheHeaderSectionsAndNotes()
    {
        const int id = patientWithTreatmentsAndNotes();
        StoredPatient *stored = store().find(id);
        // Set in the store before the page opens, so the debt reaches the header through the
        // loaded details.
        stored->hasDebt = true;
        PatientRecordPage *record = open(id);
        QVERIFY(record);
        // The record's own requests: the window opens on the dashboard, and the
        // consultation history in the record's tab loads on its own.
        QList<QByteArray> own;
        for (const RecordedRequest &r : fixture->server().requests())
            if (!r.rawPath.startsWith("/api/v1/consultations/patient/") && !r.rawPath.startsWith("/api/v1/dashboard/"))
                own << r.rawPath;
        // The details have to be asked first. The order of the four other requests isn't checked.
        QCOMPARE(own.size(), 5);
        QCOMPARE(own.first(), QStringLiteral("/api/v1/patients/%1/details").arg(id).toUtf8());
        PatientRecordHeader *header = record->header();
        QCOMPARE(header->lastNameLabel()->text(), stored->lastName);
        QCOMPARE(header->firstNameLabel()->text(), stored->firstName);
        // The age grows with the calendar, so the expected text is computed again here and not
        // written as a number. The next check makes sure that it is a real age in years.
        QCOMPARE(header->ageLabel()->text(), QStringLiteral("(") + patientAgeText(state().patient) + QStringLiteral(")"));
        QVERIFY(header->ageLabel()->text().endsWith(QStringLiteral(" ans)")));
        QCOMPARE(header->debtIndicator()->toolTip(), QStringLiteral("Retard de paiement"));
        QVERIFY(record->column()->isVisible());
        QVERIFY(!record->notFoundView()->isVisible());
        QVERIFY(!record->loadingOverlay()->isVisible());

        CurrentTreatmentsSection *treatments = record->menu()->treatments();
        QVERIFY(!treatments->isExpanded());
        // The section is still folded here: its stop buttons exist whether or not it is expanded,
        // and can be counted without opening it.
        QCOMPARE(treatments->stopButtons().size(), recordOf(id).treatments.size());
        QVERIFY(record->menu()->trackingValues()->isExpanded());
        QCOMPARE(record->menu()->trackingValues()->valueLabels().size(), recordOf(id).trackingValues.size());
        QTRY_VERIFY(historyTab());
        QStringList notes;
        for (const StoredTodo &t : recordOf(id).todos)
            notes << t.notes;
        QCOMPARE(historyTab()->todoCard()->notes(), notes);
        QVERIFY(record->menu()->tile(QStringLiteral("HISTORIQUE"))->isSelected());
        // The tile exists from the start and is only hidden while no consultation runs, so it can
        // be looked up at any time.
        QVERIFY(!record->menu()->tile(QStringLiteral("CONSULTATION EN COURS"))->isVisible());

        // There is no wait between this call and the check, so the header has to follow the state
        // at once.
        state().setPatientDebt(false);
        QCOMPARE(header->debtIndicator()->toolTip(), QStringLiteral("Facturation à jour"));
    }

    // A patient whose birth date the practice never had: the header shows the
    // name and no age line at all, not an empty pair of brackets.
    void aPatientWithoutABirthDateShowsNoAge()
    {
        // The patient has a birth date to begin with, so taking it away really changes the stored
        // data.
        const int id = patientWhere([](const StoredPatient &p) { return bool(p.birthday); });
        store().find(id)->birthday.reset();
        PatientRecordPage *record = open(id);
        QVERIFY(record);
        PatientRecordHeader *header = record->header();
        QCOMPARE(header->lastNameLabel()->text(), store().find(id)->lastName);
        QCOMPARE(header->ageLabel()->text(), QString());
    }

    void anOutOfRangeValueCarriesItsRange()
    {
        const int id = store().active().first()->id;
        StoredRecord &record = recordOf(id);
        // The value 7.2 lies above the upper bound of 5, and there is no lower bound. The label
        // must therefore read 7,2 with a comma, its tool tip must give the upper bound alone, and
        // inRange must be false.
        record.trackingValues = {StoredTrackingValue{1, 6, QStringLiteral("Glycémie"), 5, std::nullopt, 5.0,
                                                     QStringLiteral("7.2"), QDateTime(QDate(2026, 11, 3), QTime(9, 0))}};
        PatientRecordPage *page = open(id);
        const QList<QLabel *> values = page->menu()->trackingValues()->valueLabels();
        QCOMPARE(values.size(), 1);
        QCOMPARE(values.first()->text(), QStringLiteral("7,2"));
        QCOMPARE(values.first()->toolTip(), plainToolTip(QStringLiteral("≤\u00a05,0 mmol/L")));
        QCOMPARE(values.first()->property("inRange").toBool(), false);
    }

    // A list that could not be read says so in its section, never as a
    // patient without values, and is asked for again in place.
    void aFailedListIsSaidInItsSectionAndAskedAgain()
    {
        const int id = store().active().first()->id;
        StoredRecord &record = recordOf(id);
        record.trackingValues = {StoredTrackingValue{1, 6, QStringLiteral("Glycémie"), 5, std::nullopt, 5.0,
                                                     QStringLiteral("7.2"), QDateTime(QDate(2026, 11, 3), QTime(9, 0))}};
        // Only one answer fails, so the first loading uses it up and the retry is free to succeed.
        // The failure is placed before open() because the list is asked for during the opening.
        fixture->server().fail("GET", QStringLiteral("/api/v1/TrackingData/patient/:id"), Failure{.status = 500, .times = 1});
        PatientRecordPage *page = open(id);
        TrackingValuesSection *section = page->menu()->trackingValues();
        QVERIFY(section->valueLabels().isEmpty());
        auto *failure = section->findChild<LoadErrorView *>();
        QVERIFY2(failure && failure->isVisible(), "the failure is not said in the section");
        QVERIFY(!failure->message().isEmpty());
        QCOMPARE(failure->retryButton()->text(), QStringLiteral("Réessayer"));

        // This second entry only delays the answer. Without it the retry could be over before the
        // pending text is looked at; once released, the request returns the real value.
        Failure held;
        held.held = true;
        held.times = 1;
        fixture->server().fail("GET", QStringLiteral("/api/v1/TrackingData/patient/:id"), held);
        QTest::mouseClick(failure->retryButton(), Qt::LeftButton);
        // The request has to be at the server before releaseHeld() is called, which would
        // otherwise find nothing to let go.
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        // While it is on its way again the section says so.
        QVERIFY(!failure->isVisible());
        QVERIFY(section->findChild<QLabel *>(QStringLiteral("remotePendingText"))->isVisible());
        fixture->server().releaseHeld();
        QTRY_COMPARE(section->valueLabels().size(), 1);
        QCOMPARE(section->valueLabels().first()->text(), QStringLiteral("7,2"));
        QVERIFY(!failure->isVisible());
    }

    void anUnknownPatientShowsTheNotFoundView()
    {
        // The number belongs to no stored patient. The page must tell this case from a failed
        // load, so the error view has to stay hidden.
        PatientRecordPage *page = open(999999);
        QTRY_VERIFY(page->notFoundView()->isVisible());
        QVERIFY(!page->errorView()->isVisible());
        QVERIFY(!page->column()->isVisible());
        const QList<QLabel *> labels = page->notFoundView()->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel *l) { return l->text() == QStringLiteral("Aucun patient n'a été trouvé"); }));
    }

    // The rows fail the details request in different ways: an HTTP status, no answer at all, a
    // body that can't be read, and a refusal written in the body. Each must lead to the error view
    // with its retry button, never to the text saying that there is no such patient.
    void aFailedLoadIsNotAMissingPatient_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("malformed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("500") << 500 << false << false << QString();
        QTest::newRow("401") << 401 << false << false << QString();
        QTest::newRow("silence") << 0 << true << false << QString();
        QTest::newRow("malformed body") << 0 << false << true << QString();
        QTest::newRow("refused for another reason") << 0 << false << false << QStringLiteral("Accès refusé à ce dossier");
    }
    void aFailedLoadIsNotAMissingPatient()
    {
        QFETCH(int, status);
        QFETCH(bool, silent);
        QFETCH(bool, malformed);
        QFETCH(QString, refusal);
        // Only a silence may reach a time-out; every other row answers with the defaults.
        if (silent)
            ApiSettings::overrideTimeouts(testing::silenceTimeoutMs(), testing::silenceTimeoutMs(), testing::silenceTimeoutMs());
        const int id = patientWithTreatmentsAndNotes();
        Failure failure{.status = status, .silent = silent, .malformedBody = malformed, .times = 1};
        // The refusal is a well-formed answer with succeeded set to false and a message of its
        // own, which the error view has to show word for word.
        if (!refusal.isEmpty())
            failure.body = OrderedJson{{"succeeded", false}, {"code", 403}, {"messages", OrderedJson::array({refusal.toStdString()})},
                                       {"data", nullptr}};
        fixture->server().fail("GET", QStringLiteral("/api/v1/patients/:id/details"), failure);
        // The window is made here and not by open(), whose wait has the default limit; the silent
        // row needs the longer one given to the check below.
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        appRouter().go(QStringLiteral("/patient/%1/details").arg(id));
        QTRY_VERIFY_WITH_TIMEOUT(page() && page()->errorView()->isVisible(), testing::pastSilenceMs());
        QVERIFY(!page()->notFoundView()->isVisible());
        QVERIFY(!page()->errorView()->message().isEmpty());
        if (!refusal.isEmpty())
            QCOMPARE(page()->errorView()->message(), refusal);
        QCOMPARE(page()->errorView()->retryButton()->text(), QStringLiteral("Réessayer"));

        // The failure was meant for one answer, so this click gets the real details. The page must
        // come back from the error view without being opened again.
        QTest::mouseClick(page()->errorView()->retryButton(), Qt::LeftButton);
        // The name is awaited first, because isLoading() could still be false just after the click
        // and would then prove nothing.
        QTRY_COMPARE(page()->header()->lastNameLabel()->text(), store().find(id)->lastName);
        QTRY_VERIFY(!state().isLoading());
        QVERIFY(!page()->errorView()->isVisible());
        QVERIFY(!page()->notFoundView()->isVisible());
        QVERIFY(page()->column()->isVisible());
    }

    // The user goes from A to B while A's answer is still out. When it arrives at last it must be
    // dropped, or B's page would show the name and treatments of another patient.
    void aSlowFormerPatientNeverReachesTheOpenRecord()
    {
        const int a = store().active().at(0)->id;
        const int b = store().active().at(1)->id;
        // A's answer is held, whichever of the two reaches the stand-in first.
        fixture->server().fail("GET", QStringLiteral("/api/v1/patients/:id/details"),
                               Failure{.held = true, .times = 1, .onlyPath = QStringLiteral("/api/v1/patients/%1/details").arg(a)});
        // Made before the navigation so that it sees A's reply finish. Without this count the
        // checks could run before the late answer has come in, and pass for nothing.
        testing::FinishedReplies details(QStringLiteral("/api/v1/patients/%1/details").arg(a));
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        appRouter().go(QStringLiteral("/patient/%1/details").arg(a));
        appRouter().go(QStringLiteral("/patient/%1/details").arg(b));
        QTRY_VERIFY(!state().isLoading());
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        // A's late reply arrives now.
        fixture->server().releaseHeld();
        QTRY_COMPARE(details.count(), 1);
        // The reply has finished, but work queued by its arrival may still be waiting. It runs
        // now, so that a wrong update would show in the checks below.
        QCoreApplication::processEvents();
        QCOMPARE(page()->header()->lastNameLabel()->text(), store().find(b)->lastName);
        QCOMPARE(state().patient.id, b);
        QCOMPARE(page()->menu()->treatments()->stopButtons().size(), recordOf(b).treatments.size());
    }

    // Goes through the same button three times: the user says no, the server fails, then the stop
    // succeeds. The list may lose its line only at the third.
    void stoppingATreatmentAsksFirst()
    {
        const int id = patientWithTreatmentsAndNotes();
        PatientRecordPage *page = open(id);
        CurrentTreatmentsSection *section = page->menu()->treatments();
        section->setExpanded(true);
        const qsizetype before = section->stopButtons().size();
        const int firstId = recordOf(id).treatments.first().id;
        const QString stopPath = QStringLiteral("/api/v1/medicalPrescriptions/line/%1/stop-treatment").arg(firstId);

        // The answer must be arranged before the click that raises the question.
        answerNextQuestion(false);
        QTest::mouseClick(static_cast<QToolButton *>(section->stopButtons().first()), Qt::LeftButton);
        // There is no event to wait for when nothing should be sent, so some time is left for a
        // wrong request to reach the server before counting zero.
        QTest::qWait(300);
        QCOMPARE(fixture->server().requestsTo(stopPath).size(), 0);
        QCOMPARE(section->stopButtons().size(), before);

        // fail() is given the pattern of the route with :id, while requestsTo() is asked with the
        // real path that holds the treatment's number.
        fixture->server().fail("PUT", QStringLiteral("/api/v1/medicalPrescriptions/line/:id/stop-treatment"),
                               Failure{.status = 500, .times = 1});
        answerNextQuestion(true);
        QTest::mouseClick(static_cast<QToolButton *>(section->stopButtons().first()), Qt::LeftButton);
        QTRY_COMPARE(fixture->server().requestsTo(stopPath).size(), 1);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Le traitement n'a pas pu être arrêté")));
        QCOMPARE(section->stopButtons().size(), before);

        answerNextQuestion(true);
        QTest::mouseClick(static_cast<QToolButton *>(section->stopButtons().first()), Qt::LeftButton);
        QTRY_COMPARE(section->stopButtons().size(), before - 1);
        // Two requests have gone to this path by now, the failed one and the successful one;
        // last() takes the second.
        const RecordedRequest sent = fixture->server().requestsTo(stopPath).last();
        QCOMPARE(sent.method, QByteArray("PUT"));
        QCOMPARE(sent.body, QByteArray("{}"));
        QVERIFY(std::none_of(state().currentTreatments.begin(), state().currentTreatments.end(),
                             [firstId](const CurrentTreatment &t) { return t.id == firstId; }));
    }

    // A note far longer than the column can show is read whole by scrolling
    // it; the card and the actions under it keep their place.
    void aLongNoteScrollsInItsCard()
    {
        const int id = patientWithTreatmentsAndNotes();
        QString note;
        // The loop runs past the length and truncate() cuts the text back to exactly 10000
        // characters. The same string then serves to find the note on the card.
        while (note.size() < 10000)
            note += QStringLiteral("Patiente à rappeler après le bilan sanguin, contrôle de la tension le matin. ");
        note.truncate(10000);
        // Stored before open(), so the note arrives with the record. With two notes already there,
        // its identifier would be 9002.
        recordOf(id).todos.append({int(recordOf(id).todos.size()) + 9000, note});
        open(id);
        QTRY_VERIFY(historyTab());
        TodoTasksCard *card = historyTab()->todoCard();
        QTRY_VERIFY(card->notes().contains(note));
        QLabel *shown = nullptr;
        // All the notes share one object name, so the label is recognised by its text.
        for (QLabel *label : card->findChildren<QLabel *>(QStringLiteral("todoNote")))
            if (label->text() == note)
                shown = label;
        QVERIFY(shown);
        // The card stays inside the window, with its line to add a note.
        const QRect inWindow(card->mapTo(app->root->window(), QPoint(0, 0)), card->size());
        QVERIFY2(app->root->window()->rect().contains(inWindow),
                 qPrintable(QStringLiteral("card at %1,%2 %3x%4").arg(inWindow.x()).arg(inWindow.y())
                                .arg(inWindow.width()).arg(inWindow.height())));
        // isVisible() stays true for a widget that its parents clip away entirely, so the visible
        // region has to be checked as well.
        QVERIFY(card->input()->isVisible() && !card->input()->visibleRegion().isEmpty());
        // The note's end is reached by scrolling the notes.
        QScrollArea *scroll = nullptr;
        // Climbs from the label and stops at the first scroll area or at the card. A scroll area
        // around the whole card would not count, since it would move the input away together with
        // the notes.
        for (QWidget *up = shown->parentWidget(); up && up != card && !scroll; up = up->parentWidget())
            scroll = qobject_cast<QScrollArea *>(up);
        QVERIFY2(scroll, "the note is in no scroll area");
        QScrollBar *bar = scroll->verticalScrollBar();
        // Once laid out, the card shows a part of the notes and scrolls to the rest.
        QTRY_VERIFY2(layoutcheck::faults(card).isEmpty(), qPrintable(layoutcheck::faults(card).join(QLatin1Char('\n'))));
        QTRY_VERIFY(scroll->viewport()->height() >= 100);
        QTRY_VERIFY(bar->maximum() > 0);
        QVERIFY(scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
        // The label is as tall as its text, and the scroll reaches its last line.
        QVERIFY2(shown->height() >= shown->heightForWidth(shown->width()),
                 qPrintable(QStringLiteral("%1 px for %2").arg(shown->height()).arg(shown->heightForWidth(shown->width()))));
        // The notes hold the whole note once their layout has settled.
        QTRY_VERIFY2(shown->mapTo(scroll->widget(), QPoint(0, shown->height())).y() <= scroll->widget()->height(),
                     qPrintable(QStringLiteral("the note ends at %1 of %2")
                                    .arg(shown->mapTo(scroll->widget(), QPoint(0, shown->height())).y())
                                    .arg(scroll->widget()->height())));
        // The last pixel row of a label of height h is h - 1, hence the subtraction here and in
        // the point checked after scrolling.
        const int bottom = shown->mapTo(scroll->widget(), QPoint(0, shown->height() - 1)).y();
        // Brings the note's last row to the lower edge of the viewport. With bottom at 2499 and a
        // viewport 300 high, the value is 2499 - 300 + 1 = 2200, and rows 2200 to 2499 are shown.
        // qMax keeps the value from going below zero for a short note.
        bar->setValue(qMax(0, bottom - scroll->viewport()->height() + 1));
        const QPoint end = shown->mapTo(scroll->viewport(), QPoint(0, shown->height() - 1));
        QVERIFY2(scroll->viewport()->rect().contains(end),
                 qPrintable(QStringLiteral("the end at %1, the scroll at %2 of %3; the note ends at %4 of %5, %6 px shown")
                                .arg(end.y()).arg(bar->value()).arg(bar->maximum()).arg(bottom)
                                .arg(scroll->widget()->height()).arg(scroll->viewport()->height())));
        // Checked a second time because the scrolling has moved the labels since the first check.
        QTRY_VERIFY2(layoutcheck::faults(card).isEmpty(), qPrintable(layoutcheck::faults(card).join(QLatin1Char('\n'))));
    }

    void addingANoteSendsOneCreationOnADoubleClick()
    {
        const int id = patientWithTreatmentsAndNotes();
        open(id);
        QTRY_VERIFY(historyTab());
        TodoTasksCard *card = historyTab()->todoCard();
        const int before = int(card->notes().size());
        // Holding the answer keeps the first creation running while the second click arrives; a
        // quick answer would enable the button again and hide the case.
        fixture->server().fail("POST", QStringLiteral("/api/v1/todoTasks/create"), Failure{.held = true, .times = 1});
        card->input()->setFocus();
        card->input()->insert(QStringLiteral("Rappeler Mme pour l'échographie"));
        QTest::mouseClick(card->addButton(), Qt::LeftButton);
        // There is no wait here: the button must be disabled within the first click, otherwise a
        // fast second click would still get through.
        QVERIFY(!card->addButton()->isEnabled());
        QTest::mouseClick(card->addButton(), Qt::LeftButton);
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        fixture->server().releaseHeld();
        QTRY_COMPARE(card->notes().size(), before + 1);
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/todoTasks/create")).size(), 1);
        QCOMPARE(card->notes().last(), QStringLiteral("Rappeler Mme pour l'échographie"));
        QVERIFY(card->input()->text().isEmpty());
        QVERIFY(card->addButton()->isEnabled());
    }

    void aRefusedNoteKeepsItsText_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << R"({"succeeded": false, "messages": ["Note refusée"]})" << "Note refusée";
        // A success whose identifier is 0 created no note.
        QTest::newRow("identifier 0") << R"({"succeeded": true, "code": 200, "messages": [], "data": 0})"
                                      << "La tâche n'a pas été créée\u00a0: le serveur n'a rien enregistré.";
    }
    void aRefusedNoteKeepsItsText()
    {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        const int id = patientWithTreatmentsAndNotes();
        open(id);
        QTRY_VERIFY(historyTab());
        TodoTasksCard *card = historyTab()->todoCard();
        const int before = int(card->notes().size());
        fixture->server().fail("POST", QStringLiteral("/api/v1/todoTasks/create"),
                               Failure{.body = OrderedJson::parse(reply.toStdString())});
        card->input()->setFocus();
        card->input()->insert(QStringLiteral("Bilan thyroïdien"));
        // Sends with the Return key, where the other tests of the note field click the button, so
        // both ways in are covered.
        QTest::keyClick(card->input(), Qt::Key_Return);
        // The toast carries this fixed sentence together with a reason. For the refused row the
        // reason is the server's own message; for the identifier 0 the reply holds no message, so
        // the text comes from the client.
        QTRY_VERIFY(toastText().contains(QStringLiteral("Impossible d'ajouter la tâche.")));
        QVERIFY2(toastText().contains(shown), qPrintable(toastText()));
        QCOMPARE(card->input()->text(), QStringLiteral("Bilan thyroïdien"));
        QCOMPARE(card->notes().size(), before);
        QVERIFY(card->addButton()->isEnabled());
    }

    // The note's creation is answered only after the client gave up; it is
    // added again from the same card, or from the record left and opened
    // again for the same patient: the patient has the note once, and what was
    // shown in between said its outcome was unknown.
    void aTimedOutNoteAddedAgainIsRecordedOnce_data()
    {
        testing::addArrivalAndReopenRows(QStringLiteral("record left and opened again"));
    }
    void aTimedOutNoteAddedAgainIsRecordedOnce()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        const int id = patientWithTreatmentsAndNotes();
        const QString typed = QStringLiteral("Rappeler pour le résultat du frottis");
        // Counts in the server's store and not on the card, because the two may differ while the
        // client doesn't know what became of its request.
        const auto stored = [&] {
            int count = 0;
            for (const StoredTodo &todo : recordOf(id).todos)
                count += todo.notes == typed;
            return count;
        };
        // Opens the record and types the note, for the first try and again after the record was
        // left. It gives null when the tab doesn't come, so that the caller can stop with
        // QVERIFY(card).
        const auto openTyped = [&]() -> TodoTasksCard * {
            open(id);
            if (!QTest::qWaitFor([&] { return historyTab() != nullptr; }))
                return nullptr;
            TodoTasksCard *card = historyTab()->todoCard();
            card->input()->setFocus();
            testing::typeFrench(card->input(), typed);
            return card;
        };
        TodoTasksCard *card = openTyped();
        QVERIFY(card);
        // With arrived true the server records the note although its answer comes too late; with
        // false nothing is recorded. The card sees the same silence in both cases.
        testing::answerNextTooLate(fixture->server(), "POST", QStringLiteral("/api/v1/todoTasks/create"), arrived);
        QTest::mouseClick(card->addButton(), Qt::LeftButton);
        QVERIFY(card->isSaving());
        QTRY_VERIFY_WITH_TIMEOUT(!card->isSaving(), testing::pastSilenceMs());
        // Read now, because a later toast could take its place before the checks at the end of the
        // test.
        const QString said = toastText();
        QCOMPARE(card->input()->text(), typed);
        // The outcome is unknown at this point, so the card must neither list the note nor empty
        // the field: the user needs the text to try again.
        QVERIFY(!card->notes().contains(typed));
        QCOMPARE(stored(), arrived ? 1 : 0);
        if (reopened) {
            // Left for the patients list, the typing dropped as the question offers.
            testing::QuestionCount questions(testing::QuestionCount::Answer::leave);
            appRouter().go(QStringLiteral("/patients"));
            // The former page has to be gone before the record is opened again, or page() could
            // still find it.
            QTRY_VERIFY(app->root->findChildren<PatientRecordPage *>().isEmpty());
            QTRY_VERIFY(questions.settled());
            QCOMPARE(questions.count(), 1);
            card = openTyped();
            QVERIFY(card);
        }
        QTest::mouseClick(card->addButton(), Qt::LeftButton);
        QTRY_VERIFY(card->input()->text().isEmpty());
        QCOMPARE(card->notes().count(typed), 1);
        QCOMPARE(stored(), 1);
        // If the first creation was recorded, the second try must end without another POST, which
        // makes 1 in all. If it was not, the second POST records the note, which makes 2. The
        // store holds one note either way.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/todoTasks/create")).size(), arrived ? 1 : 2);
        QVERIFY2(said.contains(QStringLiteral("La tâche a peut-être déjà été enregistrée")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("Impossible d'ajouter la tâche.")), qPrintable(said));
        // An answer still held is let go before the window and the server are taken down.
        fixture->server().releaseHeld();
    }

    void anEmptyNoteSendsNothing()
    {
        open(patientWithTreatmentsAndNotes());
        QTRY_VERIFY(historyTab());
        QTest::mouseClick(historyTab()->todoCard()->addButton(), Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/todoTasks/create")).size(), 0);
    }

    void deletingANoteAsksAndSendsTheDelete()
    {
        const int id = patientWithTreatmentsAndNotes();
        open(id);
        QTRY_VERIFY(historyTab());
        TodoTasksCard *card = historyTab()->todoCard();
        // The first delete button is taken to belong to the first stored note. The path checked at
        // the end proves it, as it must carry this identifier.
        const int todoId = recordOf(id).todos.first().id;
        const int before = int(card->notes().size());
        answerNextQuestion(true);
        // The notes sit in a scroll area of their own: a button is pressed once it is shown at its size.
        QVERIFY(QTest::qWaitFor([card] {
            const QList<QToolButton *> buttons = card->deleteButtons();
            return !buttons.isEmpty() && buttons.first()->isVisible() && !buttons.first()->size().isEmpty();
        }));
        QTest::mouseClick(card->deleteButtons().first(), Qt::LeftButton);
        QTRY_COMPARE(card->notes().size(), before - 1);
        // The DELETE must still be the latest request when the note leaves the card, so a change
        // that asks for the list again in between would break this check.
        const RecordedRequest sent = fixture->server().requests().last();
        QCOMPARE(sent.method, QByteArray("DELETE"));
        QCOMPARE(sent.rawPath, QStringLiteral("/api/v1/todoTasks/delete/%1").arg(todoId).toUtf8());
    }

    // Answered 200 with "data": false, the note was not deleted: it stays, and the toast says so.
    void aDeletionTheBackEndDidNotMakeKeepsTheNote()
    {
        const int id = patientWithTreatmentsAndNotes();
        open(id);
        QTRY_VERIFY(historyTab());
        TodoTasksCard *card = historyTab()->todoCard();
        const QStringList before = card->notes();
        fixture->server().fail("DELETE", QStringLiteral("/api/v1/todoTasks/delete/:id"),
                               Failure{.body = ok(false).body});
        answerNextQuestion(true);
        // The notes sit in a scroll area of their own: a button is pressed once it is shown at its size.
        QVERIFY(QTest::qWaitFor([card] {
            const QList<QToolButton *> buttons = card->deleteButtons();
            return !buttons.isEmpty() && buttons.first()->isVisible() && !buttons.first()->size().isEmpty();
        }));
        QTest::mouseClick(card->deleteButtons().first(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Impossible de supprimer la tâche.")));
        QVERIFY2(toastText().contains(QStringLiteral("Le serveur n'a supprimé aucune tâche.")), qPrintable(toastText()));
        QCOMPARE(card->notes(), before);
        // The state is checked besides the card, because a note missing there would vanish from
        // the card the next time it is filled.
        QCOMPARE(int(state().todoTasks.size()), int(before.size()));
        // The button must come back so that the deletion can be tried again. It is waited for,
        // since the toast may show before it is enabled.
        QTRY_VERIFY(card->deleteButtons().first()->isEnabled());
    }

    // Crosses the limit both ways, from 1280 to 599 and back, with a consultation open and a
    // half-typed note. The page has to rearrange the same widgets: making them anew would lose the
    // text, and loading again would add requests.
    void resizingAcross600KeepsTheRecordAndWhatIsTyped()
    {
        const int id = patientWithTreatmentsAndNotes();
        PatientRecordPage *record = open(id);
        QTRY_VERIFY(historyTab());
        // A QPointer turns null when its widget is deleted, so QVERIFY(card) further down can
        // notice a card that was replaced. A plain pointer would be left dangling.
        QPointer<TodoTasksCard> card = historyTab()->todoCard();
        QTest::keyClicks(card->input(), QStringLiteral("Rappeler dem"));
        QPushButton *start = historyTab()->consultationButton();
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(state().hasConsultationInProgress);
        QPointer<QWidget> consultation = record->panelHost()->currentView();
        QCOMPARE(consultation->objectName(), QStringLiteral("consultationPanel"));
        const qsizetype requests = fixture->server().requests().size();

        app->window.resize(599, 800);
        QTRY_VERIFY(!record->isWide());
        QCOMPARE(page(), record);
        QCOMPARE(record->panelHost()->currentView(), consultation.data());
        QVERIFY(state().hasConsultationInProgress);
        // In the narrow layout the column sits in the drawer, so the drawer has to be open before
        // the column and its tiles can be visible.
        record->pageFrame()->openDrawer();
        QTRY_VERIFY(record->column()->isVisible());
        QVERIFY(record->menu()->tile(QStringLiteral("CONSULTATION EN COURS"))->isVisible());
        record->pageFrame()->closeDrawer();

        app->window.resize(1280, 800);
        QTRY_VERIFY(record->isWide());
        QVERIFY(record->column()->isVisible());
        QCOMPARE(record->panelHost()->currentView(), consultation.data());
        // Brings the history back in front. Its card was only covered by the consultation, so the
        // unfinished text must still be in the field.
        state().setCurrentPanel(state().homePanel);
        QVERIFY(card);
        QCOMPARE(card->input()->text(), QStringLiteral("Rappeler dem"));
        QCOMPARE(fixture->server().requests().size(), requests);
    }

    // The record notifies at every change of any of its parts: a notification
    // that changes nothing shown makes no widget again, anywhere on the page.
    void aNotificationThatChangesNothingMakesNoWidget_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("history tab") << QStringLiteral("patientHistoryTab");
        QTest::newRow("section menu") << QStringLiteral("recordSectionMenu");
        QTest::newRow("header") << QStringLiteral("patientRecordHeader");
    }
    void aNotificationThatChangesNothingMakesNoWidget()
    {
        QFETCH(QString, part);
        PatientRecordPage *record = open(patientWithTreatmentsAndNotes());
        QTRY_VERIFY(historyTab());
        // The history in the tab loads on its own: it is settled once its list or its empty state shows.
        QTRY_VERIFY(historyShown());
        auto *root = record->findChild<QWidget *>(part);
        QVERIFY(root);
        const QList<QWidget *> before = root->findChildren<QWidget *>();
        QVERIFY(!before.isEmpty());
        // The addresses alone are not enough: a new widget may be made where a deleted one was and
        // look the same in the list. The QPointers tell whether the first widgets are still alive.
        QList<QPointer<QWidget>> kept(before.begin(), before.end());
        for (int i = 0; i < 5; ++i) {
            state().notify();
            QCoreApplication::processEvents();
        }
        // processEvents() leaves out objects waiting on deleteLater(), while qWait() deletes them
        // even with 0. Without this turn, a widget about to go would still count as kept.
        QTest::qWait(0);
        // Every widget is still there (checked first: a list of deleted ones cannot be printed), and no other.
        QVERIFY(std::all_of(kept.begin(), kept.end(), [](const QPointer<QWidget> &w) { return !w.isNull(); }));
        // The sizes go first because a failure then prints two numbers. The lists are compared
        // after that by address and order.
        QCOMPARE(root->findChildren<QWidget *>().size(), before.size());
        QVERIFY(root->findChildren<QWidget *>() == before);
    }

    // A record left for the patients list and opened again leaves nothing of
    // the former page behind: no page, no widget more than the first time.
    void aRecordOpenedAgainLeavesNothingOfTheFormer()
    {
        const int id = patientWithTreatmentsAndNotes();
        auto openSettled = [&] {
            open(id);
            [&] { QTRY_VERIFY(historyTab()); }();
            [&] { QTRY_VERIFY(historyShown()); }();
        };
        auto toTheList = [&] {
            appRouter().go(QStringLiteral("/patients"));
            [&] { QTRY_VERIFY(app->root->findChildren<PatientRecordPage *>().isEmpty()); }();
        };
        // The first opening is not measured, as it may create widgets that are made once and then
        // kept. The second gives the count to hold to, and the third must reach exactly the same.
        openSettled();
        toTheList();
        openSettled();
        QPointer<PatientRecordPage> former = page();
        // allWidgets() covers the whole application, so a widget left behind without a parent is
        // counted too, which a search below the window would miss.
        const qsizetype widgets = QApplication::allWidgets().size();
        toTheList();
        // A page can leave the window's tree before it is deleted, so the empty search in
        // toTheList() doesn't prove that it is gone.
        QTRY_VERIFY(former.isNull());
        openSettled();
        QCOMPARE(app->root->findChildren<PatientRecordPage *>().size(), 1);
        QCOMPARE(QApplication::allWidgets().size(), widgets);
    }

    // The tile follows the consultation in progress and not the panel in front: it stays while the
    // history is shown and goes when the consultation is closed. The button of the history tab
    // changes in step, from starting to resuming.
    void theConsultationTileFollowsTheFlag()
    {
        PatientRecordPage *record = open(patientWithTreatmentsAndNotes());
        QTRY_VERIFY(historyTab());
        QCOMPARE(historyTab()->consultationButton()->text(), QStringLiteral("Démarrer la consultation"));
        QTest::mouseClick(historyTab()->consultationButton(), Qt::LeftButton);
        RecordSectionTile *tile = record->menu()->tile(QStringLiteral("CONSULTATION EN COURS"));
        QVERIFY(tile->isVisible());
        QVERIFY(tile->isSelected());
        QTest::mouseClick(record->menu()->tile(QStringLiteral("HISTORIQUE")), Qt::LeftButton);
        QVERIFY(tile->isVisible());
        QTRY_VERIFY(historyTab() && historyTab()->isVisible());
        QCOMPARE(historyTab()->consultationButton()->text(), QStringLiteral("Reprendre la consultation"));
        QTest::mouseClick(historyTab()->consultationButton(), Qt::LeftButton);
        QCOMPARE(record->panelHost()->currentView()->objectName(), QStringLiteral("consultationPanel"));
        // Closing the consultation, which holds nothing typed here, asks
        // nothing and goes back to the history.
        auto *frame = qobject_cast<PatientRecordFrame *>(record->panelHost()->currentView());
        QVERIFY(frame);
        // The close button belongs to the frame around the panel, which is why the current view is
        // cast first.
        QTest::mouseClick(static_cast<QToolButton *>(frame->closeButton()), Qt::LeftButton);
        QTRY_VERIFY(!state().hasConsultationInProgress);
        QVERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(!tile->isVisible());
        QCOMPARE(state().currentPanel, state().homePanel);
    }

    void aSecretaryNeitherStartsNorFollowsPregnancy_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("secretary");
        QTest::newRow("doctor") << "dr.elamrani" << false;
        QTest::newRow("secretary") << "secretariat" << true;
    }
    void aSecretaryNeitherStartsNorFollowsPregnancy()
    {
        QFETCH(QString, account);
        QFETCH(bool, secretary);
        // Replaces the account signed in by init(), before the window is made, so the page is
        // built for the account of the row.
        fixture->signInAs(account);
        // The doctor's row shows the pregnancy tile for this same choice of patient, a woman born
        // before 2010. Its absence in the other row therefore comes from the account.
        const int id = patientWhere([](const StoredPatient &p) {
            return p.gender == QLatin1String("female") && p.birthday && p.birthday->year() < 2010;
        });
        open(id);
        QTRY_VERIFY(historyTab());
        PatientHistoryTab *tab = historyTab();
        QVERIFY(tab->isWide());
        QCOMPARE(tab->consultationButton()->isVisible(), !secretary);
        QCOMPARE(tab->pregnancyTile()->isVisible(), !secretary);
        QVERIFY(tab->todoCard()->isVisible());
        // Starts a consultation through the state, without the button. One in progress must not
        // bring the button back for the secretary under its resuming text.
        state().startNewConsultation();
        state().setCurrentPanel(state().homePanel);
        QCOMPARE(tab->consultationButton()->isVisible(), !secretary);

        // Below 600 the floating button takes over from the column of actions, so the rule for the
        // account has to be checked there again.
        app->window.resize(599, 800);
        QTRY_VERIFY(!tab->isWide());
        QCOMPARE(tab->floatingButton()->isVisible(), !secretary);
        QVERIFY(!tab->actionsColumn()->isVisible());
    }

    void aMaleOrYoungPatientGetsNoPregnancyAction()
    {
        const int id = patientWhere([](const StoredPatient &p) { return p.gender == QLatin1String("male"); });
        open(id);
        QTRY_VERIFY(historyTab());
        QVERIFY(!historyTab()->pregnancyTile()->isVisible());
    }

    void theAdministrativeTileNeedsAPatient()
    {
        // No patient gets loaded for this number, so there is nothing the administrative section
        // could edit.
        PatientRecordPage *record = open(999999);
        QTRY_VERIFY(!state().isLoading());
        QVERIFY(!record->menu()->tile(QStringLiteral("ADMINISTRATIVE"))->isEnabled());
    }

    // Archives in two tries within the same dialog: the first fails, the second succeeds and leads
    // back to the patients list.
    void archivingFromTheHeader()
    {
        const int id = store().active().first()->id;
        PatientRecordPage *record = open(id);
        // The answer is both held and failed. The hold gives time to check the locked dialog, and
        // the 500 then shows what happens after a failure.
        fixture->server().fail("PUT", QStringLiteral("/api/v1/patients/:id/archive"),
                               Failure{.status = 500, .held = true, .times = 1});
        QTest::mouseClick(record->header()->archiveButton(), Qt::LeftButton);
        QWidget *dialog = nullptr;
        // The assignment stands inside the condition so that each new poll looks for the dialog
        // again and keeps the one found. The click above has already returned although the dialog
        // is modal, so the test can drive it directly.
        QTRY_VERIFY((dialog = QApplication::activeModalWidget()) != nullptr);
        auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("confirmButton"));
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        // While the archive runs, the question can be neither answered again nor dismissed.
        QVERIFY(!confirm->isEnabled());
        QVERIFY(!cancel->isEnabled());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        QVERIFY(!confirm->isEnabled());
        QVERIFY(dialog->isVisible());
        fixture->server().releaseHeld();
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur lors de l'archivage")));
        // A failure leaves the question open for another try.
        QVERIFY(dialog->isVisible());
        QVERIFY(confirm->isEnabled());
        QCOMPARE(appRouter().location(), QStringLiteral("/patient/%1/details").arg(id));
        QVERIFY(!state().patient.isArchived);

        // The prepared failure was for one request only, so confirming again in the same dialog
        // reaches the real archive.
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/patients"));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(toastText().contains(QStringLiteral("Patient archivé avec succès")));
        // The path has received the failed request as well, so last() picks the one that
        // succeeded.
        const RecordedRequest sent = fixture->server().requestsTo(QStringLiteral("/api/v1/patients/%1/archive").arg(id)).last();
        QCOMPARE(sent.method, QByteArray("PUT"));
        QCOMPARE(sent.body, QByteArray("{}"));
        QVERIFY(store().find(id)->isArchived);
    }

    void cancellingTheArchiveQuestionSendsNothing()
    {
        const int id = store().active().first()->id;
        PatientRecordPage *record = open(id);
        answerNextQuestion(false);
        QTest::mouseClick(record->header()->archiveButton(), Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTest::qWait(100);
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/patients/%1/archive").arg(id)).isEmpty());
    }

    void theFullPageConsultationCoversThePage_data()
    {
        // The three widths are all under 600, where the consultation opens from the floating
        // button as a sheet over the page.
        QTest::addColumn<QSize>("window");
        QTest::newRow("599x800") << QSize(599, 800);
        QTest::newRow("560x860") << QSize(560, 860);
        QTest::newRow("420x640") << QSize(420, 640);
    }
    void theFullPageConsultationCoversThePage()
    {
        QFETCH(QSize, window);
        // The size takes effect because no window exists yet in this test.
        open(patientWithTreatmentsAndNotes(), window);
        QTRY_VERIFY(historyTab());
        QTRY_VERIFY(historyTab()->floatingButton()->isVisible());
        QTest::mouseClick(historyTab()->floatingButton(), Qt::LeftButton);
        PageFrame *frame = page()->pageFrame();
        QTRY_VERIFY(frame->bottomSheet());
        QWidget *sheet = frame->bottomSheet();
        QTRY_VERIFY(sheet->isVisible());
        // From just under the top bar to the bottom: no strip of the record above it.
        const int top = frame->topBar()->isVisible() ? frame->topBar()->geometry().bottom() + 1 : 0;
        // QRect::bottom() is the last row inside the bar, hence the + 1 in top. A bar 56 high at y
        // 0 ends at row 55, so in a page 800 high the sheet starts at 56 and is 744 high.
        QTRY_COMPARE(sheet->geometry(), QRect(0, top, frame->width(), frame->height() - top));
    }

    void narrowFloatingButtonOpensAFullPageConsultation()
    {
        const int id = patientWithTreatmentsAndNotes();
        open(id, {599, 800});
        QTRY_VERIFY(historyTab());
        PatientHistoryTab *tab = historyTab();
        QTRY_VERIFY(tab->floatingButton()->isVisible());
        QCOMPARE(tab->floatingButton()->toolTip(), QStringLiteral("Démarrer la consultation"));
        QTest::mouseClick(tab->floatingButton(), Qt::LeftButton);
        PageFrame *frame = page()->pageFrame();
        QTRY_VERIFY(frame->bottomSheet());
        // Opened as a sheet, the consultation doesn't raise the flag, unlike the button of the
        // wide layout, which shows it as a panel.
        QVERIFY(!state().hasConsultationInProgress);
        // The record's own requests: the history list in the tab loads on its own.
        auto recordRequests = [this] {
            qsizetype count = 0;
            for (const RecordedRequest &r : fixture->server().requests())
                count += r.rawPath.startsWith("/api/v1/consultations/patient/") ? 0 : 1;
            return count;
        };
        // Taken with the sheet already open, so that the difference at the end comes from closing
        // it.
        const qsizetype requests = recordRequests();
        // The consultation's own close button, whichever view the consultations give.
        QWidget *sheet = frame->bottomSheet();
        QVERIFY(sheet);
        auto *close = sheet->findChild<QToolButton *>(QStringLiteral("closeConsultationButton"));
        // When the sheet is itself a PatientRecordFrame, its own button is used in place of the
        // one found by name. The check that follows stops the test if neither way gives a button.
        if (auto *recordFrame = qobject_cast<PatientRecordFrame *>(sheet))
            close = static_cast<QToolButton *>(recordFrame->closeButton());
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(!frame->bottomSheet());
        // Closing must reload the record once; a count of 2 would mean that the closing was
        // reported twice.
        QTRY_COMPARE(state().reloadCounter, 1);
        // The record's four reloads, and the tracking card of the consultation shown next asking its proposals.
        QTRY_COMPARE(recordRequests(), requests + 5);
    }
};

// These tests show real windows, so they need the full QTEST_MAIN with its QApplication and not
// the variant without a GUI.
QTEST_MAIN(TestRecordPage)
#include "tst_record_page.moc"
