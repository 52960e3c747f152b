// The records a consultation carries and their JSON, without a window.
#include "consultations/Consultation.h"
#include "frame/text/Formats.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The value goes through text, so the fromJson readers get a Json as if parsed from a reply, not
// the OrderedJson the tests build. Nulls, numbers and nested arrays survive the trip; a string
// that is not valid UTF-8 would make dump() throw, so the accented literals depend on the source
// being compiled as UTF-8.
Json parsed(const OrderedJson &value)
{
    return Json::parse(value.dump());
}

// Keys come out in iteration order, which for an OrderedJson is the order of insertion. Comparing
// the result with a QStringList therefore fails on a missing key, an extra key or a changed
// position.
QStringList keysOf(const OrderedJson &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

// Leaves out "content" on purpose: one test adds valid Base64 and another leaves it absent or adds
// text that does not decode. The date is day first, 4 March 2025.
OrderedJson savedDocument()
{
    OrderedJson d;
    d["id"] = 41;
    d["title"] = "Résultats HbA1c.pdf";
    d["contentType"] = "Analyses biologiques";
    d["patientId"] = 7;
    d["consultationId"] = 12;
    d["date"] = "04/03/2025";
    d["note"] = "HbA1c à 8,1 %";
    return d;
}

// A reopened consultation shows each value under its definition's name
// and unit, as the back-end sends them inside the value.
OrderedJson trackingValue(const char *description, int unit)
{
    OrderedJson definition;
    definition["id"] = 3;
    definition["description"] = description;
    // The unit travels as a number. The tests pass 20, which must read back as "kgm2", and 39,
    // which the reader does not accept.
    definition["trackingValueType"] = unit;
    definition["isDefault"] = true;
    definition["isInRange"] = false;
    definition["minValue"] = 18.5;
    // Sent as text while minValue is a number. The reader has to turn both into doubles, 18.5 and
    // 25.0.
    definition["maxValue"] = "25";
    OrderedJson v;
    v["id"] = 91;
    v["value"] = "27.43";
    v["trackingDataId"] = 3;
    v["patientId"] = 7;
    v["consultationId"] = 12;
    v["createdDate"] = "2025-03-04T09:30:00.000";
    v["createdBy"] = 2;
    v["trackingData"] = definition;
    return v;
}

} // namespace

