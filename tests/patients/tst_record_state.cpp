/*
 * Drives the patient record state without a window, against a test server whose store the tests
 * read and alter directly. A test usually picks a patient from the store, sometimes plants a
 * failure on a route, awaits a call on the state, then compares the state with the store and with
 * the requests the server recorded. Failures have to be planted before the call they should hit.
 * Opening a record asks for the details first, then for four lists together; much of the file
 * checks what is left in the state when one of these replies fails, stalls or arrives late.
 */
#include "frame/net/ApiSettings.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/PatientSummary.h"
#include "patients/tracking/TrackingValuesState.h"
#include "patients/treatments/StopTreatmentUseCase.h"
#include "standin/PatientStore.h"
#include "standin/RecordStore.h"
#include "tests/support/StandinFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace standin;

class TestRecordState : public QObject
{
    Q_OBJECT

private:
    // Rebuilt around each test, so changes made to the store do not leak into the next one. The
    // helpers below dereference it and can be called only while it exists.
    std::unique_ptr<StandinFixture> fixture;

    PatientRecordState &state() { return RootStates::get<PatientRecordState>(); }
    PatientStore &store() { return fixture->server().practice().part<PatientStore>(); }
    // Returns a reference into the server's store, so the tests compare with what the server holds
    // at that moment. The id has to be one the store knows, since the patient found is
    // dereferenced for the pregnancy flag.
    StoredRecord &recordOf(int id) { return fixture->server().practice().part<RecordStore>().recordOf(id, store().find(id)->isPregnant); }

    // The first active patient that matches.
    int patientWhere(const std::function<bool(const StoredPatient &)> &test)
    {
        for (const StoredPatient *p : store().active())
            if (test(*p))
                return p->id;
        // Aborts the whole run: an invented id would make the tests fail later for reasons far
        // from the cause.
        qFatal("no seeded patient fits the test");
    }

    QStringList recordPaths() const
    {
        QStringList paths;
        for (const RecordedRequest &r : fixture->server().requests())
            paths << QString::fromUtf8(r.method + ' ' + r.rawPath);
        return paths;
    }

private Q_SLOTS:
    // The tests count requests from zero, so signing in must leave nothing in the server's list.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }
    void cleanup() { fixture.reset(); }

    // Before a patient is opened the state already counts as loading, which keeps an empty record
    // from passing for a loaded one. The missing patient id tells it apart from a load under way.
    void aNewHolderReportsLoading()
    {
        QVERIFY(state().isLoading());
        QCOMPARE(state().patient.gender, Gender::other);
        QCOMPARE(state().currentSection, MenuSectionEnum::history);
        QVERIFY(!state().patientId);
    }

