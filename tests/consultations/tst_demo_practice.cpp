// The demo practice is one practice: what a consultation records reaches the
// patient's record, a new patient's record is ready for use, and the
// documents the back-end renders say what was prescribed. Everything goes
// through the client's own data sources against the stand-in.
#include "consultations/ConsultationRemoteDataSource.h"
#include "consultations/printing/DocumentPdfRemoteDataSource.h"
#include "frame/text/Formats.h"
#include "patients/PatientRemoteDataSource.h"
#include "patients/antecedents/MedicalComponentRemoteDataSource.h"
#include "patients/tracking/TrackingDataRemoteDataSource.h"
#include "patients/treatments/MedicationPrescriptionRemoteDataSource.h"
#include "patients/vaccination/VaccinationRemoteDataSource.h"
#include "standin/ConsultationStore.h"
#include "standin/MedicationStore.h"
#include "standin/PatientStore.h"
#include "tests/support/PdfText.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

using namespace standin;

namespace {

// Follows data across the whole practice: a consultation is built in memory, created or updated
// through its data source, then looked for in the patient's record, chart, treatments or PDF.
// Small builders turn measures and prescription lines into a Consultation, and small readers
// reduce the replies to values that can be compared. Tests that may run on a patient with a
// history take readings first and compare with those afterwards. A data source needs its client
// before its first call, which passing it through ready() provides. The fixture and the shared
// data sources are rebuilt for each test row.
template<typename Source>
Source &ready(Source &source)
{
    // The guard lets the accessors below call this each time they are used: the client is set up
    // on the first use and kept afterwards.
    if (!source.hasClient())
        source.initApiClient();
    return source;
}

// One row of the measures table. The value may be empty, which stands for a row the doctor left
// unfilled.
struct Measure
{
    // Becomes trackingDataId in the consultation and is the number used to look the value up again
    // in the record and the chart. In these tests 1 is the weight and 2 the height.
    int definitionId;
    QString description;
    QString value;
};

// The record's value of a measurement, empty when it has none.
QString recordValue(const TrackingDataValues &values, int definitionId)
{
    // The first value with this definition wins, so the result depends on the record's order if a
    // definition is listed twice.
    for (const TrackingDataValue &v : values)
        if (v.trackingDataId == definitionId)
            return v.value;
    return {};
}

} // namespace

// The helpers fall into builders, which touch no server, and calls that await a reply. The latter
// stop the run with qFatal when a step the test depends on fails, since they return values and
// QVERIFY cannot be used in them.
class TestDemoPractice : public QObject
{
    Q_OBJECT

private:
    // Declared before the data sources, so it would be destroyed after them. cleanup keeps the
    // same order.
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<ConsultationRemoteDataSource> m_consultations;
    std::unique_ptr<TrackingDataRemoteDataSource> m_tracking;
    std::unique_ptr<MedicationPrescriptionRemoteDataSource> m_prescriptions;

    // The accessor is the way to reach the data source: using m_consultations directly could come
    // before its client exists.
    ConsultationRemoteDataSource &consultations() { return ready(*m_consultations); }
    TrackingDataRemoteDataSource &tracking() { return ready(*m_tracking); }
    MedicationPrescriptionRemoteDataSource &prescriptions() { return ready(*m_prescriptions); }

    // Gives the server's own data, used here to pick patients, drugs and documents without asking
    // the client for them.
    Practice &practice() { return fixture->server().practice(); }

    // Gives a patient with no history, so the tests can expect exact lists. The birthday is text
    // in day/month/year order.
    int createPatient(const QString &birthday, const QString &address = QString())
    {
        PatientRemoteDataSource patients;
        CreatePatientRequest request;
        request.createdBy = 2;
        request.createdDate = QDateTime::currentDateTime();
        request.firstName = QStringLiteral("Yasmine");
        request.lastName = QStringLiteral("BENNANI");
        request.gender = QStringLiteral("female");
        request.birthday = birthday;
        request.address = address;
        request.phone = QStringLiteral("0661234567");
        const ApiResult<int> created = await(ready(patients).create(request));
        // Success without a positive identifier is treated as a failure too, as later calls would
        // otherwise ask for patient 0.
        if (!created.succeeded || created.data.value_or(0) <= 0)
            qFatal("the patient could not be created");
        return *created.data;
    }
    // Picks a fixed position among the active patients, so the list needs at least five. This
    // patient may already have measures and treatments.
    int seededPatient() { return practice().part<PatientStore>().active().at(4)->id; }

