// The consultation's requests and ConsultationState, against the stand-in back-end.
#include "consultations/ConsultationState.h"
#include "consultations/ConsultationUseCases.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/text/Formats.h"
#include "patients/tracking/TrackingValuesState.h"
#include "standin/Failures.h"
#include "standin/ConsultationStore.h"
#include "standin/PatientStore.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

using namespace standin;

namespace {

// Qt Test slots drive ConsultationState and the consultation use cases against a server that runs
// in the test process, then check both the answer given to the caller and what the server received
// or stored. A typical test puts a consultation in the state, awaits a save or a removal, and
// reads the result. Failures are registered by method and route, and must be in place before the
// call that should meet them. The state and the use cases come from global registries, while the
// server, its stores and its recorded requests belong to a fixture rebuilt for each test row.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    // The loop uses iterators because a range-based for over the object would give its values
    // without their keys.
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

} // namespace

// Qt Test runs the private slots one after another on a single object. A slot ending in _data
// fills the table for the slot of the same name, which then runs once per row with init before it
// and cleanup after it.
class TestConsultationServices : public QObject
{
    Q_OBJECT

private:
    // Null outside the span from init to cleanup, so the helpers that dereference it can be called
    // from a running test but not from a constructor or a _data slot.
    std::unique_ptr<StandinFixture> fixture;

    // Reads the server's own storage directly, so a test can check what was really kept without
    // trusting the client code it is testing.
    ConsultationStore &store() { return fixture->server().practice().part<ConsultationStore>(); }
    ConsultationState &state() { return RootStates::get<ConsultationState>(); }
    // Relies on the practice having at least one active patient, since first() needs a non-empty
    // list.
    int firstPatient() { return fixture->server().practice().part<PatientStore>().active().first()->id; }

