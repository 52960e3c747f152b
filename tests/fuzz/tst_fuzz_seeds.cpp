// The fuzzing targets against real replies of the stand-in: each request
// below is sent to a fresh stand-in and its reply handed to the target that
// reads it, which must read it (at least one of its readers without
// refusal). A target whose readers drifted from the replies they stand for
// fails here.
//
// With VELMOR_FUZZ_SEED_DIR naming a folder, the replies are written there as
// <target>/read-<name>.json too: that is how the corpus is seeded.
//     VELMOR_FUZZ_SEED_DIR=tests/fuzz/corpus build/tests/tst_fuzz_seeds
#include "standin/StandinServer.h"
#include "tests/fuzz/FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTest>

#include <exception>
#include <memory>

namespace {

struct Seed
{
    // Must equal the name of a registered fuzz target, letter for letter. It is looked up by
    // targetNamed() and also names the folder in the corpus.
    const char *target;
    // Part of a file name, so it can hold no slash.
    const char *name;
    QByteArray method;
    QString path;
    QByteArray body; // JSON, empty for none
    // Sent only with a body that is not empty. The dictation row replaces it, since a form has to
    // announce its boundary.
    QByteArray contentType = QByteArrayLiteral("application/json");
};

// A dictation as the client sends it: one field "audio" holding a WAV file
// of a second of silence.
QByteArray dictationForm()
{
    // The header is written field by field in the order the WAV format fixes; a field moved or
    // given another width shifts what follows it.
    QByteArray wav("RIFF");
    // 16000 samples of 2 bytes make 32000 bytes, one second of sound.
    const quint32 rate = 16000, bytes = rate * 2;
    // Appends the low `size` bytes of a value, lowest first, as WAV wants its numbers whatever the
    // machine's own byte order. 16000 is 0x3E80, so little(16000, 4) appends 80 3E 00 00.
    auto little = [&wav](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            wav.append(char((value >> (8 * i)) & 0xff));
    };
    // The size of what comes after this field: 4 bytes for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, then the samples, 32036 in total.
    little(36 + bytes, 4);
    // The space belongs to the chunk's name, which has to be four characters long.
    wav.append("WAVEfmt ");
    // The length of the format chunk's content, the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2.
    little(16, 4);
    // Format 1 is plain uncompressed PCM; the next field is the number of channels, one.
    little(1, 2);
    little(1, 2);
    little(rate, 4);
    // Bytes per second, which must agree with the rate, the 2 bytes per sample frame and the 16
    // bits per sample written around it.
    little(rate * 2, 4);
    little(2, 2);
    little(16, 2);
    wav.append("data");
    // Must match the number of bytes appended below, or the file announces more or less sound than
    // it holds.
    little(bytes, 4);
    // Samples of 16 bits are signed, so zero bytes are silence.
    wav.append(QByteArray(int(bytes), '\0'));
    // The boundary "seed" is repeated in the content type of the transcription row; change both
    // together. The empty line ends the part's headers, and the line break before the closing
    // boundary belongs to the boundary, so the file part stays 44 + 32000 bytes long.
    return QByteArrayLiteral("--seed\r\nContent-Disposition: form-data; name=\"audio\"; filename=\"dictation.wav\"\r\n"
                             "Content-Type: audio/wav\r\n\r\n")
           + wav + QByteArrayLiteral("\r\n--seed--\r\n");
}

// A handful of replies per target: the usual answer, one with content of
// every kind the reader knows, and a refusal where the back-end has one.
QList<Seed> seeds()
{
    // An empty body also means that no content type is sent, unlike "{}", which counts as a body.
    const QByteArray none;
    return {
        {"consultation", "consultation", "GET", "/api/v1/consultations/1001", none},
        {"consultation", "consultation-unknown", "GET", "/api/v1/consultations/999999", none},
        {"consultation", "subjects", "GET", "/api/v1/consultations/autocomplete-subject/Suivi", none},

        {"consultation_documents", "external-document", "GET", "/api/v1/externalDocuments/1001", none},
        {"consultation_documents", "external-document-unknown", "GET", "/api/v1/externalDocuments/999999", none},
        {"consultation_documents", "dental-acts", "GET", "/api/v1/DentalActDefinitions/search/ca", none},

        {"medication", "drugs", "GET", "/api/v1/medications/search/dol", none},
        {"medication", "drug-details", "GET", "/api/v1/medications/details/3001", none},
        {"medication", "patient-prescriptions", "GET", "/api/v1/medicalPrescriptions/patient/1", none},
        {"medication", "prescription", "GET", "/api/v1/medicalPrescriptions/1001", none},
        {"medication", "current-treatments", "GET", "/api/v1/medicalPrescriptions/current-treatment/1", none},
        {"medication", "posology", "GET", "/api/v1/medicalPrescriptions/autocomplete-posology/1/3001", none},
        {"medication", "templates", "GET", "/api/v1/ModelMedicalPrescriptions/search/a", none},
        {"medication", "template", "GET", "/api/v1/ModelMedicalPrescriptions/701", none},
        {"medication", "stop-unknown", "PUT", "/api/v1/medicalPrescriptions/line/999999/stop-treatment", "{}"},
        {"medication", "line-unknown", "DELETE", "/api/v1/medicalPrescriptions/line/999999", none},

        {"appointments", "interval", "POST", "/api/v1/appointments/medical-office/interval",
         R"({"dateMin":"2026-12-16T00:00:00","dateMax":"2026-12-17T00:00:00","practitionerId":2,"appointmentTypes":[]})"},
        {"appointments", "types", "GET", "/api/v1/AppointmentTypes/2", none},

        {"invoices", "invoices", "POST", "/api/v1/invoices/get-invoices",
         R"({"pageNumber":1,"pageSize":5,"filterInvoice":null})"},
        {"invoices", "patient-invoices", "GET", "/api/v1/invoices/patient/1/page/1/size/5", none},
        {"invoices", "invoice-file", "POST", "/api/v1/invoices/generate-invoice-file", R"({"invoiceId":72})"},
        {"invoices", "care-sheet", "POST", "/api/v1/invoices/generate-health-care-file",
         R"({"invoiceId":72,"healthCareType":0})"},

        {"templates", "document-templates", "GET", "/api/v1/Administrations/models-documents", none},
        {"templates", "biology-templates", "GET", "/api/v1/ModelBiologicalPrescriptions/search/a", none},
        {"templates", "delete-unknown", "DELETE", "/api/v1/ModelBiologicalPrescriptions/delete/999999", none},

        {"dashboard", "dashboard", "GET", "/api/v1/dashboard/get", none},

        {"tracking", "biological", "GET", "/api/v1/TrackingData/biological", none},
        {"tracking", "autocomplete", "GET", "/api/v1/trackingdata/autocomplete/po", none},
        {"tracking", "chart", "GET", "/api/v1/trackingdata/patient/1/chart/1/", none},
        {"tracking", "new-consultation", "GET", "/api/v1/trackingdata/patient/1/new-consultation", none},
        {"tracking", "record", "GET", "/api/v1/TrackingData/patient/1", none},
        {"tracking", "value-deleted", "DELETE", "/api/v1/trackingdata/trackingdata-value/101", none},

        {"history", "page", "GET", "/api/v1/consultations/patient/1/1/5", none},
        {"history", "search", "POST", "/api/v1/consultations/search-documents",
         R"({"patientId":1,"searchTerm":"bilan","documentTypes":[]})"},

        {"vaccination", "injections", "GET", "/api/v1/vaccineInjections/patient/2", none},
        {"vaccination", "no-injection", "GET", "/api/v1/vaccineInjections/patient/4", none},
        {"vaccination", "vaccines", "GET", "/api/v1/vaccines/autocomplete/a", none},

        {"antecedents", "components", "GET", "/api/v1/patients/1/medical-components/0", none},
        {"antecedents", "pathologies", "GET", "/api/v1/pathologies/autocomplete/dia", none},

        {"assistant", "chat", "POST", "/api/v1/AssistantAi/chat",
         R"({"userPrompt":"Résumé","subject":"Suivi","exam":"","examination":"","patientId":1})"},
        {"assistant", "document", "POST", "/api/v1/AssistantAi/generate-document",
         R"({"prompt":"Lettre","documentType":-1})"},

        {"generated_pdf", "consultation-document", "POST", "/api/v1/consultations/document/1001/generate-pdf", "{}"},
        {"generated_pdf", "prescription", "POST", "/api/v1/medicalPrescriptions/1001/generate-pdf", "{}"},

        {"office_users", "office", "GET", "/api/v1/medicalOffices/get", none},
        {"office_users", "users", "GET", "/api/v1/users", none},
        {"office_users", "practitioners", "GET", "/api/v1/users/practitioners", none},

        {"patient_writes", "archived", "PUT", "/api/v1/patients/3/archive", "{}"},
        {"patient_writes", "archive-unknown", "PUT", "/api/v1/patients/999999/archive", "{}"},
        {"patient_writes", "lifestyle", "POST", "/api/v1/patients/update-lifestyle",
         R"({"patientId":1,"isSmoker":false,"isAlcoholic":false})"},
        {"patient_writes", "create-refused", "POST", "/api/v1/patients/create", "{}"},
        {"patient_writes", "pregnancy", "POST", "/api/v1/pregnancies/create",
         R"({"patientId":2,"startDatePregnancy":"2026-10-01T00:00:00"})"},

        {"transcription", "transcription", "POST", "/api/v1/AudioTranscriptions/transcribe", dictationForm(),
         "multipart/form-data; boundary=seed"},
        {"transcription", "invalid-audio", "POST", "/api/v1/AudioTranscriptions/transcribe", "{}"},
    };
}

// Finds a target by its exact name, or gives nullptr. The address is that of the list's own
// element, not of a copy, so it holds only as long as that list does.
const fuzz::Target *targetNamed(const QString &name)
{
    for (const fuzz::Target &target : fuzz::targets())
        if (target.name == name)
            return &target;
    return nullptr;
}

} // namespace

