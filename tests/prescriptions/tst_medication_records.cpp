// The medication records read and written as the back-end expects them.
#include "frame/core/Clock.h"
#include "consultations/documents/MedicationPrescription.h"
#include "prescriptions/medication/MedicationPrescriptionState.h"
#include "patients/treatments/PrescriptionSummary.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

// Compared as a list, the result checks key order as well as presence, since the walk follows the
// order in which OrderedJson holds its keys.
QStringList keysOf(const OrderedJson &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

Json summaryLineJson()
{
    return Json::parse(R"({"id": 41, "posology": "1 comprimé matin et soir pendant 7 jours", "packageQuantity": 2,
        "medicationName": "Amoxicilline 1 g, comprimé dispersible", "startDate": "2025-03-05",
        "endDate": "2025-03-12", "treatmentDuration": 7, "longTermIllness": true, "chronic": false,
        "medicationId": 3021})");
}

// Both lines start from summaryLineJson; the second becomes id 42 with a null endDate, so one
// summary covers a line with an end date and a line without.
Json summaryJson()
{
    Json s = Json::parse(R"({"id": 9, "title": "Ordonnance médicamenteuse du 05/03/2025", "longTermIllness": true,
        "chronic": true, "renewable": 1, "lines": [], "adviceLines": [{"id": 3, "advice": "Boire beaucoup"}]})");
    s["lines"].push_back(summaryLineJson());
    Json second = summaryLineJson();
    second["id"] = 42;
    second["endDate"] = nullptr;
    s["lines"].push_back(second);
    return s;
}

// Sets a dotted path ("lines.0.endDate") to a value, or removes it for a discarded value.
void setAt(Json &root, const QString &path, const Json &value)
{
    const QStringList parts = path.split(QLatin1Char('.'));
    // A pointer, because the walk has to move on to a new node at each step and a reference cannot
    // be rebound.
    Json *at = &root;
    // Stops one part early, so that at ends on the parent of the last part: "lines.0.endDate" goes
    // to lines, then to element 0, and leaves "endDate" for the write or the erase. The last part
    // is therefore taken as an object key, and a path cannot end in an array index.
    for (int i = 0; i + 1 < parts.size(); ++i) {
        bool isIndex = false;
        // A part that parses as a number picks an array element, anything else an object key. The
        // parents named in a path must already exist: operator[] would add a missing key as null
        // instead of failing, and the row would then break something other than it says.
        const int index = parts[i].toInt(&isIndex);
        at = isIndex ? &(*at)[size_t(index)] : &(*at)[parts[i].toStdString()];
    }
    // A discarded value stands for removal because null has to stay available as a real value: a
    // missing key and a null one are separate cases in the tables below.
    if (value.is_discarded())
        at->erase(parts.last().toStdString());
    else
        (*at)[parts.last().toStdString()] = value;
}

// Kept as text because it serves twice, as a record of its own and as the medication nested in
// templateLineJson.
const char *medicationText = R"({"id": 3021, "cisCode": "61234567", "denomination": "Amoxicilline 1 g, comprimé dispersible",
    "pharmaceuticalForm": "comprimé dispersible", "administrationRoutes": "orale",
    "marketingAuthorisationStatus": "Autorisation active", "typeOfAuthorisationProcedure": "Procédure nationale",
    "marketingStatus": "Commercialisée", "marketingAuthorisationDate": "12/04/2009", "bdmStatus": null,
    "europeanAuthorisationNumber": null, "holders": "Maghreb Santé", "reinforcedSurveillance": "Non"})";

// The drug appears here as medicationId plus medicationName, with no nested medication object. The
// reader takes the denomination from that name, and the writer leaves the name out again.
Json lineJson()
{
    return Json::parse(R"({"id": 51, "createdBy": 2, "createdDate": "2025-03-05T10:00:00.000", "updatedBy": null,
        "updatedDate": null, "longTermIllness": true, "chronic": false, "renewable": 1, "medicalPrescriptionId": 9,
        "posology": "1 comprimé matin et soir pendant 7 jours", "packageQuantity": 2, "medicationId": 3021,
        "startDate": "2025-03-05", "endDate": null, "treatmentDuration": 7,
        "medicationName": "Amoxicilline 1 g, comprimé dispersible"})");
}