// QtTest runs each private slot as a test, except those ending in _data, which fill the row table
// for the slot of the same name. The pairs must keep matching names, or QFETCH finds no column.
class TestConsultationRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNewConsultationIsWrittenWithItsDefaultsInOrder()
    {
        const OrderedJson out = Consultation::withDefaults().toJson();
        QCOMPARE(keysOf(out), (QStringList{"id", "patientId", "userId", "date", "title", "model", "subject",
                                           "examination", "exam", "medicalPrescriptions", "trackingDataValues",
                                           "biologicalPrescriptions", "imagingPrescriptions",
                                           "paramedicalPrescriptions", "medicalLetters", "externalDocuments",
                                           "dentalCares"}));
        const QDate today = QDate::currentDate();
        QCOMPARE(out["id"].get<int>(), 0);
        // The same day is written in two forms: ISO in "date", and the formatDate form inside the
        // title.
        QCOMPARE(QString::fromStdString(out["date"].get<std::string>()), formatIsoDate(today));
        QCOMPARE(QString::fromStdString(out["title"].get<std::string>()),
                 QStringLiteral("Consultation du ") + formatDate(today));
        QCOMPARE(out["model"].get<std::string>(), std::string());
        QCOMPARE(out["dentalCares"].size(), size_t(0));
        QVERIFY(out["medicalPrescriptions"].is_array());
    }

    // Covers what the reader tolerates: optional texts that are absent or null, and a date that is
    // not zero-padded.
    void aReadConsultationKeepsItsDateAndDropsTheModel()
    {
        OrderedJson in = Consultation::withDefaults().toJson();
        in["id"] = 5;
        // Unpadded on purpose. If the reader parsed and reformatted the date it would come back as
        // 2024-01-09; the test expects the text exactly as sent.
        in["date"] = "2024-1-9";
        in["model"] = "Modèle suivi";
        // One optional key is absent and the next is null; both must read as an empty string
        // instead of failing the whole consultation.
        in.erase("subject");
        in["exam"] = nullptr;
        const Consultation c = Consultation::fromJson(parsed(in));
        QCOMPARE(c.id, 5);
        QCOMPARE(c.date, QStringLiteral("2024-1-9"));
        QCOMPARE(c.model, QString());
        QCOMPARE(c.subject, QString());
        QCOMPARE(c.exam, QString());
        QCOMPARE(c.toJson()["model"].get<std::string>(), std::string());
    }

    void aReplyWithoutARequiredKeyIsRefused_data()
    {
        QTest::addColumn<QString>("key");
        // These keys must be present and not null. "subject" and "exam" are not among them, since
        // the test above reads a consultation without them.
        for (const char *key : {"id", "patientId", "date", "title", "medicalPrescriptions", "trackingDataValues",
                                "externalDocuments", "dentalCares"})
            QTest::newRow(key) << QString::fromUtf8(key);
    }
    // Each key is tried twice, first absent and then null, because a reader that checks only for
    // presence would let the null through. The input is rebuilt in between so that the second case
    // differs from a full record by that one null.
    void aReplyWithoutARequiredKeyIsRefused()
    {
        QFETCH(QString, key);
        OrderedJson in = Consultation::withDefaults().toJson();
        in.erase(key.toStdString());
        QVERIFY_THROWS_EXCEPTION(JsonError, Consultation::fromJson(parsed(in)));
        in = Consultation::withDefaults().toJson();
        in[key.toStdString()] = nullptr;
        QVERIFY_THROWS_EXCEPTION(JsonError, Consultation::fromJson(parsed(in)));
    }

    void aConsultationsTrackingValueKeepsItsDefinition()
    {
        OrderedJson in = Consultation::withDefaults().toJson();
        // The defaults already hold an empty array under this key, so the pushed value becomes its
        // only element.
        in["trackingDataValues"].push_back(trackingValue("IMC", 20));
        const Consultation c = Consultation::fromJson(parsed(in));
        QCOMPARE(c.trackingDataValues.size(), 1);
        const TrackingDataValue &v = c.trackingDataValues.first();
        QCOMPARE(v.id, 91);
        QCOMPARE(v.value, QStringLiteral("27.43"));
        QCOMPARE(v.trackingData->id, 3);
        QCOMPARE(v.trackingData->description, QStringLiteral("IMC"));
        QCOMPARE(v.trackingData->unitName(), QStringLiteral("kgm2"));
        QVERIFY(v.trackingData->isDefault);
        // The fixture sends true for isDefault and false for isInRange, so a reader that swapped
        // the two flags would fail here.
        QVERIFY(!v.trackingData->isInRange);
        QCOMPARE(v.trackingData->minValue, std::optional<double>(18.5));
        QCOMPARE(v.trackingData->maxValue, std::optional<double>(25.0));
        QCOMPARE(v.createdBy, std::optional<int>(2));
        QVERIFY(v.createdDate && v.createdDate->isValid());
        // Written back, it carries only its four keys.
        QCOMPARE(keysOf(c.toJson()["trackingDataValues"][0]),
                 (QStringList{"id", "value", "trackingDataId", "patientId"}));
    }

    // Separates two cases: a value with no definition at all makes the whole consultation fail,
    // while a definition that is present but unusable does not.
    void aTrackingValueWithoutItsDefinitionFailsTheConsultation()
    {
        OrderedJson in = Consultation::withDefaults().toJson();
        OrderedJson value = trackingValue("Poids", 1);
        value.erase("trackingData");
        in["trackingDataValues"].push_back(value);
        QVERIFY_THROWS_EXCEPTION(JsonError, Consultation::fromJson(parsed(in)));
        // A definition the reader cannot take stands as the blank one.
        in = Consultation::withDefaults().toJson();
        value = trackingValue("Poids", 39);
        in["trackingDataValues"].push_back(value);
        const Consultation c = Consultation::fromJson(parsed(in));
        // "Poids" was sent, so an empty description shows that the whole definition was replaced,
        // not only its unit.
        QCOMPARE(c.trackingDataValues.first().trackingData->description, QString());
    }

    void anImportedDocumentIsReadAsDdMmAndWrittenIso()
    {
        OrderedJson in = savedDocument();
        in["content"] = QByteArray("%PDF-1.4 test").toBase64().toStdString();
        const ExternalDocument d = ExternalDocument::fromJson(parsed(in));
        // Day and month are both 12 or less, so reading 04/03/2025 month first would also give a
        // valid date, 3 April. Only this comparison tells the two apart.
        QCOMPARE(d.date, QDate(2025, 3, 4));
        QVERIFY(d.contentLoaded);
        QCOMPARE(d.content, QByteArray("%PDF-1.4 test"));
        const OrderedJson out = d.toJson();
        QCOMPARE(keysOf(out), (QStringList{"id", "title", "contentType", "patientId", "consultationId", "date",
                                           "content", "createdBy", "createdDate", "updatedBy", "updatedDate",
                                           "note"}));
        QCOMPARE(out["date"].get<std::string>(), std::string("2025-03-04"));
        // Unset dates and unset users are written differently here: the date is the four-letter
        // text "null", the user a real JSON null.
        QCOMPARE(out["createdDate"].get<std::string>(), std::string("null"));
        QVERIFY(out["createdBy"].is_null());
        QCOMPARE(out["content"].get<std::string>(), QByteArray("%PDF-1.4 test").toBase64().toStdString());
    }

    void aDocumentReadWithoutItsBytesIsMarkedUnloaded_data()
    {
        QTest::addColumn<QString>("content"); // "-" for absent
        QTest::newRow("absent") << QStringLiteral("-");
        // The percent sign is outside the Base64 alphabet. Such content must not throw; it gives
        // the same result as an absent key.
        QTest::newRow("not Base64") << QStringLiteral("%%%not base64%%%");
    }
    void aDocumentReadWithoutItsBytesIsMarkedUnloaded()
    {
        QFETCH(QString, content);
        OrderedJson in = savedDocument();
        if (content != QLatin1String("-"))
            in["content"] = content.toStdString();
        const ExternalDocument d = ExternalDocument::fromJson(parsed(in));
        QVERIFY(d.content.isEmpty());
        // The flag is checked apart from the empty bytes, because content alone does not say
        // whether anything was loaded.
        QVERIFY(!d.contentLoaded);
    }

    void mimeTypesFollowTheExtension_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("mime");
        // The upper-case extension shows that matching ignores case; the next row, a.b.jpeg, shows
        // that the part after the last dot counts.
        QTest::newRow("jpg") << "scan.JPG" << "image/jpeg";
        QTest::newRow("jpeg") << "a.b.jpeg" << "image/jpeg";
        QTest::newRow("png") << "photo.png" << "image/png";
        QTest::newRow("svg") << "schema.svg" << "image/svg+xml";
        QTest::newRow("webp") << "x.webp" << "image/webp";
        QTest::newRow("pdf") << "bilan.pdf" << "application/pdf";
        // This title has no dot at all, yet it gives the PDF type, whereas the unknown extension
        // docx gives the generic one.
        QTest::newRow("none") << "pdf" << "application/pdf";
        QTest::newRow("other") << "notes.docx" << "application/octet-stream";
    }
    void mimeTypesFollowTheExtension()
    {
        QFETCH(QString, title);
        QFETCH(QString, mime);
        ExternalDocument d = ExternalDocument::blank();
        d.title = title;
        QCOMPARE(mimeTypeOfDocument(d), mime);
        // contentType holds a document category, not a MIME type, so the expected MIME type above
        // follows from the title alone.
        QCOMPARE(ExternalDocument::blank().contentType, QStringLiteral("Ordonnance"));
        QCOMPARE(externalDocumentCategories().size(), 11);
    }

    void aMedicationPrescriptionRoundTrips()
    {
        MedicationPrescription p = MedicationPrescription::withDefaults(0);
        QCOMPARE(p.title, QStringLiteral("Ordonnance médicamenteuse du ") + formatDate(QDate::currentDate()));
        // The defaults start with one advice line, which matters for the last check of this test.
        QCOMPARE(p.advicePrescriptionLines.size(), 1);
        PrescriptionLine line = PrescriptionLine::blank();
        QCOMPARE(line.startDate, formatIsoDate(QDate::currentDate()));
        QCOMPARE(line.packageQuantity, 1);
        line.id = 3;
        line.medication.id = 3412;
        line.medication.denomination = QStringLiteral("METFORMINE 850 mg");
        line.posology = QStringLiteral("1 cp matin et soir");
        // Set before writing so that the false expected after reading proves the editing state
        // does not travel through the JSON.
        line.isEditing = true;
        p.lines = {line};
        p.id = 9;
        const OrderedJson out = p.toJson();
        QCOMPARE(keysOf(out), (QStringList{"id", "title", "documentType", "longTermIllness", "chronic", "renewable",
                                           "lines", "advicePrescriptionLines", "createdBy", "createdDate",
                                           "updatedBy", "updatedDate"}));
        QCOMPARE(out["documentType"].get<std::string>(), std::string("DocumentType.medicalPrescription"));
        // A medication prescription writes an unset date as JSON null, unlike text prescriptions
        // and external documents, which write the text "null".
        QVERIFY(out["createdDate"].is_null());
        QVERIFY(out["lines"][0]["endDate"].is_null());
        // The nested medication is flattened to its id on writing: 3412 goes out as "medicationId"
        // and no "medication" object is sent.
        QVERIFY(!out["lines"][0].contains("medication"));
        QCOMPARE(out["lines"][0]["medicationId"].get<int>(), 3412);
        OrderedJson back = out;
        // On reading, the denomination comes from this flat key beside the line's other values, so
        // the test supplies it.
        back["lines"][0]["medicationName"] = "METFORMINE 850 mg";
        const MedicationPrescription read = MedicationPrescription::fromJson(parsed(back));
        QCOMPARE(read.id, 9);
        QCOMPARE(read.lines.size(), 1);
        QCOMPARE(read.lines[0].medication.denomination.value_or(QString()), QStringLiteral("METFORMINE 850 mg"));
        QVERIFY(!read.lines[0].isEditing);
        // An explicit empty array must stay empty; the default advice line is not put back.
        back["advicePrescriptionLines"] = OrderedJson::array();
        QVERIFY(MedicationPrescription::fromJson(parsed(back)).advicePrescriptionLines.isEmpty());
    }

    void textPrescriptionDatesAreTextsAndNullWhenUnset_data()
    {
        QTest::addColumn<QString>("createdDate"); // "-" absent, "~" JSON null
        QTest::addColumn<QString>("written");
        QTest::newRow("absent") << "-" << "null";
        QTest::newRow("json null") << "~" << "null";
        QTest::newRow("text null") << "null" << "null";
        // This row and the next three differ only in offset: none, Z, +01:00 and -03:30. Each must
        // come back character for character, so the offset may be neither dropped nor converted to
        // another zone.
        QTest::newRow("as we write it") << "2025-03-14 09:05:07.250" << "2025-03-14 09:05:07.250";
        QTest::newRow("in UTC") << "2025-03-14 09:05:07.250Z" << "2025-03-14 09:05:07.250Z";
        QTest::newRow("an hour ahead") << "2025-03-14 09:05:07.250+01:00" << "2025-03-14 09:05:07.250+01:00";
        QTest::newRow("behind, with minutes") << "2025-03-14 09:05:07.250-03:30" << "2025-03-14 09:05:07.250-03:30";
    }
    void textPrescriptionDatesAreTextsAndNullWhenUnset()
    {
        QFETCH(QString, createdDate);
        QFETCH(QString, written);
        OrderedJson in;
        in["id"] = 3;
        in["title"] = "Bilan HbA1c";
        in["prescription"] = "<p>HbA1c</p>";
        in["longTermIllness"] = false;
        in["consultationId"] = 12;
        in["createdBy"] = nullptr;
        if (createdDate == QLatin1String("~"))
            in["createdDate"] = nullptr;
        else if (createdDate != QLatin1String("-"))
            in["createdDate"] = createdDate.toStdString();
        const OrderedJson out = TextPrescription::fromJson(parsed(in)).toJson();
        // get<std::string>() throws on a JSON null, so this also checks that an unset date is
        // written as text.
        QCOMPARE(QString::fromStdString(out["createdDate"].get<std::string>()), written);
        QCOMPARE(out["updatedDate"].get<std::string>(), std::string("null"));
        QCOMPARE(keysOf(out), (QStringList{"id", "title", "prescription", "createdBy", "createdDate", "updatedBy",
                                           "updatedDate", "longTermIllness", "consultationId"}));
        // Text that is neither a date nor "null" is refused, not treated as unset.
        in["createdDate"] = "hier";
        QVERIFY_THROWS_EXCEPTION(JsonError, TextPrescription::fromJson(parsed(in)));
    }

    void aNewTextPrescriptionCarriesNow()
    {
        const TextPrescription p(QStringLiteral("Ordonnance biologique du 03/03/2025"));
        QCOMPARE(p.createdBy, std::optional<int>(0));
        const QString written = QString::fromStdString(p.toJson()["createdDate"].get<std::string>());
        // Checks the shape and not the moment: a space between date and time, exactly three
        // millisecond digits and no offset, as in the "as we write it" row above.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))
                    .match(written)
                    .hasMatch());
    }

    void lettersAndDentalCaresFollowTheirWireForms()
    {
        OrderedJson letter;
        letter["id"] = 4;
        letter["title"] = "Courrier au cardiologue";
        letter["letter"] = "<p>Cher confrère</p>";
        letter["createdBy"] = 9;
        const MedicalLetter l = MedicalLetter::fromJson(parsed(letter));
        // The 9 sent in the letter is not kept: createdBy reads as 0, and so does the
        // consultationId that was never sent.
        QCOMPARE(l.createdBy, 0);
        QCOMPARE(l.consultationId, 0);
        QCOMPARE(keysOf(l.toJson()), (QStringList{"id", "title", "letter", "createdBy", "createdDate", "updatedBy",
                                                  "updatedDate", "consultationId"}));

        OrderedJson care;
        care["id"] = 8;
        care["title"] = "Soin de la dent 36";
        care["note"] = nullptr;
        care["createdAt"] = "2025-03-14T09:05:07.250";
        care["userId"] = 2;
        care["consultationId"] = 12;
        care["actDefinitionId"] = 14;
        // The inner braces become an object because every element is a pair that starts with a
        // string; array() keeps the outer level a list even with a single tooth.
        care["teeth"] = OrderedJson::array({OrderedJson{{"id", 80}, {"toothNumber", 36}}});
        const DentalCare d = DentalCare::fromJson(parsed(care));
        QCOMPARE(d.actDefinitionLabel, QString());
        const OrderedJson out = d.toJson();
        QVERIFY(out["note"].is_null());
        // The label is neither needed on reading, where its absence gives an empty string, nor
        // sent back on writing.
        QVERIFY(!out.contains("actDefinitionLabel"));
        QCOMPARE(out["teeth"][0]["toothNumber"].get<int>(), 36);
        // Unlike the label, "teeth" is required, and its absence fails the whole record.
        care.erase("teeth");
        QVERIFY_THROWS_EXCEPTION(JsonError, DentalCare::fromJson(parsed(care)));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include has to follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConsultationRecords)
#include "tst_consultation_records.moc"
