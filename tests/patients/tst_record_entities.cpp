/*
 * Checks how the record's entities are read from and written to JSON, and how bounds, age and sex
 * become the French text shown to the user. The tests call the entities and free functions
 * directly, with neither a server nor a window. One valid tracking value is the base in which the
 * rows change or remove a single key. Ages are computed against a fixed day, 14 December 2026, so
 * the expected texts don't depend on the day of the run.
 */
#include "patients/pregnancy/Pregnancy.h"
#include "patients/record/CurrentTreatment.h"
#include "patients/record/PatientSummary.h"
#include "patients/record/TodoTask.h"
#include "patients/tracking/TrackingDataValue.h"

#include <QTest>

namespace {

// Builds a new object at each call, so a test can erase or replace a key without changing what
// another test reads.
Json recordValue()
{
    return Json::parse(R"({"value":"6.1","trackingDataId":7,"patientId":3,"id":70,
        "createdDate":"2026-11-02T09:30:00.000","trackingDataDescription":"HbA1c",
        "trackingDataIsDefault":false,"isInRange":false,"minValue":null,"maxValue":6.5,
        "trackingValueType":29})");
}

Patient bornOn(const QString &birthday, Gender gender = Gender::female)
{
    Patient p(gender);
    p.birthday = birthday;
    return p;
}

} // namespace

