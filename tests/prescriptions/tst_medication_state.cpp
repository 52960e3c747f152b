// The rules of a medication prescription's lines, and the holder that edits it.
#include "frame/core/Clock.h"
#include "frame/state/RootStates.h"
#include "prescriptions/medication/MedicationPrescriptionState.h"
#include "standin/ConsultationStore.h"
#include "tests/support/StandinFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace standin;

namespace {

Medication drug(qint64 id, const QString &name)
{
    Medication m = Medication::blank();
    m.id = id;
    m.denomination = name;
    return m;
}

// The nonzero line and prescription ids and the 2024 start date all differ from what an applied
// line must hold: ids of 0 and the clock's day. If one of them were copied across, the comparison
// would show it. Drug 3100 gives line id 3800.
MedicationTemplateLine templateLine(qint64 medicationId, const QString &posology, int days)
{
    MedicationTemplateLine line;
    line.id = 700 + medicationId;
    line.medicalPrescriptionId = 33;
    line.medication = drug(medicationId, QStringLiteral("Médicament %1").arg(medicationId));
    line.medicationId = medicationId;
    line.posology = posology;
    line.packageQuantity = 2;
    line.treatmentDuration = days;
    line.startDate = QStringLiteral("2024-01-01");
    line.longTermIllness = true;
    return line;
}

// Comparing the serialised text covers each field that toJson() writes in one comparison, without
// a list of fields to keep up to date here.
QString jsonText(const MedicationPrescription &p)
{
    return QString::fromStdString(p.toJson().dump());
}

} // namespace

