// The medication requests against the stand-in back-end, checked as received.
#include "frame/net/WriteOutcome.h"
#include "frame/services/ServiceLocator.h"
#include "patients/treatments/MedicationPrescriptionUseCases.h"
#include "prescriptions/medication/MedicationUseCases.h"
#include "patients/treatments/StopTreatmentUseCase.h"
#include "standin/Failures.h"
#include "standin/ConsultationStore.h"
#include "standin/MedicationStore.h"
#include "standin/PatientStore.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

using namespace standin;

namespace {

// The keys in the order they were sent.
QStringList keysOf(const OrderedJson &object)
{
    // Iterators are used instead of a range-for because the name comes from it.key(); a plain loop
    // would yield the values without their names.
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

// Parses the recorded bytes afresh at each call and returns the result by value. A body that is
// not valid JSON throws here and so fails the calling test.
OrderedJson sentBody(const RecordedRequest &request)
{
    return OrderedJson::parse(request.body.toStdString());
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named like another plus _data fills the
// rows for it. Every row gets its own init and cleanup, so a failure set up with fail() or a
// template created in one row does not reach the next.
class TestMedicationServices : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init and null between two tests. References obtained from its server or stores
    // must not outlive the test that took them.
    std::unique_ptr<StandinFixture> fixture;

    // Looks the use case up by type at each call instead of keeping it, so no reference is carried
    // from one test's fixture to the next.
    template<typename UseCase>
    UseCase &use()
    {
        return serviceLocator().get<UseCase>();
    }
    // The reference points into the running server's own practice data, so a test sees the same
    // records that the requests are answered from.
    MedicationStore &medications() { return fixture->server().practice().part<MedicationStore>(); }
    // Needs at least one recorded request, since last() has no element to return on an empty list.
    // Call it after awaiting the use case whose request is to be checked.
    const RecordedRequest &lastRequest() { return fixture->server().requests().last(); }
    // Sets the reply for one method and one route. Patterns name their variable segments with a
    // colon, as in /line/:id, so one call covers any identifier; other routes keep their normal
    // answers.
    void fail(const QByteArray &method, const QString &pattern, Failure failure)
    {
        fixture->server().fail(method, pattern, std::move(failure));
    }

private Q_SLOTS:
    // Runs before each data row, not just once per test function. The session opened here supplies
    // the Bearer header that aSavedPrescriptionIsReadBackByItsId checks.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }
    // Also runs after a failed check. Without the reset, init would build the new fixture while
    // the old one still existed, because the assignment destroys the old one last.
    void cleanup() { fixture.reset(); }

    void theDrugDatabaseIsSearchedWithOneEncodedSegment()
    {
        const ApiResult<Medications> found = await(use<SearchMedicationsUseCase>().call(QStringLiteral("AMOXI")));
        QVERIFY(found.succeeded);
        QCOMPARE(lastRequest().method, QByteArray("GET"));
        QCOMPARE(lastRequest().rawPath, QByteArray("/api/v1/medications/search/AMOXI"));
        // The search must find something and stay within 20 entries; the non-empty half also keeps
        // the loop below from passing with nothing to check.
        QVERIFY(!found.data->isEmpty() && found.data->size() <= 20);
        for (const Medication &m : *found.data)
            QVERIFY(m.denomination->startsWith(QStringLiteral("Amoxicilline")));
        // Accents and case are ignored; a slash stays part of the text.
        QVERIFY(!await(use<SearchMedicationsUseCase>().call(QStringLiteral("levothyrox"))).data->isEmpty());
        // The blank becomes %20 and the slash %2F. A raw slash would split the text into two
        // segments, 500%20mg and 62, and the path would no longer fit a route with one :text.
        await(use<SearchMedicationsUseCase>().call(QStringLiteral("500 mg/62")));
        QCOMPARE(lastRequest().rawPath, QByteArray("/api/v1/medications/search/500%20mg%2F62"));
    }

    void repliesOfTheDrugDatabase_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<int>("count");
        // A row with a body is answered with that body, a row without one by its status. An empty
        // list is a success with nothing found, while a 204 counts as a failed search.
        QTest::newRow("200 with []") << 200 << R"({"succeeded": true, "data": []})" << true << 0;
        QTest::newRow("204") << 204 << QString() << false << 0;
    }
    void repliesOfTheDrugDatabase()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, succeeded);
        QFETCH(int, count);
        // Just one of the two fields is set: the 204 row sets status and leaves the body at its
        // default, the other row sets body and leaves the status at its default.
        Failure failure;
        if (body.isEmpty())
            failure.status = status;
        else
            failure.body = OrderedJson::parse(body.toStdString());
        fail("GET", QStringLiteral("/api/v1/medications/search/:text"), failure);
        const ApiResult<Medications> found = await(use<SearchMedicationsUseCase>().call(QStringLiteral("amox")));
        QCOMPARE(found.succeeded, succeeded);
        // Even the failed 204 row carries no message, so a caller has to look at succeeded and
        // cannot rely on the messages.
        QVERIFY(found.messages.isEmpty());
        // value_or lets a result without data count as 0 entries, so the same line serves both
        // rows.
        QCOMPARE(found.data.value_or(Medications()).size(), count);
    }

    void aReplyOfTheWrongShapeIsAnErrorNotAHalfList_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("body");
        // The first element is valid and the second lacks its id. Skipping the bad one would give
        // a list of one medication that looks complete, so the whole reply has to be refused.
        QTest::newRow("a medication without id")
            << "/api/v1/medications/search/:text"
            << R"({"data": [{"id": 1, "denomination": "A"}, {"denomination": "B"}]})";
        QTest::newRow("a number among the posologies")
            << "/api/v1/medicalPrescriptions/autocomplete-posology/:text/:medicationId"
            << R"({"data": ["1 cp le matin", 2]})";
        // The reply claims success and its object has an id; what is wrong is that data is an
        // object where a list is expected.
        QTest::newRow("a patient's prescriptions as an object")
            << "/api/v1/medicalPrescriptions/patient/:id" << R"({"success": true, "data": {"id": 1}})";
    }
    void aReplyOfTheWrongShapeIsAnErrorNotAHalfList()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, body);
        fail("GET", pattern, Failure{.body = OrderedJson::parse(body.toStdString())});
        // The row's route decides which use case is called: "search" is tested first, then
        // "posology", and what remains is the patient's list. A new row needs a route that leads
        // to the right branch.
        try {
            if (pattern.contains(QStringLiteral("search")))
                await(use<SearchMedicationsUseCase>().call(QStringLiteral("amox")));
            else if (pattern.contains(QStringLiteral("posology")))
                await(use<SuggestPosologyUseCase>().call(3021, QStringLiteral("1 cp")));
            else
                await(use<GetPatientPrescriptionsUseCase>().call(1001));
            // Reached when the call returns normally, which would mean that the malformed reply
            // was accepted.
            QFAIL("the reply was read");
        } catch (const JsonError &error) {
            // Checks the start of the message alone, so the detail after it may vary by row. An
            // exception that is not a JsonError is not caught here and still fails the test.
            QVERIFY(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Réponse du serveur")));
        }
    }

    // A text of dots alone would climb out of the path ("..": the
    // prescription itself): no search sends it, each answers as if nothing matched.
    void aTextOfDotsIsNeverSent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << QStringLiteral(".");
        QTest::newRow("two") << QStringLiteral("..");
        QTest::newRow("three") << QStringLiteral("...");
    }
    void aTextOfDotsIsNeverSent()
    {
        QFETCH(QString, text);
        // Empties the record so that the check after the three searches counts their requests and
        // nothing sent before.
        fixture->server().clearRequests();
        const ApiResult<QStringList> posology = await(use<SuggestPosologyUseCase>().call(3021, text));
        // Requires a success whose data is present but empty. Testing data before reading it keeps
        // a result without a value from being dereferenced.
        QVERIFY(posology.succeeded && posology.data && posology.data->isEmpty());
        const ApiResult<Medications> found = await(use<SearchMedicationsUseCase>().call(text));
        QVERIFY(found.succeeded && found.data && found.data->isEmpty());
        const ApiResult<PrescriptionTemplates> templates = await(use<SearchMedicationTemplatesUseCase>().call(text));
        QVERIFY(templates.succeeded && templates.data && templates.data->isEmpty());
        QVERIFY(fixture->server().requests().isEmpty());
        // A dot among other characters is a text like any other (that the
        // stand-in knows no such posology does not matter here).
        const QString dotted = QStringLiteral("1") + text;
        try {
            await(use<SuggestPosologyUseCase>().call(3021, dotted));
        } catch (const AppError &) {
        }
        // Dots need no percent-encoding, so the text "1.." must appear as
        // /autocomplete-posology/1../3021, with the medication's number still the last segment.
        QCOMPARE(lastRequest().rawPath,
                 "/api/v1/medicalPrescriptions/autocomplete-posology/1" + text.toUtf8() + "/3021");
    }

    // A text that only starts with dots travels whole, as one segment; one
    // that the network layer would take for a dot segment before the
    // medication's number (".5", ". ") is not sent: no request ever reaches
    // the path with an empty segment, and no suggestion comes.
    void aPosologyStartingWithDotsTravelsAsTypedOrNotAtAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("segment"); // empty: nothing sent
        // Compare with the third row: ".5" is held back, yet ".5 " with a trailing blank is sent
        // as .5%20. A single character more decides whether a request leaves.
        QTest::newRow("a dot and a number") << QStringLiteral(".5") << QByteArray();
        QTest::newRow("a dot and a blank") << QStringLiteral(". ") << QByteArray();
        QTest::newRow("a dot, a number and a blank") << QStringLiteral(".5 ") << QByteArray(".5%20");
        // The é is encoded as its two UTF-8 bytes, %C3%A9, and the blank as %20, while the leading
        // dot stays as typed.
        QTest::newRow("the whole posology") << QStringLiteral(".5 comprimé") << QByteArray(".5%20comprim%C3%A9");
        QTest::newRow("two dots and a word") << QStringLiteral("..matin") << QByteArray("..matin");
    }
    void aPosologyStartingWithDotsTravelsAsTypedOrNotAtAll()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, segment);
        fixture->server().clearRequests();
        const ApiResult<QStringList> read = await(use<SuggestPosologyUseCase>().call(3021, text));
        QVERIFY(read.succeeded);
        // An empty expected segment stands for a text that is held back: the answer is a success
        // without suggestions. The return matters because lastRequest() would have no request to
        // give.
        if (segment.isEmpty()) {
            QVERIFY(read.data->isEmpty());
            QVERIFY(fixture->server().requests().isEmpty());
            return;
        }
        // Exactly one request, so the text is neither sent twice nor preceded by a shortened form
        // of it.
        QCOMPARE(fixture->server().requests().size(), 1);
        QCOMPARE(lastRequest().rawPath, "/api/v1/medicalPrescriptions/autocomplete-posology/" + segment + "/3021");
    }

    void aPosologyReplyWithoutBodyGivesNoSuggestion()
    {
        // Here a 204 is a success with an empty list, unlike in repliesOfTheDrugDatabase, where
        // the same status makes the search fail. The two readers must not be merged without
        // keeping that difference.
        fail("GET", QStringLiteral("/api/v1/medicalPrescriptions/autocomplete-posology/:text/:medicationId"),
             Failure{.status = 204});
        const ApiResult<QStringList> read = await(use<SuggestPosologyUseCase>().call(3021, QStringLiteral("1 cp")));
        QVERIFY(read.succeeded);
        QVERIFY(read.data->isEmpty());
    }

    void aMonographIsMarkdownAndItsErrorsAreFailures()
    {
        // The id is looked up by name, so the test does not depend on the numbering of the seeded
        // medications. It does need this exact name among them, because the result is dereferenced
        // at once.
        const qint64 id = medications().medicationNamed(QStringLiteral("Amoxicilline 1 g, comprimé dispersible"))
                              ->value("id", 0);
        const ApiResult<QString> read = await(use<GetMedicationDetailsUseCase>().call(id));
        QVERIFY(read.succeeded);
        QCOMPARE(lastRequest().rawPath, QByteArray("/api/v1/medications/details/") + QByteArray::number(id));
        QVERIFY(read.data->contains(QStringLiteral("## Indications")));
        QVERIFY(read.data->contains(QStringLiteral("## Contre-indications")));
        // Even a refused status comes back as a failure, told in the back-end's words.
        const ApiResult<QString> missing = await(use<GetMedicationDetailsUseCase>().call(99));
        // An unknown id must come back as a result with succeeded false, not as an exception; an
        // AppError thrown here would leave the test before this check.
        QVERIFY(!missing.succeeded);
        QVERIFY2(missing.messages.join(QString()).contains(QStringLiteral("Médicament introuvable")),
                 qPrintable(missing.messages.join(QString())));
    }

    void aPatientsPrescriptionsHoldTheRecordsTreatments()
    {
        // Takes whichever active patient is first, so the seed must hold at least one. The bounds
        // checked below, 1 to 7 prescriptions, apply to that patient.
        const int patientId = fixture->server().practice().part<PatientStore>().active().first()->id;
        const ApiResult<PrescriptionSummaries> read = await(use<GetPatientPrescriptionsUseCase>().call(patientId));
        QVERIFY2(read.succeeded, qPrintable(read.joinedMessages()));
        QCOMPARE(lastRequest().rawPath, QByteArray("/api/v1/medicalPrescriptions/patient/") + QByteArray::number(patientId));
        QVERIFY(read.data->size() >= 1 && read.data->size() <= 7);
        // The consultation's prescription comes first; the record's treatments are lines of the latest earlier one.
        const ApiResult<CurrentTreatments> treatments = await(
            serviceLocator().get<MedicationPrescriptionRepository>().fetchCurrentTreatments(patientId));
        // Gathers the line ids of all the patient's prescriptions into one list. The check goes
        // one way: each current treatment must be among them, but a line need not be a current
        // treatment.
        QList<qint64> lineIds;
        for (const PrescriptionSummary &p : *read.data)
            for (const PrescriptionSummaryLine &l : p.lines)
                lineIds << l.id;
        for (const CurrentTreatment &t : *treatments.data)
            QVERIFY2(lineIds.contains(t.id), qPrintable(QString::number(t.id)));
    }

    void prescriptionRepliesSayWhenTheyFail_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("message");
        // The data is a valid empty list, so the failure can come from the success flag alone, and
        // the server's message has to reach the caller unchanged.
        QTest::newRow("success false") << R"({"success": false, "message": "Patient archivé", "data": []})" << false
                                       << "Patient archivé";
        // A missing success flag counts as success. Treating it as false would turn this ordinary
        // empty list into a failure.
        QTest::newRow("no success, empty list") << R"({"data": []})" << true << QString();
    }
    void prescriptionRepliesSayWhenTheyFail()
    {
        QFETCH(QString, body);
        QFETCH(bool, succeeded);
        QFETCH(QString, message);
        fail("GET", QStringLiteral("/api/v1/medicalPrescriptions/patient/:id"),
             Failure{.body = OrderedJson::parse(body.toStdString())});
        const ApiResult<PrescriptionSummaries> read = await(use<GetPatientPrescriptionsUseCase>().call(1001));
        QCOMPARE(read.succeeded, succeeded);
        if (!succeeded)
            QCOMPARE(read.messages, QStringList{message});
        else
            QVERIFY(read.data->isEmpty());
    }

    void deletingAndStoppingLines()
    {
        // The id is not known to the server, but the request still goes out. The refusal comes
        // back as a failed result with its message and with data set to false, not left empty.
        const ApiResult<bool> unknown = await(use<DeletePrescriptionLineUseCase>().call(424242));
        QCOMPARE(lastRequest().method, QByteArray("DELETE"));
        QCOMPARE(lastRequest().rawPath, QByteArray("/api/v1/medicalPrescriptions/line/424242"));
        QVERIFY(!unknown.succeeded);
        QCOMPARE(unknown.messages, QStringList{"Ligne de prescription introuvable"});
        QCOMPARE(unknown.data, std::optional<bool>(false));

        // The deletion above has already been recorded, so the test compares counts instead of
        // expecting an empty list. An id of 0 must be refused before anything is sent.
        const qsizetype before = fixture->server().requests().size();
        QCOMPARE(await(use<StopTreatmentUseCase>().call(0)).data, std::optional<bool>(false));
        // Nothing was stopped: a failure, never a success that would take the line away.
        QVERIFY(!await(use<StopTreatmentUseCase>().call(0)).succeeded);
        QCOMPARE(fixture->server().requests().size(), before);

        // A deleted line of the latest prescription is no longer a treatment.
        const int patientId = fixture->server().practice().part<PatientStore>().active().first()->id;
        auto &repository = serviceLocator().get<MedicationPrescriptionRepository>();
        // Copies the list out of the result, which is a temporary that ends with this statement.
        // The copy also keeps the size from before the deletion for the comparison at the end.
        const CurrentTreatments treatments = *await(repository.fetchCurrentTreatments(patientId)).data;
        // Ends the test as skipped, since there is no line to delete. The checks on the unknown
        // line and on id 0 have already run by then.
        if (treatments.isEmpty())
            QSKIP("the first patient takes no treatment");
        QVERIFY(await(use<DeletePrescriptionLineUseCase>().call(treatments.first().id)).succeeded);
        // Exactly one fewer: the deleted line is gone from the treatments and the others are still
        // there.
        QCOMPARE(await(repository.fetchCurrentTreatments(patientId)).data->size(), treatments.size() - 1);
    }

    void writesAnsweredAsDoingNothingFail_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("operation");
        // The operation number picks the repository call in the test body: 0 deletes a line, 1
        // stops a treatment, and any other value deletes a prescription. Route and number must
        // agree, or the prepared reply would not be the one met.
        QTest::newRow("line deleted") << QByteArray("DELETE") << "/api/v1/medicalPrescriptions/line/:id" << 0;
        QTest::newRow("treatment stopped") << QByteArray("PUT") << "/api/v1/medicalPrescriptions/line/:id/stop-treatment"
                                           << 1;
        QTest::newRow("prescription deleted") << QByteArray("DELETE") << "/api/v1/medicalPrescriptions/:id" << 2;
    }
    void writesAnsweredAsDoingNothingFail()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, route);
        QFETCH(int, operation);
        // The server replies with the value false, meaning that nothing was changed. Such a reply
        // must not be shown as a completed write.
        fail(method, route, standin::doneNothing(false));
        // Calls the repository directly, without the use cases in between, so the judgement of the
        // reply is checked at that level.
        auto &repository = serviceLocator().get<MedicationPrescriptionRepository>();
        ApiResult<bool> result;
        if (operation == 0)
            result = await(repository.deletePrescriptionLine(12));
        else if (operation == 1)
            result = await(repository.stopTreatment(12));
        else
            result = await(repository.deleteMedicationPrescription(12));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{writeoutcome::nothingDoneMessage()});
        // Shows that the failure came from a request that was really sent, not from a check made
        // before sending.
        QCOMPARE(lastRequest().method, method);
    }

    void aTemplateAnsweredWithoutAnIdentifierFails()
    {
        // Just the creation is answered with 0 in place of an identifier. The search and the fetch
        // below use other routes and are answered normally, which gives the test a complete
        // template to send.
        fail("POST", QStringLiteral("/api/v1/ModelMedicalPrescriptions/create"), standin::doneNothing(0));
        const ApiResult<PrescriptionTemplates> found =
            await(use<SearchMedicationTemplatesUseCase>().call(QStringLiteral("angine")));
        const ApiResult<MedicationTemplate> fetched =
            await(use<GetMedicationTemplateUseCase>().call(found.data->first().id));
        MedicationTemplate created = *fetched.data;
        created.model = QStringLiteral("Angine du soir");
        const ApiResult<qint64> made = await(use<CreateMedicationTemplateUseCase>().call(created));
        QVERIFY(!made.succeeded);
        // The message is specific to templates, unlike the shared nothingDoneMessage() expected
        // from the deletions and the stopped treatment.
        QCOMPARE(made.messages, QStringList{QStringLiteral("Le serveur n'a pas enregistré le modèle.")});
    }

    void templatesAreFoundFetchedAndCreated()
    {
        const ApiResult<PrescriptionTemplates> found =
            await(use<SearchMedicationTemplatesUseCase>().call(QStringLiteral("angine")));
        QVERIFY(found.succeeded);
        QCOMPARE(lastRequest().rawPath, QByteArray("/api/v1/ModelMedicalPrescriptions/search/angine"));
        QCOMPARE(found.data->size(), 1);
        QCOMPARE(found.data->first().title, QStringLiteral("Angine bactérienne adulte"));

        const ApiResult<MedicationTemplate> fetched =
            await(use<GetMedicationTemplateUseCase>().call(found.data->first().id));
        QVERIFY(fetched.succeeded);
        QCOMPARE(lastRequest().rawPath,
                 QByteArray("/api/v1/ModelMedicalPrescriptions/") + QByteArray::number(found.data->first().id));
        QCOMPARE(fetched.data->lines.size(), 3);
        QVERIFY(fetched.data->lines[0].medication.denomination->startsWith(QStringLiteral("Amoxicilline")));

        // Starts from a copy of a fetched template, so its three lines come along with their
        // medications, and the key check below has a filled first line to look at.
        MedicationTemplate created = *fetched.data;
        // The name has to differ from the stored one, because a name already in use is refused, as
        // the second creation below shows.
        created.model = QStringLiteral("Angine du soir");
        const ApiResult<qint64> made = await(use<CreateMedicationTemplateUseCase>().call(created));
        QVERIFY2(made.succeeded, qPrintable(made.joinedMessages()));
        // A missing identifier becomes 0 through value_or and fails the check just as a returned 0
        // would.
        QVERIFY(made.data.value_or(0) > 0);
        // A copy, not a reference, so the checks keep reading this creation whatever is recorded
        // afterwards.
        const RecordedRequest sent = lastRequest();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.rawPath, QByteArray("/api/v1/ModelMedicalPrescriptions/create"));
        // Lists are compared element by element, so the order of the keys counts as well as their
        // presence. This needs the ordered JSON type: with sorted keys, chronic would come first
        // instead of model.
        QCOMPARE(keysOf(sentBody(sent)), QStringList({"model", "longTermIllness", "chronic", "renewable", "lines"}));
        // All sixteen keys of a line are expected, including id and the creation and update
        // fields. Leaving one out or moving it fails the check.
        QCOMPARE(keysOf(sentBody(sent)["lines"][0]),
                 QStringList({"id", "createdBy", "createdDate", "updatedBy", "updatedDate", "longTermIllness",
                              "chronic", "renewable", "medicalPrescriptionId", "posology", "packageQuantity",
                              "medicationId", "startDate", "endDate", "treatmentDuration", "medication"}));

        // The same name again is refused by the back-end.
        const ApiResult<qint64> again = await(use<CreateMedicationTemplateUseCase>().call(created));
        QVERIFY(!again.succeeded);
        QCOMPARE(again.messages, QStringList{"Un modèle portant ce nom existe déjà"});
    }

    void aTemplateWithoutNameOrLinesSendsNothing_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<QString>("message");
        // With both name and line missing, the message about the name is expected, which fixes the
        // order of the two checks: name first, then lines.
        QTest::newRow("no name, no line") << QString() << false << "Veuillez choisir le nom du modèle";
        QTest::newRow("no name") << QString() << true << "Veuillez choisir le nom du modèle";
        // Two blanks count as no name, so testing the text for emptiness alone would not be
        // enough.
        QTest::newRow("blank name") << "  " << true << "Veuillez choisir le nom du modèle";
        QTest::newRow("no line") << "Antalgie" << false << "Veuillez ajouter au moins une ligne de prescription";
    }
    void aTemplateWithoutNameOrLinesSendsNothing()
    {
        QFETCH(QString, model);
        QFETCH(bool, withLine);
        QFETCH(QString, message);
        MedicationTemplate t;
        t.model = model;
        // A default line with no medication will do: what is judged before sending is whether the
        // list is empty, not what the line holds.
        if (withLine)
            t.lines.append(MedicationTemplateLine{});
        const ApiResult<qint64> result = await(use<CreateMedicationTemplateUseCase>().call(t));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{message});
        // A refused creation gives -1 as its identifier, not an empty value, so having data is no
        // sign of success here.
        QCOMPARE(result.data, std::optional<qint64>(-1));
        // The record is not cleared first, so this also relies on the sign-in in init leaving no
        // request in it.
        QVERIFY(fixture->server().requests().isEmpty());
    }

    void templateRepliesAreJudgedBySucceededAlone_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("succeeded false") << R"({"succeeded": false, "messages": ["Modèle archivé"], "data": null})"
                                         << false;
        // Without the flag, or with the flag at null as in the next row, the reply is a success;
        // an explicit false is what makes it fail.
        QTest::newRow("no succeeded") << R"({"data": []})" << true;
        QTest::newRow("succeeded null") << R"({"succeeded": null, "data": []})" << true;
    }
    void templateRepliesAreJudgedBySucceededAlone()
    {
        QFETCH(QString, body);
        QFETCH(bool, succeeded);
        fail("GET", QStringLiteral("/api/v1/ModelMedicalPrescriptions/search/:text"),
             Failure{.body = OrderedJson::parse(body.toStdString())});
        const ApiResult<PrescriptionTemplates> found =
            await(use<SearchMedicationTemplatesUseCase>().call(QStringLiteral("an")));
        QCOMPARE(found.succeeded, succeeded);
        if (!succeeded)
            QCOMPARE(found.messages, QStringList{"Modèle archivé"});
    }

    void aCaughtErrorOfATemplateCreationIsAFailure()
    {
        // An error status on creation is turned into a failed result, whereas
        // aPrescriptionReplyIsJudgedByItsStatusFirst expects an exception for a 404 on reading.
        fail("POST", QStringLiteral("/api/v1/ModelMedicalPrescriptions/create"), Failure{.status = 500});
        MedicationTemplate t;
        // The name and the line are needed to get past the checks made before sending; otherwise
        // the call would fail without ever meeting the 500.
        t.model = QStringLiteral("Antalgie");
        t.lines.append(MedicationTemplateLine{});
        const ApiResult<qint64> result = await(use<CreateMedicationTemplateUseCase>().call(t));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.data, std::optional<qint64>(-1));
        // Asks that the status appear somewhere in the messages, leaving the wording around it
        // free.
        QVERIFY(result.messages.join(QString()).contains(QStringLiteral("500")));
    }

    void aSavedPrescriptionIsReadBackByItsId()
    {
        // The one a seeded consultation holds, as the history shows it.
        const StoredConsultation &held = fixture->server().practice().part<ConsultationStore>().consultations.first();
        // Takes the id from the stored consultation's JSON, so no number is fixed here. The first
        // seeded consultation must hold at least one medication prescription, as the keys and the
        // index are read without a check.
        const qint64 id = held.body["medicalPrescriptions"][0]["id"].get<qint64>();
        const ApiResult<PrescriptionSummary> read = await(use<GetMedicationPrescriptionUseCase>().call(id));
        QVERIFY2(read.succeeded, qPrintable(read.joinedMessages()));
        QCOMPARE(lastRequest().method, QByteArray("GET"));
        QCOMPARE(lastRequest().rawPath, QByteArray("/api/v1/medicalPrescriptions/") + QByteArray::number(id));
        // A missing header becomes an empty array, which fails the check instead of reading an
        // absent value.
        QVERIFY(lastRequest().header("authorization").value_or(QByteArray()).startsWith("Bearer "));
        QCOMPARE(read.data->id, id);
        QCOMPARE(read.data->lines.size(), 1);
        // The name, the advice and the single line come from the seeded consultation; changing
        // that record means changing these expectations too.
        QCOMPARE(read.data->lines[0].medicationName, QStringLiteral("METFORMINE 850 mg, comprimé pelliculé"));
        QCOMPARE(read.data->adviceLines[0].advice, QStringLiteral("Prendre au milieu des repas."));
    }

    void aPrescriptionReplyIsJudgedByItsStatusFirst_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body"); // the reply's JSON, for a 200
        QTest::addColumn<bool>("raises");
        QTest::addColumn<QString>("message");
        // A 204 has no body: its failure must not become a reader error.
        QTest::newRow("204 without body") << 204 << QString() << false << QString();
        // The flag says success and the other fields are there, so the missing id alone must raise
        // the error. The line break inside the raw string is plain white space to the JSON parser.
        QTest::newRow("element without id")
            << 200
            << R"({"success": true, "data": {"title": "x", "longTermIllness": false, "chronic": false,
                  "renewable": 0, "lines": [], "adviceLines": []}})"
            << true << QString();
        QTest::newRow("missing 404") << 404 << QString() << true << QString();
    }
    void aPrescriptionReplyIsJudgedByItsStatusFirst()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, raises);
        QFETCH(QString, message);
        // As with the drug search, an empty body means that the row is answered by its status,
        // otherwise by its body; so the 404 row is a bare status.
        Failure failure;
        if (body.isEmpty())
            failure.status = status;
        else
            failure.body = OrderedJson::parse(body.toStdString());
        fail("GET", QStringLiteral("/api/v1/medicalPrescriptions/:id"), failure);
        // Rows that must raise end here, since they have no result to examine. Both the reader's
        // error and the 404 are expected as an AppError or a type derived from it.
        if (raises) {
            QVERIFY_THROWS_EXCEPTION(AppError, await(use<GetMedicationPrescriptionUseCase>().call(5)));
            return;
        }
        const ApiResult<PrescriptionSummary> read = await(use<GetMedicationPrescriptionUseCase>().call(5));
        QVERIFY(!read.succeeded);
        // For the 204 row this is a list holding one empty text, not an empty list. The drug
        // search differs: its 204 gives no message at all.
        QCOMPARE(read.messages, QStringList{message});
        // A failed read leaves data without a value, so a caller must test succeeded before using
        // the prescription.
        QVERIFY(!read.data);
    }
};

// Generates a main with an event loop but no graphical interface, so the test runs without a
// display. The .moc include after it is needed because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestMedicationServices)
#include "tst_medication_services.moc"