class TestRecordEntities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rangeText_data()
    {
        QTest::addColumn<QVariant>("min");
        QTest::addColumn<QVariant>("max");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("expected");
        // The bounds are printed as given and not put in order: 12,0 stays in front of 3,5
        // although it is the larger.
        QTest::newRow("both") << QVariant(12.0) << QVariant(3.5) << 5 << "12,0 - 3,5 mmol/L";
        QTest::newRow("min only") << QVariant(0.7) << QVariant() << 29 << "≥\u00a00,7 %";
        QTest::newRow("max only") << QVariant() << QVariant(5.0) << 5 << "≤\u00a05,0 mmol/L";
        QTest::newRow("neither") << QVariant() << QVariant() << 1 << "";
        QTest::newRow("unit C") << QVariant(36.1) << QVariant(37.8) << 4 << "36,1 - 37,8 °C";
    }
    void rangeText()
    {
        QFETCH(QVariant, min);
        QFETCH(QVariant, max);
        QFETCH(int, unit);
        QFETCH(QString, expected);
        TrackingDataDefinition d;
        if (min.isValid())
            d.minValue = min.toDouble();
        if (max.isValid())
            d.maxValue = max.toDouble();
        d.trackingValueType = TrackingDataType(unit);
        QCOMPARE(trackingRangeText(d), expected);
    }

    void recordValueReads()
    {
        const TrackingDataValue v = TrackingDataValue::fromRecordJson(recordValue());
        QCOMPARE(v.value, QStringLiteral("6.1"));
        QCOMPARE(v.trackingData->id, 7);
        QCOMPARE(v.trackingData->description, QStringLiteral("HbA1c"));
        QCOMPARE(v.trackingData->trackingValueType, TrackingDataType::Percent);
        QVERIFY(!v.trackingData->isInRange);
        QVERIFY(!v.trackingData->minValue);
        QCOMPARE(*v.trackingData->maxValue, 6.5);
        QCOMPARE(v.createdDate->date(), QDate(2026, 11, 2));
    }

    void recordValueLenientAndStrictKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("replacement"); // JSON, or empty to remove the key
        QTest::addColumn<bool>("reads");
        QTest::newRow("no isInRange reads as in range") << "isInRange" << "" << true;
        QTest::newRow("numeric text bound") << "maxValue" << R"("6.5")" << true;
        QTest::newRow("bound not a number") << "maxValue" << R"("six")" << false;
        QTest::newRow("unit 39") << "trackingValueType" << "39" << false;
        QTest::newRow("no description") << "trackingDataDescription" << "" << false;
        QTest::newRow("id as text") << "id" << R"("70")" << false;
        // An identifier must be a JSON number but may be written with a zero fraction, while a
        // bound also reads from numeric text such as "6.5".
        QTest::newRow("id written 70.0") << "id" << "70.0" << true;
    }
    void recordValueLenientAndStrictKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, replacement);
        QFETCH(bool, reads);
        Json value = recordValue();
        if (replacement.isEmpty())
            value.erase(key.toStdString());
        else
            value[key.toStdString()] = Json::parse(replacement.toStdString());
        bool ok = true;
        try {
            const TrackingDataValue v = TrackingDataValue::fromRecordJson(value);
            // The base object says false, so reading true here shows that the missing key was
            // replaced by its default. The other rows have nothing to check beyond reading or not.
            if (key == QLatin1String("isInRange"))
                QVERIFY(v.trackingData->isInRange);
        } catch (const AppError &) {
            // Only AppError counts as a refusal; an exception of another type would leave the test
            // function and not pass for one.
            ok = false;
        }
        QCOMPARE(ok, reads);
    }

    void valueSendsFourKeys()
    {
        const TrackingDataValue v = TrackingDataValue::fromRecordJson(recordValue());
        // The comparison is made on the dumped text, so the order of the keys counts as well as
        // their number. The description, the bounds and the unit must stay out.
        QCOMPARE(QString::fromStdString(v.toJson().dump()),
                 QStringLiteral(R"({"id":70,"value":"6.1","trackingDataId":7,"patientId":3})"));
    }

    void treatmentsAndNotesRequireTheirKeys()
    {
        QCOMPARE(CurrentTreatment::fromJson(Json::parse(R"({"id":4,"medicationName":"Doliprane","posology":"1/j"})"))
                     .medicationName,
                 QStringLiteral("Doliprane"));
        QVERIFY_THROWS_EXCEPTION(AppError, CurrentTreatment::fromJson(Json::parse(R"({"id":4,"medicationName":"D"})")));
        QVERIFY_THROWS_EXCEPTION(AppError, TodoTask::fromJson(Json::parse(R"({"id":4,"notes":null})")));
        // The leading 0 leaves no key in the text sent, which carries only patient 12 and the
        // note.
        QCOMPARE(QString::fromStdString(CreateTodoTaskRequest{0, 12, QStringLiteral("À faire")}.toJson().dump()),
                 QStringLiteral(R"({"patientId":12,"notes":"À faire"})"));
    }

    void pregnancyReads()
    {
        const Json json = Json::parse(R"({"id":2,"patientId":9,"createdDate":"2026-09-01T10:00:00.000",
            "lastPeriodDate":"2026-07-20T00:00:00.000","startDatePregnancy":null,"fetuseNumber":1,"childNumber":2,
            "estimatedDeliveryDate":"2027-04-26T00:00:00.000","endDatePregnancy":null,"outcomeType":null,
            "closeReason":null,"breastFeeding":false,"startDateBreastFeeding":null,"endDateBreastFeeding":null})");
        const Pregnancy p = Pregnancy::fromJson(json);
        QCOMPARE(p.patientId, 9);
        QCOMPARE(*p.lastPeriodDate, QDate(2026, 7, 20));
        QVERIFY(!p.startDatePregnancy);
        QCOMPARE(p.estimatedDeliveryDate, QDate(2027, 4, 26));
        Json bad = json;
        // The date fields that are null above were read without trouble, so the refusal here comes
        // from the outcome number alone.
        bad["outcomeType"] = 8;
        QVERIFY_THROWS_EXCEPTION(AppError, Pregnancy::fromJson(bad));
    }

    void ageText_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<QString>("expected");
        // The first birthday is a day away, so there is no whole year yet and the text falls back
        // to months. These are counted from December 2025 to December 2026, which gives 12
        // although the last one lacks a day.
        QTest::newRow("a day short of a year") << "15/12/2025" << "12 mois";
        QTest::newRow("one year") << "14/12/2025" << "1 an";
        QTest::newRow("years") << "03/02/1984" << "42 ans";
        // 2026 - 1990 is 36, but the birthday falls the day after the fixed day, so one year is
        // taken off.
        QTest::newRow("birthday tomorrow") << "15/12/1990" << "35 ans";
        QTest::newRow("newborn") << "01/12/2026" << "0 mois";
        QTest::newRow("one-digit day and month") << "5/3/1990" << "36 ans";
        QTest::newRow("none") << "" << "";
        QTest::newRow("not a date") << "1990-03-05" << "";
        QTest::newRow("does not exist") << "31/02/2020" << "";
        // A birth date after the fixed day gives an empty text, not a negative age or "0 mois".
        QTest::newRow("born tomorrow") << "15/12/2026" << "";
        QTest::newRow("born next year") << "14/12/2027" << "";
    }
    void ageText()
    {
        QFETCH(QString, birthday);
        QFETCH(QString, expected);
        QCOMPARE(patientAgeText(bornOn(birthday), QDate(2026, 12, 14)), expected);
    }

    void ageInMonths_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<int>("months");
        // From January 2017 to December 2026 there are 119 months, but 108 is expected: 9 whole
        // years times 12, the 11 months over being dropped. The tenth birthday then jumps straight
        // to 120.
        QTest::newRow("9 years 11 months") << "14/01/2017" << 108;
        QTest::newRow("tenth birthday") << "14/12/2016" << 120;
        // Before the first birthday the months themselves count: March to December gives 9.
        QTest::newRow("under a year") << "14/03/2026" << 9;
        QTest::newRow("no birthday") << "" << 0;
    }
    void ageInMonths()
    {
        QFETCH(QString, birthday);
        QFETCH(int, months);
        QCOMPARE(patientAgeInMonths(bornOn(birthday), QDate(2026, 12, 14)), months);
    }

    void summary()
    {
        Patient p = bornOn(QStringLiteral("14/12/2025"), Gender::male);
        p.id = 8;
        p.lastName = QStringLiteral("BENNANI");
        p.firstName = QStringLiteral("Youssef");
        const PatientSummary s = PatientSummary::of(p, QDate(2026, 12, 14));
        QCOMPARE(s.id, 8);
        QCOMPARE(s.fullName, QStringLiteral("BENNANI Youssef"));
        QCOMPARE(s.sexText, QStringLiteral("Sexe\u00a0: Masculin"));
        QCOMPARE(s.ageText, QStringLiteral("1 an"));
        QCOMPARE(patientSexText(bornOn({}, Gender::female)), QStringLiteral("Sexe\u00a0: Féminin"));
        // For this gender the whole text is empty, label included, so no "Sexe" is left standing
        // without a value.
        QCOMPARE(patientSexText(bornOn({}, Gender::other)), QString());
    }
};

QTEST_GUILESS_MAIN(TestRecordEntities)
#include "tst_record_entities.moc"