    // A drug of the practice's database: its id and its name.
    QPair<qint64, QString> drug(int index)
    {
        // The index is a position in the catalogue and not an identifier. The name is read as the
        // database spells it, because the tests expect that same spelling in the record and in the
        // PDF.
        const OrderedJson &medication = practice().part<MedicationStore>().catalogue().at(index);
        return {medication["id"].get<qint64>(), QString::fromStdString(medication["denomination"].get<std::string>())};
    }

    static TrackingDataValue measured(int patientId, const Measure &measure)
    {
        TrackingDataValue value;
        value.value = measure.value;
        value.trackingDataId = measure.definitionId;
        value.patientId = patientId;
        // The definition's id is written in two places, on the value and on its nested definition,
        // and both have to agree.
        value.trackingData->id = measure.definitionId;
        value.trackingData->description = measure.description;
        return value;
    }
    static PrescriptionLine line(qint64 medicationId, const QString &posology, std::optional<QString> endDate)
    {
        PrescriptionLine l = PrescriptionLine::blank();
        l.medication.id = medicationId;
        l.posology = posology;
        l.packageQuantity = 2;
        // An empty optional means a line without an end date, which the server counts as still
        // running.
        l.endDate = std::move(endDate);
        // The duration is the same for each line, so what separates a running line from an ended
        // one in these tests is endDate alone.
        l.treatmentDuration = 10;
        return l;
    }
    Consultation consultation(int patientId, const QList<Measure> &measures, const QList<PrescriptionLine> &lines)
    {
        Consultation c = Consultation::withDefaults();
        c.patientId = patientId;
        c.userId = 2;
        c.subject = QStringLiteral("Première consultation");
        for (const Measure &m : measures)
            c.trackingDataValues.append(measured(patientId, m));
        // With no lines there is no prescription at all, so a consultation made for its measures
        // does not carry an empty one.
        if (!lines.isEmpty()) {
            auto prescription = std::make_shared<MedicationPrescription>(MedicationPrescription::withDefaults());
            prescription->lines = lines;
            // Relies on withDefaults supplying at least one advice line, since first() needs a
            // non-empty list.
            prescription->advicePrescriptionLines.first().advice = QStringLiteral("Boire beaucoup d'eau.");
            c.medicalPrescriptions.append(prescription);
        }
        return c;
    }
    // Goes straight to the data source, past ConsultationState, so the consultation is sent as it
    // was built here.
    int create(const Consultation &c)
    {
        const ApiResult<int> created = await(consultations().createConsultation(c));
        if (!created.succeeded || created.data.value_or(0) <= 0)
            qFatal("the consultation could not be created: %s", qPrintable(created.joinedMessages()));
        return *created.data;
    }
    // A consultation built here knows no server identifiers. Reading it back gives the ids of its
    // documents, lines and values, which the tests need to stop a treatment or ask for a PDF.
    Consultation read(int id)
    {
        const ApiResult<Consultation> read = await(consultations().getConsultation(id));
        if (!read.succeeded || !read.data)
            qFatal("the consultation could not be read: %s", qPrintable(read.joinedMessages()));
        return *read.data;
    }
    TrackingDataValues recordValues(int patientId)
    {
        const ApiResult<TrackingDataValues> values = await(tracking().fetchPatientTrackingValues(patientId));
        if (!values.succeeded)
            qFatal("the record's tracking values could not be read");
        // A successful reply without data counts as an empty record, not as an error.
        return values.data.value_or(TrackingDataValues());
    }
    // Keeps the order of the series, so a comparison also checks that a new value comes last.
    QStringList chart(int patientId, int definitionId)
    {
        const ApiResult<TrackingDataValues> series = await(tracking().fetchTrackingChart(patientId, definitionId));
        if (!series.succeeded)
            qFatal("the chart could not be read");
        QStringList values;
        for (const TrackingDataValue &v : series.data.value_or(TrackingDataValues()))
            values << v.value;
        return values;
    }
    QStringList treatments(int patientId)
    {
        const ApiResult<CurrentTreatments> current = await(prescriptions().fetchCurrentTreatments(patientId));
        if (!current.succeeded)
            qFatal("the current treatments could not be read");
        QStringList shown;
        // Joins name and posology into one text, so a single list comparison checks both together
        // with their order.
        for (const CurrentTreatment &t : current.data.value_or(CurrentTreatments()))
            shown << t.medicationName + QStringLiteral("\u00a0: ") + t.posology;
        return shown;
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        // The data sources are new for each row, so none keeps a client that was set up for the
        // previous server.
        m_consultations = std::make_unique<ConsultationRemoteDataSource>();
        m_tracking = std::make_unique<TrackingDataRemoteDataSource>();
        m_prescriptions = std::make_unique<MedicationPrescriptionRemoteDataSource>();
    }
    void cleanup()
    {
        // The clients go before the server they talk to.
        m_consultations.reset();
        m_tracking.reset();
        m_prescriptions.reset();
        fixture.reset();
    }