    void openingSendsTheFiveRequestsInOrder()
    {
        // A birthday is required because the stored one is dereferenced further down.
        const int id = patientWhere([](const StoredPatient &p) { return p.birthday.has_value(); });
        await(state().loadPatient(id));
        const QStringList expected = {
            QStringLiteral("GET /api/v1/patients/%1/details").arg(id),
            QStringLiteral("GET /api/v1/medicalPrescriptions/current-treatment/%1").arg(id),
            QStringLiteral("GET /api/v1/patients/%1/medical-components/5").arg(id),
            QStringLiteral("GET /api/v1/TrackingData/patient/%1").arg(id),
            QStringLiteral("GET /api/v1/todoTasks/activated/%1").arg(id),
        };
        // The details first; then the lists, asked for at once, in any order.
        QStringList paths = recordPaths();
        QVERIFY(!paths.isEmpty());
        QCOMPARE(paths.first(), expected.first());
        // Only the place of the details is fixed. The other four may reach the server in any
        // order, so both sides are sorted before they are compared.
        QStringList lists = paths.mid(1);
        QStringList expectedLists = expected.mid(1);
        lists.sort();
        expectedLists.sort();
        QCOMPARE(lists, expectedLists);
        // A missing header becomes an empty array, which fails the prefix check instead of
        // dereferencing an empty optional.
        for (const RecordedRequest &r : fixture->server().requests())
            QVERIFY(r.header("authorization").value_or(QByteArray()).startsWith("Bearer "));

        const StoredPatient &stored = *store().find(id);
        QVERIFY(!state().isLoading());
        QCOMPARE(state().errorMessage(), QString());
        QCOMPARE(state().patient.id, id);
        QCOMPARE(state().patient.lastName, stored.lastName);
        // The state holds the birthday as display text, day first: 3 May 1980 reads "03/05/1980".
        QCOMPARE(state().patient.birthday, stored.birthday->toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(state().patient.bornCountry.id, stored.bornCountry.id);
        // A patient without a phone gets an empty string in the state, where the store has no
        // value.
        QCOMPARE(state().patient.phone, stored.phone.value_or(QString()));
        const StoredRecord &record = recordOf(id);
        QCOMPARE(state().currentTreatments.size(), record.treatments.size());
        QCOMPARE(state().trackingValues.size(), record.trackingValues.size());
        QCOMPARE(state().todoTasks.size(), record.todos.size());
        QCOMPARE(state().antecedentCategories.size(), record.antecedents.size());
        QCOMPARE(state().currentPanel.kind, recordPanels::history);
        // A freshly opened record stands on its home panel, which is the history.
        QCOMPARE(state().currentPanel, state().homePanel);
        for (RecordList list : {RecordList::antecedents, RecordList::currentTreatments, RecordList::trackingValues,
                                RecordList::todoTasks})
            QVERIFY(!state().listError(list));
    }

    void aPregnantPatientComesWithHerPregnancy()
    {
        StoredPatient *p = store().find(patientWhere([](const StoredPatient &p) { return p.gender == "female"; }));
        // The pointer leads into the store, so the flag has to be set before loading for the
        // server's reply to carry a pregnancy.
        p->isPregnant = true;
        await(state().loadPatient(p->id));
        QVERIFY(state().patient.isPregnant);
        QVERIFY(state().pregnancy);
        QCOMPARE(state().pregnancy->patientId, p->id);
    }

    // Once the details are in, the four lists are asked for at once: a list
    // whose reply never comes holds none of the others back.
    void theListsAreAskedForAtOnce()
    {
        // Long enough that the silent list cannot end before the others are asked for.
        ApiSettings::overrideTimeouts(15000, 15000, 15000);
        const int id = store().active().first()->id;
        // The treatments request is recorded but gets no answer, and only once. Were the lists
        // fetched one after the other, those behind it would not be sent while it waits.
        fixture->server().fail("GET", QStringLiteral("/api/v1/medicalPrescriptions/current-treatment/:id"),
                               Failure{.silent = true, .times = 1});
        // A QCoro task starts running at once, up to its first suspension. Keeping it in a
        // variable lets the test look at the state halfway and await the end later.
        QCoro::Task<> opening = state().loadPatient(id);
        // Five is the details plus the four lists. Reaching it while one reply is missing proves
        // that the others did not wait for it.
        QTRY_COMPARE(fixture->server().requests().size(), 5);
        // One outstanding list keeps the whole record loading, yet it has no error to show until
        // its request has timed out.
        QVERIFY(state().isLoading());
        QVERIFY(!state().listError(RecordList::currentTreatments));
        await(std::move(opening));
        // The silent one says so in its own section; the others loaded.
        QVERIFY(state().listError(RecordList::currentTreatments));
        QVERIFY(!state().listError(RecordList::antecedents));
        QVERIFY(!state().listError(RecordList::trackingValues));
        QVERIFY(!state().listError(RecordList::todoTasks));
    }

    void anUnknownPatientEndsWithTheRecordError()
    {
        await(state().loadPatient(999999));
        // Failed details stop the opening: the one request recorded is theirs, and no list is
        // asked for.
        QCOMPARE(recordPaths().size(), 1);
        QCOMPARE(state().errorMessage(), QStringLiteral("Erreur lors de la récupération du patient"));
        QVERIFY(!state().isLoading());
        QCOMPARE(state().patient.id, 0);
        // The lists that never loaded say so instead of passing for empty ones.
        QVERIFY(state().listError(RecordList::currentTreatments));
        QVERIFY(state().listError(RecordList::todoTasks));
    }

    // Each row names a top-level key taken out of an otherwise ordinary details reply. Lacking
    // either one, the reply is refused as a whole, even though it still carries the patient.
    void detailsWithoutCodeOrMessagesFail_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("code") << "code";
        QTest::newRow("messages") << "messages";
    }
    void detailsWithoutCodeOrMessagesFail()
    {
        QFETCH(QString, key);
        fixture->server().fail("GET", QStringLiteral("/api/v1/patients/:id/details"), Failure{.removeKey = key});
        await(state().loadPatient(store().active().first()->id));
        // Id 0 is that of a state holding no patient, so nothing of the refused reply has been
        // kept.
        QCOMPARE(state().patient.id, 0);
        QCOMPARE(state().errorMessage(), QStringLiteral("Erreur lors de la récupération du patient"));
    }