// Runs one test function once per seed. Qt Test calls init() and cleanup() around each row, so a
// reply depends on nothing an earlier row changed.
class TestFuzzSeeds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<standin::StandinServer>();
        // A start that gives 0 counts as failed, and a failed check in init() keeps the row's test
        // from running.
        QVERIFY(m_server->start() != 0);
    }

    void cleanup() { m_server.reset(); }

    // The values streamed into a row must follow the order of the columns. Tags read
    // "medication/drugs", which can be given on the command line to run a single seed.
    void everySeedIsRead_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        for (const Seed &seed : seeds())
            QTest::newRow(qPrintable(QString::fromLatin1(seed.target) + QLatin1Char('/') + QLatin1String(seed.name)))
                << QString::fromLatin1(seed.target) << QString::fromLatin1(seed.name) << seed.method << seed.path
                << seed.body << seed.contentType;
    }

    // Sends the seed's request, waits for the reply, hands its bytes to the target and, once the
    // target has read them, writes them to the corpus if asked to.
    void everySeedIsRead()
    {
        QFETCH(QString, target);
        QFETCH(QString, name);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        const fuzz::Target *found = targetNamed(target);
        // A misspelt target in the table stops here with its name, before anything is sent.
        QVERIFY2(found, qPrintable(target));

        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_server->baseUrl() + path));
        request.setRawHeader("Authorization", "Bearer " + m_server->tokenFor(QStringLiteral("dr.elamrani")).toUtf8());
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        // The verb is text in the table, so one call serves GET, POST, PUT and DELETE alike. The
        // QPointer turns null should the reply be destroyed while the event loop runs, and the
        // wait below tests for that before it looks at the reply.
        QPointer<QNetworkReply> reply = network.sendCustomRequest(request, method, body);
        // Only the end of the exchange is awaited. The HTTP status is not checked, because
        // refusals such as those for unknown numbers are wanted as seeds too.
        QTRY_VERIFY_WITH_TIMEOUT(reply && reply->isFinished(), 60000);
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        QVERIFY2(!answer.isEmpty(), qPrintable(path));

        // The counter is shared between rows, so it is set back right before the target runs;
        // otherwise reads of an earlier reply would let this one pass.
        fuzz::readCount() = 0;
        try {
            found->body(answer);
        } catch (const std::exception &e) {
            // A reader has to answer bad input with a refusal, so an exception that gets out of
            // the target fails the row.
            QFAIL(qPrintable(QStringLiteral("escaped the readers: ") + QString::fromUtf8(e.what())));
        }
        // A target may try several readers on the same bytes; one success is enough. On failure
        // the first 300 bytes of the reply are shown.
        QVERIFY2(fuzz::readCount() > 0, answer.left(300).constData());

        const QString seedDir = qEnvironmentVariable("VELMOR_FUZZ_SEED_DIR");
        // Reached only after the checks above, so a reply its target could not read does not enter
        // the corpus. An empty variable counts as unset.
        if (!seedDir.isEmpty()) {
            const QDir dir(QDir(seedDir).filePath(target));
            // Creates the target's folder with its missing parents, and succeeds as well when it
            // is already there.
            QVERIFY(dir.mkpath(QStringLiteral(".")));
            // The seed "subjects" of "consultation" becomes consultation/read-subjects.json under
            // the given folder.
            QFile file(dir.filePath(QStringLiteral("read-") + name + QStringLiteral(".json")));
            // Truncating lets a new run replace an older seed without leaving the tail of a longer
            // one.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(answer), answer.size());
        }
    }

private:
    // Exists from init() to cleanup(), one for each row.
    std::unique_ptr<standin::StandinServer> m_server;
};

QTEST_MAIN(TestFuzzSeeds)
#include "tst_fuzz_seeds.moc"