    void aConsultationsMeasuresAndTreatmentsReachTheRecord_data()
    {
        QTest::addColumn<bool>("newPatient");
        QTest::newRow("a patient created today") << true;
        QTest::newRow("a patient of the practice") << false;
    }
    void aConsultationsMeasuresAndTreatmentsReachTheRecord()
    {
        QFETCH(bool, newPatient);
        const int patientId = newPatient ? createPatient(QStringLiteral("14/03/1988")) : seededPatient();
        // What the record showed before: a patient of the practice has a chart already.
        const QStringList weightsBefore = chart(patientId, 1);
        // Read before the consultation is created. The later check is then "before plus one line",
        // which works for both rows of the table.
        const QStringList treatmentsBefore = treatments(patientId);
        // Two different drugs, so that the name of the ended one can be searched for without
        // meeting the running one.
        const auto [ongoingId, ongoingName] = drug(3);
        const auto [endedId, endedName] = drug(7);
        // An end date one day back is enough to make the line past.
        const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        // The first line ends in 9 days, which makes ten days counting today, so it is still
        // running. The second ended yesterday. The third measure has no value and must not reach
        // the record.
        const int id = create(consultation(
            patientId,
            {{1, QStringLiteral("Poids"), QStringLiteral("71.5")}, {2, QStringLiteral("Taille"), QStringLiteral("168")},
             {4, QStringLiteral("Tension artérielle systolique"), QString()}},
            {line(ongoingId, QStringLiteral("1 comprimé matin et soir pendant 10 jours"),
                  QDate::currentDate().addDays(9).toString(QStringLiteral("yyyy-MM-dd"))),
             line(endedId, QStringLiteral("1 sachet le soir"), yesterday)}));

        // "Données de suivis": the measured values, not the row left empty.
        const TrackingDataValues values = recordValues(patientId);
        QCOMPARE(recordValue(values, 1), QStringLiteral("71.5"));
        QCOMPARE(recordValue(values, 2), QStringLiteral("168"));
        // Goes through the whole record, so the blank blood pressure row would be caught along
        // with any other empty value. The description names the culprit on failure.
        for (const TrackingDataValue &v : values)
            QVERIFY2(!v.value.isEmpty(), qPrintable(v.trackingData->description));
        // The weight chart ends on the consultation's value, added once.
        QCOMPARE(chart(patientId, 1), weightsBefore + QStringList{QStringLiteral("71.5")});
        // The value the record lists is the consultation's own: deleting it there deletes it everywhere.
        const Consultation saved = read(id);
        // Finds the identifier that the saved consultation gives its weight, to compare with the
        // one the record shows. Equal text alone would not prove they are one value and not two
        // copies.
        int weightId = 0;
        for (const TrackingDataValue &v : saved.trackingDataValues)
            if (v.trackingDataId == 1)
                weightId = v.id;
        bool listed = false;
        for (const TrackingDataValue &v : values)
            listed = listed || (v.trackingDataId == 1 && v.id == weightId);
        QVERIFY(listed);

        // "Traitements en cours": the line still running, named as the database names it.
        QCOMPARE(treatments(patientId),
                 treatmentsBefore + QStringList{ongoingName + QStringLiteral("\u00a0: 1 comprimé matin et soir pendant 10 jours")});
        // The ended line must be absent under its name. Joining with a bar gives one text to
        // search.
        QVERIFY(!treatments(patientId).join(QLatin1Char('|')).contains(endedName));
        // The consultation read back names its drugs too.
        QCOMPARE(saved.medicalPrescriptions.size(), 1);
        // line() sent the drug's id without its name, so the name found here was filled in by the
        // server.
        QCOMPARE(saved.medicalPrescriptions.first()->lines.first().medication.denomination.value_or(QString()),
                 ongoingName);
    }