    void aZeroIdSendsNoTreatmentRequest()
    {
        await(state().loadPatient(0));
        // The details fail for id 0, so nothing else goes: check the treatments use case alone.
        fixture->server().clearRequests();
        // With the requests cleared, an empty list now proves that the treatments were not asked
        // for under id 0.
        await(state().loadCurrentTreatments());
        QVERIFY(fixture->server().requests().isEmpty());
        QVERIFY(state().currentTreatments.isEmpty());
    }

    void failingTreatmentsAndTrackingSayWhatFailed()
    {
        const int id = store().active().first()->id;
        // Two kinds of failure are planted together, an error status and a body that cannot be
        // parsed. Both have to end as a message in the list's own section.
        fixture->server().fail("GET", QStringLiteral("/api/v1/medicalPrescriptions/current-treatment/:id"),
                               Failure{.status = 500});
        fixture->server().fail("GET", QStringLiteral("/api/v1/TrackingData/patient/:id"), Failure{.malformedBody = true});
        await(state().loadPatient(id));
        QCOMPARE(state().patient.id, id);
        QVERIFY(state().currentTreatments.isEmpty());
        QVERIFY(state().trackingValues.isEmpty());
        // Only the start is compared, as details of the failure may follow the sentence.
        QVERIFY(state().listError(RecordList::currentTreatments)->startsWith(
            QStringLiteral("Impossible de récupérer les traitements en cours")));
        QVERIFY(state().listError(RecordList::trackingValues)->startsWith(
            QStringLiteral("Impossible de récupérer les données de suivi")));
        // The patient's details arrived, so these two failures leave the message of the whole
        // record empty. Failing antecedents behave differently, as the next test shows.
        QCOMPARE(state().errorMessage(), QString());
        QCOMPARE(recordPaths().size(), 5);
    }