    // Builds a consultation that was never saved. Its id stays 0, which makes save() take the
    // creation route rather than the update route.
    ConsultationPtr newConsultation()
    {
        auto c = std::make_shared<Consultation>(Consultation::withDefaults());
        c->patientId = firstPatient();
        c->userId = 2;
        return c;
    }
    // The seeded consultation with every kind of document, read back as the record reads it.
    ConsultationPtr savedConsultation()
    {
        // The id comes from the store, but the content comes through the use case, so imported
        // documents arrive without their bytes, just as the screen would hold them.
        const int id = store().consultations.first().id;
        ApiResult<Consultation> read = await(fetchConsultationById(id));
        // qFatal ends the whole run. QVERIFY can't be used here because it leaves the function
        // with a bare return, and this one has to return a pointer.
        if (!read.succeeded || !read.data)
            qFatal("the seeded consultation could not be read");
        // The pointer is shared with the state once it is passed to setConsultation, so tests can
        // watch the state's edits through their own copy of it.
        return std::make_shared<Consultation>(*read.data);
    }
    // Matching by prefix lets one call collect requests for different identifiers, such as both
    // documents fetched under /api/v1/externalDocuments/.
    QList<RecordedRequest> requestsTo(const QString &prefix) { return fixture->server().requestsTo(prefix); }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        // The server has to exist before the sign-in. A test that needs another role calls
        // signInAs again, as the secretary test does.
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }
    // Without this reset the old fixture would live on into the next init, where make_unique
    // builds the new one before the assignment destroys the old one.
    void cleanup() { fixture.reset(); }

    void aNewConsultationIsCreatedWithItsSeventeenKeys()
    {
        ConsultationPtr c = newConsultation();
        state().setConsultation(c);
        // Edits apply to the consultation the state holds at that moment, so the examination is
        // set after setConsultation and not before.
        state().setExamination(QStringLiteral("<p>Toux sèche</p>"));
        const ApiResult<int> result = await(state().save());
        QVERIFY2(result.succeeded, qPrintable(result.joinedMessages()));
        // value_or(0) makes a missing identifier and an identifier of 0 fail the same check.
        QVERIFY(result.data.value_or(0) > 0);
        const RecordedRequest sent = requestsTo(QStringLiteral("/api/v1/consultations/create")).last();
        QCOMPARE(sent.method, QByteArray("POST"));
        QVERIFY(sent.header("authorization").value_or(QByteArray()).startsWith("Bearer "));
        // The body's keys in the order the back-end documents (our JSON keeps them).
        const QByteArray body = sent.body;
        // Records the byte offset where each key first appears. In a body starting
        // {"id":0,"patientId": the offsets are 1 and 8. The quotes belong to the searched text,
        // otherwise "exam" would be found inside "examination".
        QStringList order;
        for (const char *key : {"\"id\"", "\"patientId\"", "\"userId\"", "\"date\"", "\"title\"", "\"model\"",
                                "\"subject\"", "\"examination\"", "\"exam\"", "\"medicalPrescriptions\"",
                                "\"trackingDataValues\"", "\"biologicalPrescriptions\"", "\"imagingPrescriptions\"",
                                "\"paramedicalPrescriptions\"", "\"medicalLetters\"", "\"externalDocuments\"",
                                "\"dentalCares\""})
            order << QString::number(body.indexOf(key));
        QStringList sorted = order;
        // Offsets are compared as numbers because as text "10" would sort before "9". If sorting
        // changes nothing, the keys were already in the expected order.
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(order, sorted);
        // An absent key has offset -1. If the first key were the absent one, the list would still
        // be in ascending order, so the order check alone would not notice.
        QVERIFY(!order.contains(QStringLiteral("-1")));
        // Counting the keys catches an extra one, which the search for known keys cannot see.
        QCOMPARE(keysOf(sent.json()).size(), 17);
        // The test sets no subject, so the text that travels is the dated default.
        QCOMPARE(QString::fromStdString(sent.json()["subject"].get<std::string>()),
                 QStringLiteral("Consultation du ") + formatDate(QDate::currentDate()));
        // The identifier answered is not stored back.
        QCOMPARE(c->id, 0);
        // Dereferencing the optional is allowed here because the check for a value above 0 has
        // already passed.
        QVERIFY(store().find(*result.data));
    }

    // The refusal has to reach the caller as a failed result with at least one message. The
    // wording is left open.
    void aSecretaryIsRefusedAndTheFailureSaysSo()
    {
        fixture->signInAs(QStringLiteral("secretariat"));
        state().setConsultation(newConsultation());
        const ApiResult<int> result = await(state().save());
        QVERIFY(!result.succeeded);
        QVERIFY(!result.messages.isEmpty());
    }

    void aRefusedCreationSaysWhatTheBackEndSaid_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("malformed");
        // An empty text in this column means the wording is not fixed, and the test then asks for
        // one non-empty message instead of an exact one.
        QTest::addColumn<QString>("message");
        // A refused status whose body is the back-end's envelope gives its reasons.
        QTest::newRow("creation, 400 with messages") << false << 400 << false << "Erreur simulée du serveur";
        QTest::newRow("update, 400 with messages") << true << 400 << false << "Erreur simulée du serveur";
        // Anything else keeps the client's own words.
        QTest::newRow("creation, unreadable success") << false << 0 << true << "";
        QTest::newRow("update, unreadable success") << true << 0 << true << "";
    }

    void aRefusedCreationSaysWhatTheBackEndSaid()
    {
        QFETCH(bool, update);
        QFETCH(int, status);
        QFETCH(bool, malformed);
        QFETCH(QString, message);
        Failure failure;
        failure.status = status;
        failure.malformedBody = malformed;
        // The failure is tied to one method and route, so the PUT rule does not disturb the GET
        // that savedConsultation makes right after it.
        if (update) {
            fixture->server().fail("PUT", QStringLiteral("/api/v1/consultations/update"), failure);
            state().setConsultation(savedConsultation());
        } else {
            fixture->server().fail("POST", QStringLiteral("/api/v1/consultations/create"), failure);
            state().setConsultation(newConsultation());
        }
        const ApiResult<int> result = await(state().save());
        QVERIFY(!result.succeeded);
        // Exactly one message is expected in all four rows, so the server's reason replaces the
        // client's own words rather than being added to them.
        QCOMPARE(result.messages.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(result.messages.first(), message);
        else
            QVERIFY(!result.messages.first().isEmpty());
    }

    void aSaveAnsweredWithoutAnIdentifierFails_data()
    {
        // Selects the method, the route and the starting consultation together. They have to
        // agree, because the state picks POST or PUT from the consultation itself.
        QTest::addColumn<bool>("creating");
        QTest::newRow("creation") << true;
        QTest::newRow("update") << false;
    }
    void aSaveAnsweredWithoutAnIdentifierFails()
    {
        QFETCH(bool, creating);
        ConsultationPtr c = creating ? newConsultation() : savedConsultation();
        // The request gets an answer, but one that carries 0 instead of an identifier. Such an
        // answer has to be read as a failed save, not as a success on consultation 0.
        fixture->server().fail(creating ? "POST" : "PUT",
                               creating ? QStringLiteral("/api/v1/consultations/create")
                                        : QStringLiteral("/api/v1/consultations/update"),
                               standin::doneNothing(0));
        state().setConsultation(c);
        state().setExamination(QStringLiteral("<p>Toux sèche</p>"));
        const ApiResult<int> result = await(state().save());
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{QStringLiteral("Le serveur n'a pas enregistré la consultation.")});
        // The typed text is still in the state after the failure, so the user can try again
        // without entering it a second time.
        QCOMPARE(state().consultation->examination, QStringLiteral("<p>Toux sèche</p>"));
    }

    // 2^32 + 7 is no consultation of ours: refused, never read as consultation 7.
    void aCreationAnsweredWithAnIdentifierOutOfRangeFails()
    {
        Failure failure;
        // Takes the body of an ordinary success, so the envelope is well formed and the identifier
        // is the one thing wrong. Cut to 32 bits, 4294967303 - 4294967296 leaves 7, which would
        // look like a valid id.
        failure.body = standin::ok(qint64(4294967303)).body;
        fixture->server().fail("POST", QStringLiteral("/api/v1/consultations/create"), failure);
        state().setConsultation(newConsultation());
        const ApiResult<int> result = await(state().save());
        QVERIFY(!result.succeeded);
        // Comparing with an optional holding 7 also passes when there is no data at all, so either
        // form of refusal is accepted.
        QVERIFY(result.data != std::optional<int>(7));
        QCOMPARE(result.messages.size(), 1);
        QVERIFY2(result.messages.first().contains(QStringLiteral("hors des limites")),
                 qPrintable(result.messages.first()));
    }

    void anEmptyMedicationPrescriptionBlocksTheSave()
    {
        ConsultationPtr c = newConsultation();
        state().setConsultation(c);
        MedicationPrescription empty = MedicationPrescription::withDefaults(0);
        state().addMedicationPrescription(empty); // the default advice alone passes
        // validate() is called on its own first, to show that the block seen below comes from the
        // prescription added next and not from this one.
        QVERIFY(state().validate().succeeded);
        // Once its advice is gone the prescription has neither drugs nor advice. The valid one
        // stays in the consultation beside it, so a single empty prescription is enough to stop
        // the save.
        empty.advicePrescriptionLines.clear();
        state().addMedicationPrescription(empty);
        const ApiResult<int> result = await(state().save());
        QCOMPARE(result.messages,
                 QStringList{"Une prescription ne peut être vide. Veuillez renseigner les médicaments prescrits."});
        // Validation comes before any network call, so a blocked save leaves no creation request
        // behind.
        QVERIFY(requestsTo(QStringLiteral("/api/v1/consultations/create")).isEmpty());
    }

    void readingBackGivesImportedDocumentsWithoutTheirBytes()
    {
        ConsultationPtr c = savedConsultation();
        QCOMPARE(c->subject, QStringLiteral("Suivi diabète type 2"));
        QCOMPARE(c->biologicalPrescriptions.size(), 1);
        QCOMPARE(c->medicalLetters.first()->title, QStringLiteral("Courrier au cardiologue"));
        QCOMPARE(c->externalDocuments.size(), 2);
        // contentLoaded separates bytes that were not fetched from a file that is really empty.
        // Both show an empty content, and the update test below depends on the difference.
        for (const auto &d : c->externalDocuments) {
            QVERIFY(!d->contentLoaded);
            QVERIFY(d->content.isEmpty());
        }
        const ApiResult<Consultation> missing = await(fetchConsultationById(999999));
        QVERIFY(!missing.succeeded);
        QCOMPARE(missing.messages, QStringList{"Consultation introuvable"});
    }

    void anUpdateSendsTheImportedFilesBytesItNeverOpened()
    {
        ConsultationPtr c = savedConsultation();
        const int documentId = c->externalDocuments.first()->id;
        // Taken from the store before the save, so the later comparisons use bytes the client has
        // not touched.
        const QByteArray original = store().findDocument(documentId)->content;
        // Makes sure there is something to lose. With an empty original, the comparisons below
        // would pass even if the save sent no content.
        QVERIFY(original.startsWith("%PDF"));
        state().setConsultation(c);
        state().setSubject(QStringLiteral("Suivi diabète type 2 – contrôle"));
        const ApiResult<int> result = await(state().save());
        QVERIFY2(result.succeeded, qPrintable(result.joinedMessages()));
        // Both documents of the consultation were read without their bytes, so save() fetches each
        // of them before it builds the PUT.
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/externalDocuments/")).size(), 2);
        const RecordedRequest put = requestsTo(QStringLiteral("/api/v1/consultations/update")).last();
        QCOMPARE(put.method, QByteArray("PUT"));
        // Index 0 is the document chosen above through first(), as the body keeps the order of the
        // list. Its content travels as base64 text and is decoded before the comparison.
        const Json sentDocument = put.json()["externalDocuments"][0];
        QCOMPARE(QByteArray::fromBase64(QByteArray::fromStdString(sentDocument["content"].get<std::string>())),
                 original);
        // Checks the far end as well: after the update the store still holds the same file, and
        // the subject below shows that the update really was applied.
        QCOMPARE(store().findDocument(documentId)->content, original);
        QCOMPARE(QString::fromStdString(store().find(c->id)->body["subject"].get<std::string>()),
                 QStringLiteral("Suivi diabète type 2 – contrôle"));
    }

    void aFailedFetchStopsTheUpdateAndNamesTheDocument()
    {
        ConsultationPtr c = savedConsultation();
        const int documentId = c->externalDocuments.first()->id;
        Failure failure;
        failure.status = 500;
        // The :id part of the route matches whichever document is asked for, so the first fetch of
        // the save already fails.
        fixture->server().fail("GET", QStringLiteral("/api/v1/externalDocuments/:id"), failure);
        state().setConsultation(c);
        const ApiResult<int> result = await(state().save());
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{QStringLiteral("Impossible de récupérer le document «\u00a0Résultats "
                                                             "HbA1c.pdf\u00a0»\u00a0: la consultation n'a pas été enregistrée.")});
        // The save gives up before the PUT, so the server has nothing to apply and the stored file
        // keeps its bytes.
        QVERIFY(requestsTo(QStringLiteral("/api/v1/consultations/update")).isEmpty());
        QVERIFY(store().findDocument(documentId)->content.startsWith("%PDF"));
    }

    void anUpdateOfAnUnknownConsultationFails()
    {
        ConsultationPtr c = newConsultation();
        // A non-zero id turns the save into an update, although nothing with this id was ever
        // stored.
        c->id = 987654;
        state().setConsultation(c);
        const ApiResult<int> result = await(state().save());
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{"Consultation introuvable"});
    }

    void subjectSuggestions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("past subject") << "diab" << QStringList{"Suivi diabète type 2"};
        // Typed in capitals and without accents, the text still finds a subject used before.
        QTest::newRow("accents and case ignored") << "ANGINE ERY" << QStringList{"Angine érythémateuse"};
        // Four built-in subjects start with "Cons". Their order counts, since the whole lists are
        // compared.
        QTest::newRow("defaults when none") << "Cons"
                                            << QStringList{"Consultation de suivi", "Consultation de contrôle",
                                                           "Consultation de grossesse",
                                                           "Consultation de vaccination"};
        // The same letters in lower case find none of the four, unlike the search among past
        // subjects, which ignores case.
        QTest::newRow("defaults are case-sensitive") << "cons" << QStringList{};
        QTest::newRow("a slash stays in the text") << "Mal/" << QStringList{};
    }
    void subjectSuggestions()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const AutocompleteAnswer answer = await(serviceLocator().get<SuggestConsultationSubjectsUseCase>().call({text}));
        // An empty list alone says nothing about success, as two rows expect one. The failed flag
        // tells "nothing found" from "could not ask".
        QVERIFY(!answer.failed);
        const QList<AutocompleteOption> options = answer.options;
        QStringList labels;
        for (const AutocompleteOption &o : options)
            labels << o.label;
        QCOMPARE(labels, expected);
        const RecordedRequest sent = requestsTo(QStringLiteral("/api/v1/consultations/autocomplete-subject/")).last();
        // The raw path is checked, before any decoding. "Mal/" has to travel as Mal%2F and "ANGINE
        // ERY" as ANGINE%20ERY. A bare slash would add a path segment and miss the route.
        QCOMPARE(sent.rawPath, QByteArray("/api/v1/consultations/autocomplete-subject/")
                                   + QUrl::toPercentEncoding(text));
    }

    // The built-in subjects still come, and the failure with them: the
    // back-end's own subjects are not known.
    void suggestionsFallBackWhenTheServerIsDown()
    {
        Failure failure;
        failure.status = 503;
        fixture->server().fail("GET", QStringLiteral("/api/v1/consultations/autocomplete-subject/:text"), failure);
        const AutocompleteAnswer answer =
            await(serviceLocator().get<SuggestConsultationSubjectsUseCase>().call({QStringLiteral("Mal")}));
        // failed is true although options is not empty, so a caller has to read both: the list can
        // be shown and the failure reported.
        QVERIFY(answer.failed);
        QCOMPARE(answer.options.size(), 1);
        QCOMPARE(answer.options.first().label, QStringLiteral("Maladie"));
    }

    // Removal by kind: what is sent, and what a failure says.
    void removals_data()
    {
        // kind chooses the branch in the lambdas below. The imported document's row is labelled
        // "imported" but its kind is "external".
        QTest::addColumn<QString>("kind");
        // Serves twice: with :id added it is the route to fail, and alone it is the start of the
        // path that the successful removal must use.
        QTest::addColumn<QByteArray>("pathPrefix");
        QTest::addColumn<QString>("failure");
        QTest::newRow("medication") << "medication" << QByteArray("/api/v1/medicalPrescriptions/")
                                    << "Une erreur s'est produite lors de la suppression du document";
        QTest::newRow("biology") << "biology" << QByteArray("/api/v1/biologicalPrescriptions/delete/")
                                 << "Une erreur s'est produite lors de la suppression du document";
        QTest::newRow("imaging") << "imaging" << QByteArray("/api/v1/imagingPrescriptions/delete/")
                                 << "Une erreur s'est produite lors de la suppression de la prescription "
                                    "d'imagerie. Veuillez réessayer plus tard.";
        QTest::newRow("paramedical") << "paramedical" << QByteArray("/api/v1/paramedicalPrescriptions/delete/")
                                     << "Une erreur s'est produite lors de la suppression de la prescription "
                                        "paramédicale. Veuillez réessayer plus tard.";
        QTest::newRow("imported") << "external" << QByteArray("/api/v1/externalDocuments/")
                                  << "Une erreur s'est produite lors de la suppression du document externe. "
                                     "Veuillez réessayer plus tard.";
        QTest::newRow("dental") << "dental" << QByteArray("/api/v1/dentalCares/")
                                << "Une erreur s'est produite lors de la suppression du soin dentaire. Veuillez "
                                   "réessayer plus tard.";
    }
    void removals()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, pathPrefix);
        QFETCH(QString, failure);
        // The second seeded consultation holds the dental care entry.
        const bool dental = kind == QLatin1String("dental");
        const int id = dental ? store().consultations[1].id : store().consultations[0].id;
        // The test keeps the same object as the state, so a removal made by the state shows at
        // once in the lists that count() reads.
        ConsultationPtr c = std::make_shared<Consultation>(*await(fetchConsultationById(id)).data);
        state().setConsultation(c);
        ConsultationState &s = state();
        // Runs the removal of the first document of the kind; answers (removed, failure text).
        auto remove = [&]() -> std::pair<bool, QString> {
            // The medication and biology removals answer a plain bool, so the lambda supplies the
            // text for them. The other kinds answer an ApiResult that carries its own messages.
            if (kind == QLatin1String("medication")) {
                const bool ok = await(s.removeMedicationPrescription(c->medicalPrescriptions.first()));
                return {ok, ok ? QString() : QStringLiteral("Une erreur s'est produite lors de la suppression du document")};
            }
            if (kind == QLatin1String("biology")) {
                const bool ok = await(s.removeBiologicalPrescription(c->biologicalPrescriptions.first()));
                return {ok, ok ? QString() : QStringLiteral("Une erreur s'est produite lors de la suppression du document")};
            }
            ApiResult<bool> r;
            if (kind == QLatin1String("imaging"))
                r = await(s.removeImagingPrescription(c->imagingPrescriptions.first()));
            else if (kind == QLatin1String("paramedical"))
                r = await(s.removeParamedicalPrescription(c->paramedicalPrescriptions.first()));
            else if (kind == QLatin1String("external"))
                r = await(s.removeExternalDocument(c->externalDocuments.first()));
            else
                r = await(s.removeDentalCare(c->dentalCares.first()));
            return {r.succeeded, r.joinedMessages()};
        };
        // Must follow the same kinds as the removal above, with dental care as the last case, or a
        // row would count a list it does not change.
        auto count = [&]() -> qsizetype {
            if (kind == QLatin1String("medication")) return c->medicalPrescriptions.size();
            if (kind == QLatin1String("biology")) return c->biologicalPrescriptions.size();
            if (kind == QLatin1String("imaging")) return c->imagingPrescriptions.size();
            if (kind == QLatin1String("paramedical")) return c->paramedicalPrescriptions.size();
            if (kind == QLatin1String("external")) return c->externalDocuments.size();
            return c->dentalCares.size();
        };
        const qsizetype before = count();
        // Guards the calls to first() below, which need at least one document of the kind.
        QVERIFY(before > 0);

        // A refusal keeps the document and says why, in the kind's words.
        Failure refusal;
        refusal.status = 500;
        // For dental care this gives /api/v1/dentalCares/:id, which covers any identifier.
        fixture->server().fail("DELETE", QString::fromLatin1(pathPrefix) + QStringLiteral(":id"), refusal);
        auto [removed, text] = remove();
        QVERIFY(!removed);
        QCOMPARE(text, failure);
        // The document leaves the list after the server has agreed, so a refused removal changes
        // nothing on screen.
        QCOMPARE(count(), before);
        // The refusal with status 500 has to be withdrawn before another answer is set for the
        // same route, so that the next removal meets the new one.
        fixture->server().clearFailures();

        // A reply that says it deleted nothing keeps the document too.
        fixture->server().fail("DELETE", QString::fromLatin1(pathPrefix) + QStringLiteral(":id"),
                               standin::doneNothing(false));
        auto [removedAnyway, said] = remove();
        QVERIFY(!removedAnyway);
        // Here the wording is free. What counts is that a reply which deleted nothing is not
        // passed over in silence.
        QVERIFY(!said.isEmpty());
        QCOMPARE(count(), before);
        fixture->server().clearFailures();
        // Drops the read of the consultation and the two failed deletions from the record, so the
        // count below covers the last removal alone.
        fixture->server().clearRequests();

        auto [ok, message] = remove();
        QVERIFY2(ok, qPrintable(message));
        QCOMPARE(count(), before - 1);
        const QList<RecordedRequest> sent = fixture->server().requests();
        // One request and no more: the list is shortened locally, without reading the consultation
        // again.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("DELETE"));
        QVERIFY(sent.first().rawPath.startsWith(pathPrefix));
    }

    void unsavedDocumentsAndLettersLeaveWithoutARequest()
    {
        ConsultationPtr c = newConsultation();
        state().setConsultation(c);
        // The documents added here have no identifier from the server yet, so removing them
        // concerns the local lists and nothing else.
        state().addImagingPrescription(TextPrescription(QStringLiteral("Radio thorax")));
        state().addBiologicalPrescription(TextPrescription(QStringLiteral("NFS")));
        state().addMedicalLetter(MedicalLetter(QStringLiteral("Courrier")));
        state().addDentalCare(DentalCare::blank());
        c->medicalLetters.first()->id = 77; // a saved letter too: letters never send one
        // Clears what earlier steps such as the sign-in may have recorded, so the emptiness checks
        // below speak of the removals.
        fixture->server().clearRequests();
        QVERIFY(await(state().removeImagingPrescription(c->imagingPrescriptions.first())).succeeded);
        // This removal answers a plain bool, which is why it has no .succeeded where its
        // neighbours do.
        QVERIFY(await(state().removeBiologicalPrescription(c->biologicalPrescriptions.first())));
        QVERIFY(await(state().removeMedicalLetter(c->medicalLetters.first())).succeeded);
        QVERIFY(await(state().removeDentalCare(c->dentalCares.first())).succeeded);
        QVERIFY(c->hasNoDocuments());
        QVERIFY(fixture->server().requests().isEmpty());
        // The use case itself refuses an identifier of 0 without a request.
        const ApiResult<bool> refused = await(serviceLocator().get<DeleteBiologicalPrescriptionUseCase>().call({0}));
        QCOMPARE(refused.messages, QStringList{"L'identifiant de la prescription biologique est requis"});
        // A refusal carries false rather than no data, so callers that look at data alone also see
        // that nothing was deleted.
        QCOMPARE(refused.data, std::optional<bool>(false));
        QVERIFY(fixture->server().requests().isEmpty());
    }

    void aMedicationAnsweredWithDataFalseFails()
    {
        const ApiResult<bool> result =
            await(serviceLocator().get<DeleteMedicationPrescriptionUseCase>().call({qint64(424242)}));
        QVERIFY(!result.succeeded);
        // The reason is passed on with the failure, and data keeps the false beside it.
        QCOMPARE(result.messages, QStringList{"Ordonnance introuvable"});
        QCOMPARE(result.data, std::optional<bool>(false));
    }

    void editsLandOnTheirDocumentWhateverMovedMeanwhile()
    {
        ConsultationPtr c = newConsultation();
        state().setConsultation(c);
        for (const char *title : {"A", "B", "C"})
            state().addImagingPrescription(TextPrescription(QString::fromLatin1(title)));
        // Holds the document itself and not its position. C is at index 2 now and at index 1 once
        // A has gone, so an edit by index would miss it.
        const auto edited = c->imagingPrescriptions[2];
        QVERIFY(await(state().removeImagingPrescription(c->imagingPrescriptions[0])).succeeded);
        // The edit is prepared on a copy, so the listed document keeps its old title until
        // replaceImagingPrescription puts the new values in.
        TextPrescription changed = *edited;
        changed.title = QStringLiteral("C modifiée");
        state().replaceImagingPrescription(edited, changed);
        QCOMPARE(c->imagingPrescriptions.size(), 2);
        QCOMPARE(c->imagingPrescriptions[0]->title, QStringLiteral("B"));
        QCOMPARE(c->imagingPrescriptions[1]->title, QStringLiteral("C modifiée"));
        // An edit of a document removed meanwhile lands nowhere.
        const auto gone = c->imagingPrescriptions[0];
        QVERIFY(await(state().removeImagingPrescription(gone)).succeeded);
        // The pointer still keeps the removed document alive, but it no longer matches an entry of
        // the list. The edit must not bring it back: one document remains.
        state().replaceImagingPrescription(gone, changed);
        QCOMPARE(c->imagingPrescriptions.size(), 1);

        // Two blank entries look alike, so the entry to change can be found by its pointer but not
        // by its content.
        state().addDentalCare(DentalCare::blank());
        state().addDentalCare(DentalCare::blank());
        const auto first = c->dentalCares.first();
        DentalCare care = *first;
        care.title = QStringLiteral("Soin de la dent 36");
        state().putDentalCare(first, care);
        QCOMPARE(c->dentalCares.size(), 2);
        // putDentalCare also moves the entry to the end: [first, second] becomes [second, first].
        // The pointer is unchanged, so the entry was updated and not replaced by a new one.
        QCOMPARE(c->dentalCares.last(), first);
        QCOMPARE(c->dentalCares.last()->title, QStringLiteral("Soin de la dent 36"));
    }

    void trackingValuesFollowTheConsultationOnScreen()
    {
        ConsultationPtr a = newConsultation();
        ConsultationPtr b = newConsultation();
        TrackingDataValue typed;
        typed.trackingDataId = 3;
        typed.patientId = a->patientId;
        typed.value = QStringLiteral("84");
        // The second value is left blank on purpose. It counts as a row on screen but must not be
        // sent.
        a->trackingDataValues = {typed, TrackingDataValue{}};
        state().setConsultation(a);
        // setConsultation also fills TrackingValuesState, blank row included, hence 2.
        QCOMPARE(RootStates::get<TrackingValuesState>().values.size(), 2);
        state().retarget(b);
        // The values on screen follow the target: b has none, so a's two must disappear instead of
        // being saved under b.
        QCOMPARE(RootStates::get<TrackingValuesState>().values.size(), 0);
        state().retarget(a);
        const ApiResult<int> saved = await(state().save());
        QVERIFY2(saved.succeeded, qPrintable(saved.joinedMessages()));
        // Only the value with a text travels.
        const Json sent = requestsTo(QStringLiteral("/api/v1/consultations/create")).last().json();
        // Of the two rows, the one holding "84" is sent. The expected count is written as size_t
        // because QCOMPARE wants both sides to have the same type.
        QCOMPARE(sent["trackingDataValues"].size(), size_t(1));
        QCOMPARE(sent["trackingDataValues"][0]["value"].get<std::string>(), std::string("84"));
    }

    void logoutForgetsTheConsultation()
    {
        ConsultationPtr c = newConsultation();
        c->subject = QStringLiteral("Lombalgie");
        state().setConsultation(c);
        RootStates::clearForLogout();
        // After logout the state holds another consultation and not a null pointer, as the next
        // line reads its subject. The local c still keeps the old one alive, so the two addresses
        // cannot coincide by chance.
        QVERIFY(state().consultation != c);
        QCOMPARE(state().consultation->subject, QString());
    }
};

// Supplies main() with an application object. The .moc file is included below because a Q_OBJECT
// class declared in a .cpp needs its generated code in the same translation unit.
QTEST_MAIN(TestConsultationServices)
#include "tst_consultation_services.moc"