    void theSavedPrescriptionAndItsPdfNameTheDrug()
    {
        const int patientId = createPatient(QStringLiteral("02/09/1979"));
        const auto [medicationId, name] = drug(12);
        // No end date is given, and no measures, so the prescription is all the consultation
        // holds.
        const int id = create(consultation(patientId, {}, {line(medicationId, QStringLiteral("2 gélules par jour"), {})}));
        // create() returns the consultation's id, while the summary and the PDF are asked for by
        // the prescription's own id, hence the read.
        const qint64 prescriptionId = read(id).medicalPrescriptions.first()->id;

        const ApiResult<PrescriptionSummary> summary =
            await(prescriptions().fetchMedicationPrescription(prescriptionId));
        QVERIFY2(summary.succeeded, qPrintable(summary.joinedMessages()));
        // The name is checked here in the data as well as in the PDF below, so a failure shows
        // which of the two lost it.
        QCOMPARE(summary.data->lines.first().medicationName, name);

        DocumentPdfRemoteDataSource pdfs;
        const ApiResult<GeneratedPdf> pdf = await(ready(pdfs).generatePrescriptionPdf(prescriptionId));
        QVERIFY2(pdf.succeeded, qPrintable(pdf.joinedMessages()));
        // The PDF arrives as base64 text. Its extracted text goes through simplified(), which
        // turns line breaks and repeated spaces into single spaces, so a phrase wrapped over two
        // lines is still found.
        const QString text = testing::pdfText(QByteArray::fromBase64(pdf.data->pdf.toLatin1())).simplified();
        QVERIFY2(text.contains(QStringLiteral("2 gélules par jour")), qPrintable(text));
        // The name is simplified the same way as the text, or a double space in the database would
        // break the match.
        QVERIFY2(text.contains(name.simplified()), qPrintable(text));
    }