    // Each list loads on its own: failing antecedents stop none of the others.
    void failingAntecedentsLeaveTheOtherListsLoading()
    {
        // Asks for a patient with tracking values and notes, so that the size checks below cannot
        // pass by comparing zero with zero.
        const int id = patientWhere([this](const StoredPatient &p) {
            const StoredRecord &r = recordOf(p.id);
            return !r.trackingValues.isEmpty() && !r.todos.isEmpty();
        });
        fixture->server().fail("GET", QStringLiteral("/api/v1/patients/:id/medical-components/:type"),
                               Failure{.status = 500});
        await(state().loadPatient(id));
        QCOMPARE(state().patient.id, id);
        QVERIFY(!state().isLoading());
        // Failing antecedents also set the message of the whole record, unlike failing treatments
        // or tracking values, although the patient and the other lists are there.
        QCOMPARE(state().errorMessage(), QStringLiteral("Erreur lors de la récupération du patient"));
        const QStringList expected = {
            QStringLiteral("GET /api/v1/patients/%1/details").arg(id),
            QStringLiteral("GET /api/v1/medicalPrescriptions/current-treatment/%1").arg(id),
            QStringLiteral("GET /api/v1/patients/%1/medical-components/5").arg(id),
            QStringLiteral("GET /api/v1/TrackingData/patient/%1").arg(id),
            QStringLiteral("GET /api/v1/todoTasks/activated/%1").arg(id),
        };
        // The details come first; the lists are asked for together, in any order.
        QStringList sent = recordPaths();
        QCOMPARE(sent.value(0), expected.first());
        QStringList lists = sent.mid(1);
        QStringList expectedLists = expected.mid(1);
        lists.sort();
        expectedLists.sort();
        QCOMPARE(lists, expectedLists);
        QVERIFY(state().listError(RecordList::antecedents));
        QVERIFY(state().antecedentCategories.isEmpty());
        QCOMPARE(state().trackingValues.size(), recordOf(id).trackingValues.size());
        QCOMPARE(state().todoTasks.size(), recordOf(id).todos.size());
        QCOMPARE(state().currentTreatments.size(), recordOf(id).treatments.size());
        for (RecordList list : {RecordList::currentTreatments, RecordList::trackingValues, RecordList::todoTasks})
            QVERIFY(!state().listError(list));
    }

    // A pregnancy that cannot be read is the pregnancy card's failure alone.
    void anUnreadablePregnancyOpensTheRecordAllTheSame()
    {
        StoredPatient *p = store().find(patientWhere([](const StoredPatient &p) { return p.gender == "female"; }));
        p->isPregnant = true;
        // Only the type of one field inside the pregnancy is spoilt. The patient around it stays
        // readable, so the record has to open.
        fixture->server().fail("GET", QStringLiteral("/api/v1/patients/:id/details"),
                               Failure{.mistypeKey = QStringLiteral("data.pregnancy.fetuseNumber")});
        await(state().loadPatient(p->id));
        QCOMPARE(state().patient.id, p->id);
        // The flag comes with the patient and the pregnancy is read apart from it, so the patient
        // can be marked pregnant while no pregnancy is held. Code reading the pregnancy has to
        // check it, not the flag.
        QVERIFY(state().patient.isPregnant);
        QVERIFY(!state().pregnancy);
        QCOMPARE(state().pregnancyError, std::optional<QString>(QStringLiteral("Le suivi de grossesse n'a pas pu être lu.")));
        QVERIFY(!state().isLoading());
        QCOMPARE(state().errorMessage(), QString());
        QCOMPARE(recordPaths().size(), 5);
        const StoredRecord &record = recordOf(p->id);
        QCOMPARE(state().trackingValues.size(), record.trackingValues.size());
        QCOMPARE(state().todoTasks.size(), record.todos.size());
        QCOMPARE(state().antecedentCategories.size(), record.antecedents.size());
        // A pregnancy saved since is read again, and the failure goes.
        fixture->server().clearFailures();
        await(state().loadPatient(p->id));
        QVERIFY(state().pregnancy);
        QVERIFY(!state().pregnancyError);
    }