class TestMedicationState : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    MedicationPrescriptionState &state() { return RootStates::get<MedicationPrescriptionState>(); }
    // Gives the requests recorded so far under a path prefix, not just the latest, so a later
    // count in the same test includes the earlier ones.
    QList<RecordedRequest> requestsTo(const QString &prefix) { return fixture->server().requestsTo(prefix); }
    // The clock takes ownership of the FixedClock. Calling this again within a test replaces the
    // one set by init().
    void fixClock(const QDateTime &now) { installClock(std::make_unique<FixedClock>(now)); }

    // The prescription a seeded consultation holds, with its one saved line.
    MedicationPrescription savedPrescription()
    {
        const StoredConsultation &held = fixture->server().practice().part<ConsultationStore>().consultations.first();
        // Going through text gives fromJson() a value of its own, so changing the returned
        // prescription leaves the server's stored body as it is.
        return MedicationPrescription::fromJson(Json::parse(held.body["medicalPrescriptions"][0].dump()));
    }

    // Not a capturing lambda: its captures would die before it resumes.
    QCoro::Task<> removeFirstLineInto(std::optional<ApiResult<bool>> *out)
    {
        *out = co_await state().removeLine(0);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each row of a data-driven one. The
    // fixture has to exist before the sign-in, and loading nothing leaves a prescription without
    // lines, so the first medication added gets index 0.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        fixClock(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
        state().load(std::nullopt);
    }
    void cleanup()
    {
        // Takes out the clock the test installed, so that no fixed date is left for what runs
        // next.
        installClock(nullptr);
        fixture.reset();
    }

    // addMedication() returns the index of the line it added or found. Drugs 3021 and 3044 give 0
    // and 1; 3021 again gives 0 and leaves two lines.
    void theSameMedicationOpensItsOneLine()
    {
        QSignalSpy changed(&state(), &StateHolder::changed);
        QCOMPARE(state().addMedication(drug(3021, QStringLiteral("Amoxicilline 1 g"))), 0);
        QCOMPARE(state().addMedication(drug(3044, QStringLiteral("Ibuprofène 400 mg"))), 1);
        // Adding the second drug closed the first line: one line is open at a time, and adding a
        // drug already held moves the editing back to its line.
        QVERIFY(!state().prescription().lines[0].isEditing);
        QCOMPARE(state().addMedication(drug(3021, QStringLiteral("Amoxicilline 1 g"))), 0);
        QCOMPARE(state().prescription().lines.size(), 2);
        QVERIFY(state().prescription().lines[0].isEditing);
        QVERIFY(!state().prescription().lines[1].isEditing);
        // Two additions and one reopening make three signals. A call that signalled twice, or a
        // reopening that did not signal, would change the count.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(state().prescription().lines[1].startDate, QStringLiteral("2025-03-05"));
    }

    // The identity of a line is its medication, so applying a template replaces the line of a drug
    // already held and appends the others. Saved ids are not kept on the replaced line.
    void aTemplateAppliedTwiceLeavesOneUnsavedLinePerMedication()
    {
        MedicationPrescription given = savedPrescription();
        const qint64 savedDrug = given.lines[0].medication.id;
        state().load(given);
        // The first template line has the drug of the saved line and lasts 7 days; the second
        // brings a new drug with a duration of 0.
        const QList<MedicationTemplateLine> lines = {templateLine(savedDrug, QStringLiteral("1 cp"), 7),
                                                     templateLine(3100, QStringLiteral("2 cp"), 0)};
        // Both applications return 1, although the template has two lines and the second
        // application adds none. The result is therefore neither the number of lines given nor the
        // number added.
        QCOMPARE(state().applyTemplateLines(lines), 1);
        QCOMPARE(state().applyTemplateLines(lines), 1);
        const QList<PrescriptionLine> &now = state().prescription().lines;
        QCOMPARE(now.size(), 2);
        for (const PrescriptionLine &line : now) {
            // An id of 0 marks a line the back-end does not hold yet. The saved line has lost its
            // id too, since the template's version took its place.
            QCOMPARE(line.id, 0);
            QCOMPARE(line.medicalPrescriptionId, 0);
            QCOMPARE(line.startDate, QStringLiteral("2025-03-05"));
            QVERIFY(line.longTermIllness);
            QCOMPARE(line.packageQuantity, 2);
        }
        // Seven days from 5 March end on the 12th; no duration gives no end.
        QCOMPARE(now[0].endDate, std::optional<QString>(QStringLiteral("2025-03-12")));
        QCOMPARE(now[0].treatmentDuration, 7);
        // A duration of 0 means none was given, so the end date is absent rather than equal to the
        // start date.
        QCOMPARE(now[1].endDate, std::nullopt);
        // The template's own flags leave the prescription's alone.
        QCOMPARE(state().prescription().longTermIllness, given.longTermIllness);
    }

    // Each row sets a moment, a posology and the duration and end date expected from it. The zoned
    // rows sit beside a clock change, where days and blocks of 24 hours part ways.
    void endDatesCountCalendarDays_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("posology");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("end");
        // 24 hours after 23:30 on the eve of the change to summer time is already the 31st.
        QTest::newRow("eve of summer time")
            << QDateTime(QDate(2025, 3, 29), QTime(23, 30), QTimeZone("Europe/Paris")) << "1 jour" << 1
            << "2025-03-30";
        // The night that follows has 25 hours. Seven calendar days from 25 October pass the 31st
        // and end on 1 November; 168 hours would end at 22:59 that same day, so this row is about
        // the week and the month's end.
        QTest::newRow("eve of winter time")
            << QDateTime(QDate(2025, 10, 25), QTime(23, 59), QTimeZone("Europe/Paris")) << "pendant 1 semaine" << 7
            << "2025-11-01";
        // Three weeks are 21 days, and 5 + 21 gives 26 March. The dose before the word "pendant"
        // must not be taken for the duration.
        QTest::newRow("three weeks") << QDateTime(QDate(2025, 3, 5), QTime(10, 0))
                                     << "2 cp matin et soir pendant 3 semaines" << 21 << "2025-03-26";
    }
    void endDatesCountCalendarDays()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, posology);
        QFETCH(int, days);
        QFETCH(QString, end);
        // The holder was loaded under init()'s clock, so the expected dates come out only if the
        // day is read after this change. It has to come before the medication is added.
        fixClock(now);
        state().addMedication(drug(3021, QStringLiteral("Amoxicilline 1 g")));
        state().setPosology(0, posology);
        // Duration and end date are compared after the line is saved, once the posology is
        // complete. Saving also closes the line for editing.
        state().saveLine(0);
        const PrescriptionLine &line = state().prescription().lines[0];
        QCOMPARE(line.treatmentDuration, days);
        QCOMPARE(line.endDate, std::optional<QString>(end));
        QVERIFY(!line.isEditing);
    }

    // The end date follows a duration written in the posology. A duration chosen by itself, or a
    // posology that names none, leaves the date already there.
    void aPosologyWithoutDurationAndAChosenDurationLeaveTheEndDate()
    {
        state().addMedication(drug(3021, QStringLiteral("Amoxicilline 1 g")));
        state().setPosology(0, QStringLiteral("1 cp par jour pendant 5 jours"));
        state().saveLine(0);
        // Five days from 5 March give 10 March.
        QCOMPARE(state().prescription().lines[0].endDate, std::optional<QString>("2025-03-10"));
        state().setTreatmentDuration(0, 14);
        QCOMPARE(state().prescription().lines[0].treatmentDuration, 14);
        // Counting 14 days would give 19 March, but setTreatmentDuration() changes the number
        // alone.
        QCOMPARE(state().prescription().lines[0].endDate, std::optional<QString>("2025-03-10"));
        // This text has no duration to read, so saving must keep the chosen 14 and the earlier end
        // date instead of resetting either.
        state().setPosology(0, QStringLiteral("1 cp/j"));
        state().saveLine(0);
        QCOMPARE(state().prescription().lines[0].treatmentDuration, 14);
        QCOMPARE(state().prescription().lines[0].endDate, std::optional<QString>("2025-03-10"));
        // "None" leaves the mark as it was.
        state().setLongTermIllness(0, true);
        state().setLongTermIllness(0, std::nullopt);
        QVERIFY(state().prescription().lines[0].longTermIllness);
    }

    // A prescription passes when it has a medication line or an advice that is not empty. The
    // advice column is used only when adviceLines is above 0.
    void validation_data()
    {
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<int>("adviceLines");
        QTest::addColumn<QString>("advice");
        QTest::addColumn<bool>("passes");
        QTest::newRow("nothing at all") << false << 0 << QString() << false;
        QTest::newRow("an empty advice") << false << 1 << QString() << false;
        QTest::newRow("an advice alone") << false << 1 << QStringLiteral("Repos") << true;
        QTest::newRow("a line, empty advice") << true << 1 << QString() << true;
        QTest::newRow("a line, no advice line") << true << 0 << QString() << true;
        // One space is enough to pass: the advice is tested for being empty without trimming it
        // first.
        QTest::newRow("a blank advice counts") << false << 1 << QStringLiteral(" ") << true;
    }
    void validation()
    {
        QFETCH(bool, withLine);
        QFETCH(int, adviceLines);
        QFETCH(QString, advice);
        QFETCH(bool, passes);
        MedicationPrescription p = MedicationPrescription::withDefaults(0);
        // Clearing the defaults makes the number of advice lines the one the row asks for.
        p.advicePrescriptionLines.clear();
        if (adviceLines > 0) {
            AdviceLine a;
            a.advice = advice;
            p.advicePrescriptionLines = {a};
        }
        if (withLine) {
            PrescriptionLine line = PrescriptionLine::blank();
            line.medication = drug(3021, QStringLiteral("Amoxicilline 1 g"));
            p.lines = {line};
        }
        // validate() takes no argument and judges the prescription held, so the row's one must be
        // loaded first.
        state().load(p);
        const ApiResult<bool> result = state().validate();
        QCOMPARE(result.succeeded, passes);
        if (!passes)
            QCOMPARE(result.messages, QStringList{"Veuillez ajouter au moins un médicament ou un conseil"});
    }

    // setAdvice() leaves exactly one entry in both cases: on the prescription loaded by init(),
    // and on one whose advice list was emptied. The entry it adds has id 0, as an unsaved one.
    void adviceFillsTheFirstEntryOrAddsOne()
    {
        state().setAdvice(QStringLiteral("Boire beaucoup"));
        QCOMPARE(state().prescription().advicePrescriptionLines.size(), 1);
        MedicationPrescription p = MedicationPrescription::withDefaults(0);
        p.advicePrescriptionLines.clear();
        state().load(p);
        state().setAdvice(QStringLiteral("Repos"));
        QCOMPARE(state().prescription().advicePrescriptionLines.size(), 1);
        QCOMPARE(state().prescription().advicePrescriptionLines[0].advice, QStringLiteral("Repos"));
        QCOMPARE(state().prescription().advicePrescriptionLines[0].id, 0);
    }

    void posologySuggestionsAskOnlyFromTwoCharacters()
    {
        // One character is under the limit: the answer is empty without being marked as failed,
        // and nothing is sent.
        const AutocompleteAnswer tooShort = await(state().posologySuggestions(QStringLiteral("1"), 3021));
        QVERIFY(tooShort.options.isEmpty() && !tooShort.failed);
        QVERIFY(requestsTo(QStringLiteral("/api/v1/medicalPrescriptions/autocomplete-posology")).isEmpty());
        const QList<AutocompleteOption> options = await(state().posologySuggestions(QStringLiteral("1 cp/j"), 3021)).options;
        const QList<RecordedRequest> sent = requestsTo(QStringLiteral("/api/v1/medicalPrescriptions/autocomplete-posology"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("GET"));
        // The posology is part of the path, so its space becomes %20 and its slash %2F. An
        // unescaped slash would split the text into two path segments and shift the medication id.
        QCOMPARE(sent[0].rawPath, QByteArray("/api/v1/medicalPrescriptions/autocomplete-posology/1%20cp%2Fj/3021"));
        // The value of a suggestion is its label, so what the doctor picks is the text shown.
        for (const AutocompleteOption &o : options)
            QCOMPARE(o.value.toString(), o.label);
        // A failure on the way gives no suggestions and says that it failed.
        fixture->server().fail("GET", QStringLiteral("/api/v1/medicalPrescriptions/autocomplete-posology/:text/:medicationId"),
                               Failure{.status = 500});
        const AutocompleteAnswer failed = await(state().posologySuggestions(QStringLiteral("1 comprimé"), 3021));
        QVERIFY(failed.options.isEmpty());
        QVERIFY(failed.failed);
    }

    // A line with id 0 is unknown to the back-end, so removing it succeeds locally and no DELETE
    // leaves.
    void anUnsavedLineGoesWithoutARequest()
    {
        state().addMedication(drug(3021, QStringLiteral("Amoxicilline 1 g")));
        const ApiResult<bool> removed = await(state().removeLine(0));
        QVERIFY(removed.succeeded);
        QVERIFY(state().prescription().lines.isEmpty());
        QVERIFY(requestsTo(QStringLiteral("/api/v1/medicalPrescriptions/line")).isEmpty());
    }

    void aSavedLineStaysWhenTheBackEndRefusesOrIsSilent()
    {
        MedicationPrescription given = savedPrescription();
        given.lines[0].id = 987654; // a line the back-end does not know
        state().load(given);
        const ApiResult<bool> refused = await(state().removeLine(0));
        QVERIFY(!refused.succeeded);
        QCOMPARE(refused.messages, QStringList{"Ligne de prescription introuvable"});
        // A refusal carries an explicit false, not an absent value, beside the back-end's message.
        // The line stays in the prescription.
        QCOMPARE(refused.data, std::optional<bool>(false));
        QCOMPARE(state().prescription().lines.size(), 1);

        // Short time-outs keep the wait for a silent server brief. They are set after the refused
        // call, which gets a real answer.
        ApiSettings::overrideTimeouts(testing::silenceTimeoutMs(), testing::silenceTimeoutMs(), testing::silenceTimeoutMs());
        fixture->server().fail("DELETE", QStringLiteral("/api/v1/medicalPrescriptions/line/:id"), Failure{.silent = true});
        // The coroutine writes its result through this pointer's target, which must outlive it.
        // Declared before the task, it is destroyed after it.
        std::optional<ApiResult<bool>> silent;
        QCoro::Task<> task = removeFirstLineInto(&silent);
        // The count is 2 because the refused deletion is still in the record. The wait lets the
        // event loop deliver the second request before the deletion is examined halfway.
        QTRY_COMPARE(requestsTo(QStringLiteral("/api/v1/medicalPrescriptions/line")).size(), 2);
        QVERIFY(state().isDeleting(987654));
        // A second deletion of the same line while the first is out sends nothing.
        QCOMPARE(await(state().removeLine(0)).data, std::optional<bool>(false));
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/medicalPrescriptions/line")).size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(silent.has_value(), testing::pastSilenceMs());
        QVERIFY(!silent->succeeded);
        QVERIFY(!silent->messages.join(QString()).isEmpty());
        QCOMPARE(state().prescription().lines.size(), 1);
        // The mark goes when the request times out. If it stayed, the line could not be deleted on
        // a later try.
        QVERIFY(!state().isDeleting(987654));
    }

    // Cancelling undoes the advice and posology edits but does not bring back a line deleted on
    // the back-end, since showing it would offer a line that no longer exists there.
    void aCancelGivesBackTheOpeningLessTheDeletedLines()
    {
        MedicationPrescription given = savedPrescription();
        PrescriptionLine other = given.lines[0];
        // With id 0 and another drug, this line can be told from the saved one and is not part of
        // the deletion.
        other.id = 0;
        other.medication = drug(3044, QStringLiteral("Ibuprofène 400 mg"));
        given.lines.append(other);
        const QString opening = jsonText(given);
        state().load(given);
        state().setAdvice(QStringLiteral("Changé"));
        state().setPosology(1, QStringLiteral("changée"));
        // The id is kept before the removal to check the path of the DELETE.
        const qint64 savedId = given.lines[0].id;
        const ApiResult<bool> removed = await(state().removeLine(0));
        QVERIFY2(removed.succeeded, qPrintable(removed.joinedMessages()));
        const QList<RecordedRequest> sent = requestsTo(QStringLiteral("/api/v1/medicalPrescriptions/line"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("DELETE"));
        QCOMPARE(sent[0].rawPath, QByteArray("/api/v1/medicalPrescriptions/line/") + QByteArray::number(savedId));
        // The caller's prescription was never touched.
        QCOMPARE(jsonText(given), opening);

        // Says that the opening can no longer be restored whole.
        QVERIFY(state().hasDeletedLines());
        const MedicationPrescription back = state().cancel();
        MedicationPrescription expected = given;
        // The expected result is the opening without its first line, so the second line moves to
        // index 0 with its original posology.
        expected.lines.removeFirst();
        QCOMPARE(jsonText(back), jsonText(expected));
        // cancel() returns the restored prescription and also leaves it in the holder; both must
        // agree.
        QCOMPARE(jsonText(state().prescription()), jsonText(expected));
    }

    // The holder lives in RootStates, beyond any one screen, so logging out has to empty it or the
    // next user would find these lines.
    void logoutDropsThePrescription()
    {
        state().addMedication(drug(3021, QStringLiteral("Amoxicilline 1 g")));
        RootStates::clearForLogout();
        QVERIFY(state().prescription().lines.isEmpty());
    }
};

// These tests need an event loop for the requests but no window, hence the application without a
// GUI. The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMedicationState)
#include "tst_medication_state.moc"