    // "Imprimer" of a saved document shows that document: a letter's PDF is
    // the letter, whatever other kind of document shares its consultation.
    void eachDocumentsPdfIsThatDocument_data()
    {
        QTest::addColumn<bool>("savedToday");
        QTest::addColumn<QString>("list");
        // Four lists, each with a document of the practice and one saved today, give eight rows.
        for (const char *list : {"medicalLetters", "biologicalPrescriptions", "imagingPrescriptions",
                                 "paramedicalPrescriptions"}) {
            QTest::newRow(qPrintable(QStringLiteral("of the practice, ") + QLatin1String(list)))
                << false << QString::fromLatin1(list);
            QTest::newRow(qPrintable(QStringLiteral("saved today, ") + QLatin1String(list)))
                << true << QString::fromLatin1(list);
        }
    }
    void eachDocumentsPdfIsThatDocument()
    {
        QFETCH(bool, savedToday);
        QFETCH(QString, list);
        // The title of each document of one consultation, by list, and the one asked for.
        QHash<QString, QPair<int, QString>> documents;
        if (savedToday) {
            Consultation c = consultation(createPatient(QStringLiteral("05/05/1985")), {}, {});
            // Puts the title in the body as well, so each text prescription carries wording that
            // belongs to it alone.
            const auto text = [](const QString &title) {
                auto prescription = std::make_shared<TextPrescription>();
                prescription->title = title;
                prescription->prescription = QStringLiteral("<p>") + title + QStringLiteral(" : détail</p>");
                return prescription;
            };
            // The four titles share no whole title with one another. If one contained another, the
            // search for foreign titles at the end would fail for no reason.
            c.biologicalPrescriptions.append(text(QStringLiteral("Bilan thyroïdien du jour")));
            c.imagingPrescriptions.append(text(QStringLiteral("Radiographie du genou du jour")));
            c.paramedicalPrescriptions.append(text(QStringLiteral("Kinésithérapie du jour")));
            auto letter = std::make_shared<MedicalLetter>(QStringLiteral("Courrier au rhumatologue du jour"));
            letter->letter = QStringLiteral("<p>Cher confrère, voici le courrier du jour.</p>");
            c.medicalLetters.append(letter);
            // The documents get their identifiers on the server, so the consultation is saved and
            // read again before they are noted.
            const Consultation saved = read(create(c));
            documents.insert(QStringLiteral("biologicalPrescriptions"),
                             {saved.biologicalPrescriptions.first()->id, saved.biologicalPrescriptions.first()->title});
            documents.insert(QStringLiteral("imagingPrescriptions"),
                             {saved.imagingPrescriptions.first()->id, saved.imagingPrescriptions.first()->title});
            documents.insert(QStringLiteral("paramedicalPrescriptions"),
                             {saved.paramedicalPrescriptions.first()->id, saved.paramedicalPrescriptions.first()->title});
            documents.insert(QStringLiteral("medicalLetters"),
                             {saved.medicalLetters.first()->id, saved.medicalLetters.first()->title});
        } else {
            // The body is read as stored JSON. The first consultation has to hold at least one
            // document in each of the four lists.
            const OrderedJson &body = practice().part<ConsultationStore>().consultations.first().body;
            for (const char *each : {"medicalLetters", "biologicalPrescriptions", "imagingPrescriptions",
                                     "paramedicalPrescriptions"})
                documents.insert(QString::fromLatin1(each),
                                 {body[each][0]["id"].get<int>(),
                                  QString::fromStdString(body[each][0]["title"].get<std::string>())});
        }
        QCOMPARE(documents.size(), 4);
        const auto [id, title] = documents.value(list);
        // An empty title would be found in any text, and a list name absent from the hash would
        // give id 0, so both are excluded before the PDF is asked for.
        QVERIFY(id > 0 && !title.isEmpty());

        DocumentPdfRemoteDataSource pdfs;
        // The request carries an id but not the kind of document, so the ids of the four lists
        // must not collide, or the PDF of another kind could come back.
        const ApiResult<GeneratedPdf> pdf = await(ready(pdfs).generateConsultationDocumentPdf(id));
        QVERIFY2(pdf.succeeded, qPrintable(pdf.joinedMessages()));
        const QString text = testing::pdfText(QByteArray::fromBase64(pdf.data->pdf.toLatin1())).simplified();
        QVERIFY2(text.contains(title), qPrintable(text));
        // Checks the three other titles of the same consultation. A PDF of the whole consultation
        // would hold the right title too, and this is what tells it apart.
        for (auto other = documents.cbegin(); other != documents.cend(); ++other)
            if (other.key() != list)
                QVERIFY2(!text.contains(other->second), qPrintable(other.key() + QStringLiteral(": ") + text));
    }