    // Patient A is opened first and its details are held back. B is then opened and loads fully,
    // and only after that is A's reply released. The late reply has to be dropped, since the
    // record now belongs to B.
    void aSlowFormerPatientNeverLandsInTheOpenRecord()
    {
        const int a = store().active().at(0)->id;
        const int b = store().active().at(1)->id;
        // A's details held, whichever of the two requests reaches the back-end first.
        fixture->server().fail("GET", QStringLiteral("/api/v1/patients/:id/details"),
                               Failure{.held = true, .times = 1,
                                       .onlyPath = QStringLiteral("/api/v1/patients/%1/details").arg(a)});
        // Not awaited here: awaiting it would block on the held reply and B would never be opened.
        QCoro::Task<> first = state().loadPatient(a);
        await(state().loadPatient(b));
        // Proves that A's request did reach the server and is still waiting; otherwise the test
        // would pass without any race.
        QCOMPARE(fixture->server().heldCount(), 1);
        fixture->server().releaseHeld();
        // A's task is run to its end before the checks, so that whatever it might write into the
        // state has been written by then.
        await(std::move(first));
        QCOMPARE(state().patientId, std::optional<int>(b));
        QCOMPARE(state().patient.id, b);
        QCOMPARE(state().patient.lastName, store().find(b)->lastName);
        QCOMPARE(state().currentTreatments.size(), recordOf(b).treatments.size());
        QVERIFY(!state().isLoading());
        // Nothing of A's record was even asked for after its details came back late.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/medicalPrescriptions/current-treatment/%1").arg(a)).size(), 0);
    }

    void openingResetsTheConsultationTrackingValues()
    {
        auto &tracking = RootStates::get<TrackingValuesState>();
        // Plants leftovers of another patient, an id and one value, for the opening to clear.
        tracking.patientId = 7;
        tracking.values.append(TrackingDataValue{});
        await(state().loadPatient(store().active().first()->id));
        QCOMPARE(tracking.patientId, 0);
        QVERIFY(tracking.values.isEmpty());
    }

    void aFailedTodoReloadKeepsTheNotesShown()
    {
        const int id = patientWhere([this](const StoredPatient &p) {
            return !fixture->server().practice().part<RecordStore>().recordOf(p.id, p.isPregnant).todos.isEmpty();
        });
        // This first load succeeds, so there are notes on screen for the failed reload to keep or
        // lose.
        await(state().loadPatient(id));
        const int before = int(state().todoTasks.size());
        QVERIFY(before > 0);
        // The refusal comes in the body, as a "succeeded" set to false with its reason, and that
        // reason has to reach the notes section.
        fixture->server().fail("GET", QStringLiteral("/api/v1/todoTasks/activated/:id"),
                               Failure{.body = OrderedJson{{"succeeded", false}, {"messages", {"indisponible"}}}});
        await(state().reloadPatientData());
        // A failed reload leaves the former list in place and sets the error beside it. A list
        // with an error is therefore not necessarily empty.
        QCOMPARE(int(state().todoTasks.size()), before);
        QVERIFY(state().listError(RecordList::todoTasks)->contains(QStringLiteral("indisponible")));
    }

    void showHistoryNotifiesTwice()
    {
        await(state().loadPatient(store().active().first()->id));
        state().startNewConsultation();
        QVERIFY(state().hasConsultationInProgress);
        // Attached after the load and the start of the consultation, so it counts only what
        // showHistory emits.
        QSignalSpy spy(&state(), &StateHolder::changed);
        QCoro::Task<> task = state().showHistory();
        // The task has run to its first suspension by now: the panel has already changed and been
        // announced, without waiting for the network. The second signal comes once the data is
        // reloaded.
        QCOMPARE(spy.count(), 1);
        // Back to the history, the consultation stays in progress: only its
        // own close ends it.
        QVERIFY(state().hasConsultationInProgress);
        QCOMPARE(state().currentPanel, state().homePanel);
        await(std::move(task));
        QCOMPARE(spy.count(), 2);
        // Five requests for the opening, then four more for the return to the history.
        QCOMPARE(fixture->server().requests().size(), 5 + 4);
        await(state().closeConsultation());
        QVERIFY(!state().hasConsultationInProgress);
        QCOMPARE(state().currentPanel, state().homePanel);
    }

