// The medication records read and written as the back-end expects them.
#include "prescriptions/medication/PrescriptionSummary.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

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
    Json *at = &root;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        bool isIndex = false;
        const int index = parts[i].toInt(&isIndex);
        at = isIndex ? &(*at)[size_t(index)] : &(*at)[parts[i].toStdString()];
    }
    if (value.is_discarded())
        at->erase(parts.last().toStdString());
    else
        (*at)[parts.last().toStdString()] = value;
}

} // namespace

class TestMedicationRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        QCOMPARE(keysOf(written["lines"][0]),
                 QStringList({"id", "posology", "packageQuantity", "medicationName", "startDate", "endDate",
                              "treatmentDuration", "longTermIllness", "chronic", "medicationId"}));
        QVERIFY(written["lines"][1]["endDate"].is_null());
        QCOMPARE(keysOf(written["adviceLines"][0]), QStringList({"id", "advice"}));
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
        QTest::newRow("lines null") << "lines" << "null";
        QTest::newRow("advice list missing") << "adviceLines" << "";
        QTest::newRow("line without id") << "lines.0.id" << "";
        QTest::newRow("line name null") << "lines.0.medicationName" << "null";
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
        setAt(broken, path, value.isEmpty() ? Json(Json::value_t::discarded) : Json::parse(value.toStdString()));
        QVERIFY_THROWS_EXCEPTION(JsonError, PrescriptionSummary::fromJson(broken));
    }
};

QTEST_GUILESS_MAIN(TestMedicationRecords)
#include "tst_medication_records.moc"