    void anUpdatedConsultationReplacesWhatItRecorded()
    {
        // A new patient has no history, so the lists below can be expected in full instead of
        // being compared with a reading taken before.
        const int patientId = createPatient(QStringLiteral("21/11/1990"));
        const auto [firstId, firstName] = drug(20);
        const auto [secondId, secondName] = drug(21);
        const int id = create(consultation(patientId, {{1, QStringLiteral("Poids"), QStringLiteral("80")}},
                                           {line(firstId, QStringLiteral("1 comprimé le matin"), {}),
                                            line(secondId, QStringLiteral("1 comprimé le soir"), {})}));
        // Neither line has an end date, so both count as current.
        QCOMPARE(treatments(patientId).size(), 2);

        // The doctor stops the first treatment, then corrects the weight and drops the second line.
        Consultation saved = read(id);
        // The line's id has to come from the consultation read back, since the one built above had
        // none from the server.
        const qint64 stopped = saved.medicalPrescriptions.first()->lines.at(0).id;
        // The stop goes to the server after saved was read, so saved does not know of it. Sending
        // saved afterwards must not set the treatment running again.
        const ApiResult<bool> stop = await(prescriptions().stopTreatment(stopped));
        QVERIFY2(stop.succeeded, qPrintable(stop.joinedMessages()));
        saved.trackingDataValues.first().value = QStringLiteral("79");
        // Index 1 is the second line. The stopped one at index 0 stays, so the update still sends
        // it.
        saved.medicalPrescriptions.first()->lines.removeAt(1);
        const ApiResult<int> updated = await(consultations().updateConsultation(saved));
        QVERIFY2(updated.succeeded, qPrintable(updated.joinedMessages()));

        QCOMPARE(recordValue(recordValues(patientId), 1), QStringLiteral("79"));
        // One point and not two: the corrected 79 takes the place of 80 instead of following it.
        QCOMPARE(chart(patientId, 1), QStringList{QStringLiteral("79")});
        // A stopped treatment stays stopped; a line taken out is no longer taken.
        QCOMPARE(treatments(patientId), QStringList());
    }

    void aMeasureDeletedFromTheRecordLeavesTheConsultationToo_data()
    {
        // The two rows differ in what remains after the deletion: nothing for the new patient, the
        // earlier weights for the other.
        QTest::addColumn<bool>("newPatient");
        QTest::newRow("a patient created today") << true;
        QTest::newRow("a patient of the practice") << false;
    }
    void aMeasureDeletedFromTheRecordLeavesTheConsultationToo()
    {
        QFETCH(bool, newPatient);
        const int patientId = newPatient ? createPatient(QStringLiteral("30/01/1975")) : seededPatient();
        const QStringList weightsBefore = chart(patientId, 1);
        // Another patient of the practice, whose record is numbered from his own id.
        const int neighbour = practice().part<PatientStore>().active().at(9)->id;
        // Each entry pairs id and value, such as 12=84, so a change of number is noticed as well
        // as a change of value.
        QStringList neighbourBefore;
        for (const TrackingDataValue &v : recordValues(neighbour))
            neighbourBefore << QString::number(v.id) + QLatin1Char('=') + v.value;
        const int id = create(consultation(patientId, {{1, QStringLiteral("Poids"), QStringLiteral("90")}}, {}));
        // The id is taken from the record and not from the consultation, as the deletion starts
        // from the record's screen.
        int valueId = 0;
        for (const TrackingDataValue &v : recordValues(patientId))
            if (v.trackingDataId == 1)
                valueId = v.id;
        QVERIFY(valueId > 0);

        const ApiResult<bool> deleted = await(tracking().deleteTrackingValue(valueId));
        QVERIFY2(deleted.succeeded, qPrintable(deleted.joinedMessages()));
        // The chart is as it was; the record shows the weight measured before, if any.
        QCOMPARE(chart(patientId, 1), weightsBefore);
        // Once 90 is gone, the record falls back on the last weight of the earlier chart, or on
        // nothing for a patient who had none.
        QCOMPARE(recordValue(recordValues(patientId), 1), weightsBefore.isEmpty() ? QString() : weightsBefore.last());
        // Only that value went.
        QStringList neighbourAfter;
        for (const TrackingDataValue &v : recordValues(neighbour))
            neighbourAfter << QString::number(v.id) + QLatin1Char('=') + v.value;
        // Deleting by identifier alone could hit a value of someone else's record, so another
        // patient's list must be the same before and after.
        QCOMPARE(neighbourAfter, neighbourBefore);
        // The consultation no longer holds it, so saving it again brings nothing back.
        Consultation saved = read(id);
        // The weight was the one measure of this consultation, so none is left.
        QCOMPARE(saved.trackingDataValues.size(), 0);
        // Saves the consultation as just read. If it still held the weight, this update would put
        // the value back in the chart.
        const ApiResult<int> updated = await(consultations().updateConsultation(saved));
        QVERIFY(updated.succeeded);
        QCOMPARE(chart(patientId, 1), weightsBefore);
    }