    void consultationPanelsFollowTheTable()
    {
        await(state().loadPatient(store().active().first()->id));
        state().startNewConsultation();
        // Kept as a copy, so the comparison after resuming is with the panel as it was, not with
        // whatever the state then holds.
        const RecordPanel consultation = state().consultationPanel;
        QCOMPARE(state().currentSection, MenuSectionEnum::consultationInProgress);
        QCOMPARE(state().currentPanel, consultation);
        QCOMPARE(state().consultation->userId, fixture->storage().getInt(QStringLiteral("userId")));
        state().selectSection(MenuSectionEnum::administrative);
        // Moves both the section and the panel away, as a visit to another menu entry would.
        // Resuming has to restore the two of them, and the consultation stays in progress
        // meanwhile.
        state().setCurrentPanel(RecordPanel::make(recordPanels::administrative));
        QVERIFY(state().hasConsultationInProgress);
        state().resumeConsultation();
        QCOMPARE(state().currentPanel, consultation);
        QCOMPARE(state().currentSection, MenuSectionEnum::consultationInProgress);
    }

    void aConsultationWithoutStoredUserHasUserMinusOne()
    {
        // The old fixture is destroyed first. Assigning the new one directly would build it while
        // the old one still exists.
        fixture.reset();
        fixture = std::make_unique<StandinFixture>(); // nobody signed in: no "userId"
        state().startNewConsultation();
        // With no "userId" in the storage, the consultation falls back to -1 instead of having no
        // user.
        QCOMPARE(state().consultation->userId, -1);
    }

    void pregnancyAndDebt()
    {
        const int id = store().active().first()->id;
        await(state().loadPatient(id));
        // Created after the load, whose own notifications would otherwise be counted.
        QSignalSpy spy(&state(), &StateHolder::changed);
        Pregnancy p;
        p.id = 3;
        // A pregnancy of the open patient: one of another is ignored.
        p.patientId = id;
        state().setPregnancy(p);
        // Setting the pregnancy also marks the patient as pregnant, so the two cannot disagree
        // after this call.
        QVERIFY(state().patient.isPregnant);
        QCOMPARE(state().pregnancy->id, 3);
        state().setPatientDebt(true);
        QVERIFY(state().patient.hasDebt);
        state().setPatientDebt(false);
        QVERIFY(!state().patient.hasDebt);
        // One notification for each setter call: the pregnancy, the debt set, the debt removed.
        QCOMPARE(spy.count(), 3);
    }

    void addingANote()
    {
        const int id = store().active().first()->id;
        await(state().loadPatient(id));
        const qsizetype before = state().todoTasks.size();
        // A note made of two spaces is accepted and kept as typed: it is neither trimmed nor
        // refused. The leading 0 is the id of a note not created yet.
        const ApiResult<> result = await(state().addTodoTask({0, id, QStringLiteral("  ")}));
        QVERIFY(result.succeeded);
        QCOMPARE(state().todoTasks.size(), before + 1);
        QCOMPARE(state().todoTasks.last().notes, QStringLiteral("  "));
        const RecordedRequest sent = fixture->server().requestsTo(QStringLiteral("/api/v1/todoTasks/create")).last();
        // Compared byte for byte, so the order of the keys counts. Patient 12 gives
        // {"patientId":12,"notes":"  "}, and the note's own id is not sent.
        QCOMPARE(sent.body, QByteArray(R"({"patientId":)" + QByteArray::number(id) + R"(,"notes":"  "})"));
    }