// The audit fields mirror those of lineJson: here the creation pair is null and the update pair is
// set, so between them the two records cover both states of both pairs.
Json adviceJson()
{
    return Json::parse(R"({"id": 6, "advice": "Boire beaucoup", "createdBy": null, "createdDate": null,
        "updatedBy": 4, "updatedDate": "2025-03-06T08:15:30.250", "longTermIllness": false, "chronic": true,
        "renewable": 0})");
}

// The documentType "anything" and the createdDate "ignored" have to get through the reader without
// an error, although neither comes back: the writer puts its own document type and a null date in
// their place.
Json prescriptionJson()
{
    Json p = Json::parse(R"({"id": 9, "title": "Ordonnance médicamenteuse du 05/03/2025",
        "documentType": "anything", "longTermIllness": true, "chronic": false, "renewable": 2, "lines": [],
        "advicePrescriptionLines": [], "createdBy": 2, "createdDate": "ignored", "updatedBy": null,
        "updatedDate": null})");
    p["lines"].push_back(lineJson());
    p["advicePrescriptionLines"].push_back(adviceJson());
    return p;
}

// Three fields differ in kind from lineJson: renewable and medicalPrescriptionId are null and must
// read as 0, and the missing end date is "" because a template line refuses null there.
Json templateLineJson()
{
    Json l = Json::parse(R"({"id": 71, "createdBy": 2, "createdDate": "2025-01-10T09:00:00.000", "updatedBy": null,
        "updatedDate": null, "longTermIllness": false, "chronic": false, "renewable": null,
        "medicalPrescriptionId": null, "posology": "1 comprimé 3 fois par jour", "packageQuantity": 1,
        "startDate": "2025-01-10", "endDate": "", "treatmentDuration": 0, "medicationId": 3021})");
    l["medication"] = Json::parse(medicationText);
    return l;
}

// The id 12 is in the input so that the tests can show that the writer drops it.
Json templateJson()
{
    Json t = Json::parse(R"({"id": 12, "model": "Angine bactérienne adulte", "longTermIllness": false,
        "chronic": false, "renewable": 0, "lines": []})");
    t["lines"].push_back(templateLineJson());
    return t;
}

// Every record behind one name, so that one table covers all their readers.
Json sampleOf(const QString &record)
{
    // The names here must match those in readAndWrite. A name without a branch falls through to
    // the summary in both, so a new record needs a branch in each of them.
    if (record == "prescription") return prescriptionJson();
    if (record == "line") return lineJson();
    if (record == "advice") return adviceJson();
    if (record == "medication") return Json::parse(medicationText);
    if (record == "template") return templateJson();
    if (record == "templateLine") return templateLineJson();
    return summaryJson();
}

// Goes through the typed record and back, so a key that the record does not hold cannot reach the
// output. An exception from fromJson passes straight to the caller, which the refusal test relies
// on.
OrderedJson readAndWrite(const QString &record, const Json &json)
{
    if (record == "prescription") return MedicationPrescription::fromJson(json).toJson();
    if (record == "line") return PrescriptionLine::fromJson(json).toJson();
    if (record == "advice") return AdviceLine::fromJson(json).toJson();
    if (record == "medication") return Medication::fromJson(json).toJson();
    if (record == "template") return MedicationTemplate::fromJson(json).toJson();
    if (record == "templateLine") return MedicationTemplateLine::fromJson(json).toJson();
    return PrescriptionSummary::fromJson(json).toJson();
}

} // namespace