    void aNewPatientsRecordIsReadyForUse()
    {
        const int patientId = createPatient(QStringLiteral("05/06/2019"));
        MedicalComponentRemoteDataSource antecedents;
        // Both values of the component type have to give the same five categories for a new
        // patient.
        for (int componentType : {5, -1}) {
            const ApiResult<MedicalComponentCategories> categories =
                await(ready(antecedents).fetchPatientMedicalComponents(patientId, componentType));
            QVERIFY(categories.succeeded);
            QStringList names;
            for (const auto &category : *categories.data) {
                names << category->name;
                // The categories exist from the start but hold nothing yet.
                QVERIFY(category->components.isEmpty());
            }
            // The list stands in extra parentheses because the preprocessor would otherwise take
            // the commas between its braces as separators of macro arguments.
            QCOMPARE(names, (QStringList{"Antécédents médicaux", "Antécédents chirurgicaux", "Allergies",
                                         "Antécédents familiaux", "Antécédents psychiatriques"}));
        }
        // So an antecedent can be added to one of them, and is there when the record reads again.
        const ApiResult<MedicalComponentCategories> categories =
            await(antecedents.fetchPatientMedicalComponents(patientId, 5));
        MedicalComponent allergy;
        allergy.patientId = patientId;
        // Position 2 is "Allergies" in the order checked above. The category's id belongs to this
        // patient's record, so it is read and not written as a constant.
        allergy.medicalComponentCategoryId = categories.data->at(2)->id;
        allergy.description = QStringLiteral("Allergie aux arachides");
        const ApiResult<int> added = await(antecedents.createMedicalComponent(allergy));
        QVERIFY2(added.succeeded, qPrintable(added.joinedMessages()));
        const ApiResult<MedicalComponentCategories> again =
            await(antecedents.fetchPatientMedicalComponents(patientId, 5));
        // Reads the record again rather than trusting the reply to the creation, and finds the
        // antecedent in the category it was added to.
        QCOMPARE(again.data->at(2)->components.size(), 1);
        QCOMPARE(again.data->at(2)->components.first()->description, QStringLiteral("Allergie aux arachides"));

        // A child born in 2019 who was never seen here has an empty vaccination book.
        VaccinationRemoteDataSource vaccinations;
        const ApiResult<QList<VaccineInjection>> book = await(ready(vaccinations).fetchPatientInjections(patientId));
        QVERIFY(book.succeeded);
        // Success with an empty list, not a failure: a patient without injections still has a book
        // that can be opened.
        QCOMPARE(book.data->size(), 0);
        // As are its measures and treatments.
        QCOMPARE(recordValues(patientId).size(), 0);
        QCOMPARE(treatments(patientId), QStringList());
    }
};

// Generates the program's main(). The class is declared in this .cpp, so its meta-object code has
// to be included after it.
QTEST_MAIN(TestDemoPractice)
#include "tst_demo_practice.moc"