    // The rows pin how a reply is judged. An explicit refusal fails, with its messages joined by a
    // comma behind a prefix. A success without the new id fails too, as there is no note to show.
    // A reply that lacks "succeeded" but carries an id, here 77, counts as created.
    void refusedOrIncompleteCreations_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << QByteArray(R"({"succeeded":false,"messages":["Note vide","Refus"]})") << false
                                 << "Exception\u00a0: Note vide,Refus";
        QTest::newRow("no id") << QByteArray(R"({"succeeded":true,"messages":[]})") << false
                               << QStringLiteral("Impossible d'ajouter la tâche. La tâche n'a pas été créée\u00a0: le "
                                                 "serveur n'a rien enregistré.");
        QTest::newRow("no succeeded") << QByteArray(R"({"messages":[],"data":77})") << true << "";
    }
    void refusedOrIncompleteCreations()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, succeeds);
        QFETCH(QString, message);
        const int id = store().active().first()->id;
        await(state().loadPatient(id));
        const qsizetype before = state().todoTasks.size();
        fixture->server().fail("POST", QStringLiteral("/api/v1/todoTasks/create"),
                               Failure{.body = OrderedJson::parse(reply.toStdString())});
        const ApiResult<> result = await(state().addTodoTask({0, id, QStringLiteral("Rappeler")}));
        QCOMPARE(result.succeeded, succeeds);
        // The note joins the list only when the creation is accepted; a refused one must not
        // appear on screen.
        QCOMPARE(state().todoTasks.size(), before + (succeeds ? 1 : 0));
        // The accepted row has no message to compare, so the text is checked for failures alone.
        if (!succeeds)
            QCOMPARE(result.messages.join(QString()), message);
    }

    void deletingANote()
    {
        const int id = patientWhere([this](const StoredPatient &p) {
            return !fixture->server().practice().part<RecordStore>().recordOf(p.id, p.isPregnant).todos.isEmpty();
        });
        await(state().loadPatient(id));
        // Taken before the deletion, because the list no longer holds the note afterwards.
        const int todoId = state().todoTasks.first().id;
        QVERIFY(await(state().deleteTodoTask(todoId)).succeeded);
        // The note has to leave the state's list as well as the server. The delete request is also
        // the last one recorded, so the notes are not fetched again after it.
        QVERIFY(std::none_of(state().todoTasks.begin(), state().todoTasks.end(),
                             [todoId](const TodoTask &t) { return t.id == todoId; }));
        QCOMPARE(fixture->server().requests().last().rawPath,
                 QByteArray("/api/v1/todoTasks/delete/") + QByteArray::number(todoId));
        // Deleting it again: the back-end refuses, the result says so.
        const ApiResult<> again = await(state().deleteTodoTask(todoId));
        QVERIFY(!again.succeeded);
        QVERIFY(again.messages.join(QString()).contains(QStringLiteral("Tâche introuvable")));
    }

    void stoppingATreatment()
    {
        auto &useCase = serviceLocator().get<StopTreatmentUseCase>();
        QCOMPARE(await(useCase.call(0)).data, std::optional<bool>(false));
        QVERIFY(fixture->server().requests().isEmpty());

        const int id = patientWhere([this](const StoredPatient &p) {
            return !fixture->server().practice().part<RecordStore>().recordOf(p.id, p.isPregnant).treatments.isEmpty();
        });
        // The use case takes the id of a prescription line, not that of the patient.
        const int line = recordOf(id).treatments.first().id;
        const ApiResult<bool> stopped = await(useCase.call(line));
        QVERIFY(stopped.succeeded);
        const RecordedRequest &sent = fixture->server().requests().last();
        QCOMPARE(sent.method, QByteArray("PUT"));
        QCOMPARE(sent.rawPath, QStringLiteral("/api/v1/medicalPrescriptions/line/%1/stop-treatment").arg(line).toUtf8());
        // The line is named by the path alone, yet the PUT still carries an empty JSON object as
        // its body.
        QCOMPARE(sent.body, QByteArray("{}"));
        // Stopping is not repeatable: the server no longer finds a line already stopped, and its
        // message has to reach the caller unchanged.
        const ApiResult<bool> again = await(useCase.call(line));
        QVERIFY(!again.succeeded);
        QCOMPARE(again.messages, QStringList{QStringLiteral("Ligne de prescription introuvable")});
    }
};

// No widget is created in these tests, so the main without a GUI is enough; it still gives the
// event loop that the awaited calls need.
QTEST_GUILESS_MAIN(TestRecordState)
#include "tst_record_state.moc"