// Qt Test runs the private slots as tests; a slot named like another with _data at the end fills
// the table for it, and the test then runs once for each row. The tests share no data members:
// they build their input afresh from the sample functions, and the installed clock is the one
// piece of state that could carry over.
class TestMedicationRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test row, also when a failed check has made the test return
    // early, so the fixed clock of newRecordsTakeTodayFromTheClock does not stay in place for
    // later tests.
    void cleanup() { installClock(nullptr); }

    void eachRecordIsWrittenInItsDocumentedOrder_data()
    {
        // The column names and types must match the QFETCH calls in the test; a mismatch shows up
        // at run time, not when compiling.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("prescription") << "prescription"
                                      << QStringList{"id", "title", "documentType", "longTermIllness", "chronic",
                                                     "renewable", "lines", "advicePrescriptionLines", "createdBy",
                                                     "createdDate", "updatedBy", "updatedDate"};
        // medicationName is in the sample but not in this list, so the test fails if the writer
        // starts to send it back.
        QTest::newRow("line") << "line"
                              << QStringList{"id", "createdBy", "createdDate", "updatedBy", "updatedDate",
                                             "longTermIllness", "chronic", "renewable", "medicalPrescriptionId",
                                             "posology", "packageQuantity", "medicationId", "startDate", "endDate",
                                             "treatmentDuration"};
        QTest::newRow("advice") << "advice"
                                << QStringList{"id", "advice", "createdBy", "createdDate", "updatedBy",
                                               "updatedDate", "longTermIllness", "chronic", "renewable"};
        QTest::newRow("medication")
            << "medication"
            << QStringList{"id", "cisCode", "denomination", "pharmaceuticalForm", "administrationRoutes",
                           "marketingAuthorisationStatus", "typeOfAuthorisationProcedure", "marketingStatus",
                           "marketingAuthorisationDate", "bdmStatus", "europeanAuthorisationNumber", "holders",
                           "reinforcedSurveillance"};
        // The sample's id is missing from this list because the template is written without it.
        QTest::newRow("template") << "template"
                                  << QStringList{"model", "longTermIllness", "chronic", "renewable", "lines"};
        // The same fifteen keys as a prescription line in the same order, with the whole
        // medication added at the end.
        QTest::newRow("template line")
            << "templateLine"
            << QStringList{"id", "createdBy", "createdDate", "updatedBy", "updatedDate", "longTermIllness",
                           "chronic", "renewable", "medicalPrescriptionId", "posology", "packageQuantity",
                           "medicationId", "startDate", "endDate", "treatmentDuration", "medication"};
    }
    void eachRecordIsWrittenInItsDocumentedOrder()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, keys);
        // The second pass below starts from this output, so the readers must also accept what the
        // writers leave out: a template without its id and a line without medicationName. If a
        // reader came to require either, the second reading would throw.
        const OrderedJson written = readAndWrite(record, sampleOf(record));
        QCOMPARE(keysOf(written), keys);
        // Read back, it writes the very same text.
        QCOMPARE(QString::fromStdString(readAndWrite(record, Json::parse(written.dump())).dump()),
                 QString::fromStdString(written.dump()));
    }

    // An audit date goes back to the back-end as it came, zone included.
    void auditDatesKeepTheirZone_data()
    {
        QTest::addColumn<QString>("date");
        // The three rows differ in the zone suffix alone. They also carry milliseconds, so a date
        // parsed and written again in a fixed format would fail on at least one of them.
        QTest::newRow("UTC") << "2025-03-05T10:00:07.250Z";
        QTest::newRow("offset") << "2025-03-05T10:00:07.250+01:00";
        QTest::newRow("no zone") << "2025-03-05T10:00:07.250";
    }
    void auditDatesKeepTheirZone()
    {
        QFETCH(QString, date);
        // The prescription cannot join this loop, since it writes its own two dates as null
        // whatever it was given.
        for (const char *record : {"line", "advice"}) {
            Json json = sampleOf(QString::fromLatin1(record));
            json["createdDate"] = date.toStdString();
            json["updatedDate"] = date.toStdString();
            const OrderedJson written = readAndWrite(QString::fromLatin1(record), json);
            QCOMPARE(QString::fromStdString(written["createdDate"].get<std::string>()), date);
            QCOMPARE(QString::fromStdString(written["updatedDate"].get<std::string>()), date);
        }
    }

    void writtenValuesKeepTheQuirksOfTheWire()
    {
        const OrderedJson p = readAndWrite("prescription", prescriptionJson());
        QCOMPARE(p["documentType"].get<std::string>(), std::string("DocumentType.medicalPrescription"));
        // Only the dates of the prescription itself are lost; its author ids and the dates of its
        // lines survive, as the next checks show.
        QVERIFY(p["createdDate"].is_null() && p["updatedDate"].is_null());
        QCOMPARE(p["createdBy"].get<int>(), 2);
        QVERIFY(p["updatedBy"].is_null());
        const OrderedJson &line = p["lines"][0];
        QCOMPARE(line["createdDate"].get<std::string>(), std::string("2025-03-05T10:00:00.000"));
        QVERIFY(line["endDate"].is_null());
        // The line holds a medication in memory, but on the wire it is reduced to medicationId.
        QVERIFY(!line.contains("medicationName") && !line.contains("medication") && !line.contains("isEditing"));
        QCOMPARE(p["advicePrescriptionLines"][0]["updatedDate"].get<std::string>(),
                 std::string("2025-03-06T08:15:30.250"));

        // The reader knows the drug by its id and name only.
        const MedicationPrescription read = MedicationPrescription::fromJson(prescriptionJson());
        QCOMPARE(read.lines[0].medication.denomination, std::optional<QString>("Amoxicilline 1 g, comprimé dispersible"));
        // cisCode is not part of a prescription line's JSON, so it must stay unset rather than
        // become an empty string.
        QCOMPARE(read.lines[0].medication.cisCode, std::nullopt);
        QCOMPARE(read.renewable, 2);

        // A line copied into a template: "" for no end date, the medication's id beside it.
        const MedicationTemplateLine copied = MedicationTemplateLine::fromPrescriptionLine(read.lines[0]);
        // QString compares a null string equal to an empty one, so this accepts either; the
        // written form below has to be a JSON string and not null.
        QCOMPARE(copied.endDate, QString());
        QCOMPARE(copied.medicationId, 3021);
        QCOMPARE(copied.toJson()["endDate"].get<std::string>(), std::string());

        // A template without lines, and a line's null numbers.
        Json empty = templateJson();
        // For a template, null lines and absent lines both mean an empty list. A prescription is
        // stricter and refuses null lines.
        empty["lines"] = nullptr;
        QVERIFY(MedicationTemplate::fromJson(empty).lines.isEmpty());
        empty.erase("lines");
        QVERIFY(MedicationTemplate::fromJson(empty).lines.isEmpty());
        const MedicationTemplateLine templateLine = MedicationTemplateLine::fromJson(templateLineJson());
        // The sample has null for both of these numbers; the record stores them as plain 0, so
        // null and 0 can no longer be told apart after reading.
        QCOMPARE(templateLine.renewable, 0);
        QCOMPARE(templateLine.medicalPrescriptionId, 0);
        QCOMPARE(templateLine.medication.holders, std::optional<QString>("Maghreb Santé"));
        QVERIFY(!readAndWrite("template", templateJson()).contains("id"));
    }

    void newRecordsTakeTodayFromTheClock()
    {
        // Must come before the records are made, as they take their date from the installed clock.
        // At 23:59 local time the date is one minute from turning, so a conversion that moved the
        // time forward, such as to UTC in a zone west of Greenwich, would give 6 March and fail.
        installClock(std::make_unique<FixedClock>(QDateTime(QDate(2025, 3, 5), QTime(23, 59))));
        const MedicationPrescription p = MedicationPrescription::withDefaults(0);
        // The title shows the date as day/month/year, while startDate below holds the same day as
        // 2025-03-05; the two formats must not be mixed up.
        QCOMPARE(p.title, QStringLiteral("Ordonnance médicamenteuse du 05/03/2025"));
        // A new prescription starts with one advice line whose text is empty, not with an empty
        // list.
        QCOMPARE(p.advicePrescriptionLines.size(), 1);
        QCOMPARE(p.advicePrescriptionLines[0].advice, QString());
        const PrescriptionLine line = PrescriptionLine::blank();
        QCOMPARE(line.startDate, QStringLiteral("2025-03-05"));
        QCOMPARE(line.packageQuantity, 1);
        // No end date is nullopt in a prescription line, whereas a template line uses an empty
        // string.
        QCOMPARE(line.endDate, std::nullopt);
    }

    void eachReaderRefusesWhatItCannotRead_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("value"); // JSON text; empty removes the key
        QTest::newRow("prescription without title") << "prescription" << "title" << "";
        QTest::newRow("prescription lines null") << "prescription" << "lines" << "null";
        // The value is parsed as JSON, so the escaped quotes make it the string "2" and not the
        // number 2. Readers must not convert text to numbers.
        QTest::newRow("prescription renewable as text") << "prescription" << "renewable" << "\"2\"";
        // A null author is accepted, as the sample's updatedBy shows, but one of the wrong type is
        // not.
        QTest::newRow("prescription author as text") << "prescription" << "createdBy" << "\"2\"";
        QTest::newRow("line without medication id") << "line" << "medicationId" << "";
        QTest::newRow("line posology null") << "line" << "posology" << "null";
        // Audit dates are written back as they came, yet the reader still has to check that they
        // parse.
        QTest::newRow("line date unparseable") << "line" << "createdDate" << "\"05/03/2025 10:00\"";
        // A fraction must be refused, not cut down to 1.
        QTest::newRow("line quantity fractional") << "line" << "packageQuantity" << "1.5";
        // The field may be null or text; being optional does not let a wrong type through as a
        // missing date.
        QTest::newRow("line end date a number") << "line" << "endDate" << "20250312";
        QTest::newRow("advice text null") << "advice" << "advice" << "null";
        QTest::newRow("advice date unparseable") << "advice" << "updatedDate" << "\"hier\"";
        QTest::newRow("medication without id") << "medication" << "id" << "";
        QTest::newRow("medication name a number") << "medication" << "denomination" << "12";
        QTest::newRow("template without model") << "template" << "model" << "";
        // Null or absent lines are fine for a template, so this row makes sure that the leniency
        // does not extend to other types.
        QTest::newRow("template lines an object") << "template" << "lines" << "{}";
        // The opposite of a prescription line, where a null endDate is valid.
        QTest::newRow("template line end date null") << "templateLine" << "endDate" << "null";
        QTest::newRow("template line without medication") << "templateLine" << "medication" << "";
        QTest::newRow("template line medication null") << "templateLine" << "medication" << "null";
        // The fault sits three levels down, so the error has to travel from the medication through
        // the line to the template without being swallowed.
        QTest::newRow("template line inner medication without id") << "template" << "lines.0.medication.id" << "";
    }
    void eachReaderRefusesWhatItCannotRead()
    {
        QFETCH(QString, record);
        QFETCH(QString, path);
        QFETCH(QString, value);
        Json broken = sampleOf(record);
        // An empty cell becomes the discarded marker that makes setAt erase the key. It has to be
        // caught before parsing, since an empty text is not valid JSON; an empty JSON string would
        // have to be given as two escaped quotes.
        setAt(broken, path, value.isEmpty() ? Json(Json::value_t::discarded) : Json::parse(value.toStdString()));
        // The row passes only for JsonError or a type derived from it; another exception fails it,
        // and so does a reader that returns normally.
        QVERIFY_THROWS_EXCEPTION(JsonError, readAndWrite(record, broken));
    }

    void durationsComeFromTheFirstCountWithAUnit_data()
    {
        QTest::addColumn<QString>("posology");
        QTest::addColumn<int>("days");
        // Whole numbers without a unit are passed over: 1 is followed by "comprimé" and 3 by
        // "fois", so the search goes on to 10 and "jours".
        QTest::newRow("days") << "1 comprimé 3 fois par jour pendant 10 jours" << 10;
        // The point after the unit is tolerated, and a week counts as 7 days: 2 x 7 = 14.
        QTest::newRow("weeks with a point") << "2 semaines." << 14;
        QTest::newRow("a month") << "1 mois" << 30;
        // A month is a flat 30 days, so twelve make 360 and not 365.
        QTest::newRow("twelve months") << "12 mois" << 360;
        QTest::newRow("no unit word") << "jusqu'à 5 boîtes" << 0;
        QTest::newRow("first match wins") << "pendant 10 jours puis 5 jours" << 10;
        // "1,5" must not be read as 1 or as 5; no other count precedes the unit, so the result is
        // 0.
        QTest::newRow("a comma is no number") << "1,5 jours" << 0;
        // The sign is kept and the result is not raised to 0, so callers can receive a negative
        // number of days.
        QTest::newRow("negative") << "-3 jours" << -3;
        // Unlike a whole number without a unit, a fraction ends the search: the valid "3 jours"
        // after it is not reached, and the result is 0, not 3.
        QTest::newRow("a fraction stops the walk") << "1.5 jours puis 3 jours" << 0;
        // The unit has to follow the count after a single space; with two, the 10 finds no unit
        // beside it.
        QTest::newRow("a double space") << "pendant 10  jours" << 0;
        QTest::newRow("capitals") << "10 JOURS" << 10;
        QTest::newRow("misspelt weeks") << "2 semains" << 14;
        // The exponent form is not expanded to 100 days.
        QTest::newRow("an exponent") << "1e2 jours" << 0;
        // The count itself does not fit an int, and the answer is 0 rather than a wrapped value.
        QTest::newRow("too many days") << "99999999999 jours" << 0;
        // Here the count fits an int but the days do not: 80000000 x 30 = 2400000000, above
        // 2147483647. The limit has to be checked on the product too.
        QTest::newRow("months beyond an int") << "80000000 mois" << 0;
        QTest::newRow("short unit") << "pendant 7 jrs." << 7;
        QTest::newRow("unit in English") << "3 months" << 90;
        // The count is the last word, so there is nothing after it to read as a unit; the search
        // must not step past the end.
        QTest::newRow("count at the end") << "pendant 10" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void durationsComeFromTheFirstCountWithAUnit()
    {
        QFETCH(QString, posology);
        QFETCH(int, days);
        QCOMPARE(durationFromPosology(posology), days);
    }

    void aSummaryRoundTripsInTheReplyOrder()
    {
        const PrescriptionSummary read = PrescriptionSummary::fromJson(summaryJson());
        QCOMPARE(read.id, 9);
        QCOMPARE(read.lines.size(), 2);
        QCOMPARE(read.lines[0].medicationName, QStringLiteral("Amoxicilline 1 g, comprimé dispersible"));
        QCOMPARE(read.lines[0].endDate, std::optional<QString>(QStringLiteral("2025-03-12")));
        QCOMPARE(read.lines[1].endDate, std::nullopt);
        QCOMPARE(read.adviceLines.first().advice, QStringLiteral("Boire beaucoup"));

        const OrderedJson written = read.toJson();
        QCOMPARE(keysOf(written), QStringList({"id", "title", "longTermIllness", "chronic", "renewable", "lines",
                                               "adviceLines"}));
        // This order differs from that of a prescription line: medicationId comes last and
        // medicationName is kept, so the two line writers cannot be swapped.
        QCOMPARE(keysOf(written["lines"][0]),
                 QStringList({"id", "posology", "packageQuantity", "medicationName", "startDate", "endDate",
                              "treatmentDuration", "longTermIllness", "chronic", "medicationId"}));
        QVERIFY(written["lines"][1]["endDate"].is_null());
        QCOMPARE(keysOf(written["adviceLines"][0]), QStringList({"id", "advice"}));
        // Compares the records by their own equality and not as text, so a field left out of the
        // writer shows up here if that equality covers it.
        QCOMPARE(PrescriptionSummary::fromJson(Json::parse(written.dump())), read);
    }

    void aSummaryReaderRefusesWhatItCannotRead_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("value"); // JSON text; empty removes the key
        QTest::newRow("no id") << "id" << "";
        QTest::newRow("id as text") << "id" << "\"9\"";
        QTest::newRow("no chronic, though not kept") << "chronic" << "";
        QTest::newRow("renewable as text") << "renewable" << "\"1\"";
        // A summary is as strict as a prescription about its lists: null is refused here, and a
        // missing list in the next row.
        QTest::newRow("lines null") << "lines" << "null";
        QTest::newRow("advice list missing") << "adviceLines" << "";
        QTest::newRow("line without id") << "lines.0.id" << "";
        QTest::newRow("line name null") << "lines.0.medicationName" << "null";
        // This row and the next break the second line, which shows that the reader checks beyond
        // the first element.
        QTest::newRow("line quantity as text") << "lines.1.packageQuantity" << "\"2\"";
        QTest::newRow("line end date a number") << "lines.1.endDate" << "12";
        QTest::newRow("line duration fractional") << "lines.0.treatmentDuration" << "7.5";
        QTest::newRow("advice text null") << "adviceLines.0.advice" << "null";
    }
    void aSummaryReaderRefusesWhatItCannotRead()
    {
        QFETCH(QString, path);
        QFETCH(QString, value);
        Json broken = summaryJson();
        // Follows the same convention as the other refusal test: an empty cell removes the key,
        // and anything else is parsed as JSON, so "null" sets a real null.
        setAt(broken, path, value.isEmpty() ? Json(Json::value_t::discarded) : Json::parse(value.toStdString()));
        QVERIFY_THROWS_EXCEPTION(JsonError, PrescriptionSummary::fromJson(broken));
    }
};

// Supplies a main that runs the tests without a GUI application. The .moc include has to stay
// below the class, because a Q_OBJECT class declared in a .cpp file gets its meta-object code from
// there.
QTEST_GUILESS_MAIN(TestMedicationRecords)
#include "tst_medication_records.moc"
