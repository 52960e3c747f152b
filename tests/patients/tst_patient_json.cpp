/*
 * Pins down how patient data is read from and written to JSON: which keys are required, which
 * types are accepted, and how names, dates, sex and blood type are converted. The reading tests
 * start from a valid sample object, change one part of it and check either the value read or that
 * the reader raises. The writing tests build a Patient, turn it into a creation or save request
 * and compare the keys in order as well as the values. The readers differ in strictness and in
 * date format, so a rule shown for one of them does not carry over to the others.
 */
#include "patients/Patient.h"
#include "patients/PatientDetails.h"
#include "patients/pregnancy/Pregnancy.h"
#include "patients/PatientListItem.h"
#include "patients/PatientLite.h"
#include "patients/PatientRequests.h"

#include <QTest>

namespace {

// A valid list entry, built anew on every call so that a test may change its copy. The birthday is
// ISO with a time, unlike the day/month/year text in details() and lite().
Json listItem()
{
    return Json::parse(R"({"id": 7, "firstName": "Salma", "lastName": "BENNANI", "gender": "female",
        "bornCountry": {"id": 24, "name": "Maroc", "code": "MA"}, "address": "12 Rue Ibn Sina, Rabat",
        "birthday": "1990-12-01T00:00:00", "phone": null, "email": "salma@example.ma", "bloodType": 3})");
}

// A valid details answer that mixes filled, empty and null fields, so that one successful read
// already shows which nulls are accepted, such as email, pregnancy and the country code.
Json details()
{
    return Json::parse(R"({"id": 12, "firstName": "Jean", "lastName": "DUPONT", "maidenName": "",
        "address": "", "birthday": "05/03/1990", "gender": "male", "phone": "0612345678", "email": null,
        "occupation": null, "createdBy": null, "createdDate": "2024-01-02T10:00:00",
        "bornCountry": {"id": 16, "name": "France", "code": null}, "isSmoker": true, "isAlcoholic": false,
        "alcoholConsumption": null, "tobaccoConsumption": "10 par jour", "physicalActivity": null,
        "occupationRisk": null, "lifeStyle": null, "note": null, "bloodType": 6, "identityNumber": "BE123456",
        "isPregnant": false, "pregnancy": null, "hasDebt": true})");
}

Json lite()
{
    return Json::parse(R"({"id": 3, "firstName": "Omar", "lastName": "TAZI", "birthday": "02/01/1950"})");
}

// Runs `read` and reports whether it raised a JsonError or AppError.
template<typename F>
bool raises(F read)
{
    // Only AppError and types derived from it count as a refusal. Another exception, such as one
    // thrown by the JSON library itself, passes through instead of being reported as true.
    try {
        read();
    } catch (const AppError &) {
        return true;
    }
    return false;
}

// Lists the keys in the order the object holds them. OrderedJson keeps insertion order, so
// comparing this list also fixes the order in which a body is written.
QStringList keysOf(const OrderedJson &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

} // namespace

class TestPatientJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blankPatient()
    {
        const Patient patient;
        QCOMPARE(patient.gender, Gender::male);
        // The blank country id is 1 with an empty name. Starting a creation through
        // PatientCreationState replaces it with 24.
        QCOMPARE(patient.bornCountryId, 1);
        QCOMPARE(patient.bornCountry.id, 1);
        QVERIFY(patient.bornCountry.name.isEmpty());
        QCOMPARE(patient.lifestyle.bloodType, BloodType::UNKNOWN);
        QVERIFY(patient.createdDate.isValid());
        QCOMPARE(Patient(Gender::other).gender, Gender::other);
        const OrderedJson body = CreatePatientRequest::fromPatient(patient).toJson();
        // An unknown blood type is still sent, as 8, rather than left out or sent as null.
        QCOMPARE(body["bloodType"].get<int>(), 8);
    }

    void copyIsIndependent()
    {
        Patient patient;
        patient.firstName = QStringLiteral("Nadia");
        // Set to 5 so that the 0 in the copy proves copy() does not carry updatedBy over, while
        // the three flags set next are carried.
        patient.updatedBy = 5;
        patient.isPregnant = patient.isArchived = patient.hasDebt = true;
        patient.lifestyle.note = QStringLiteral("avant");
        Patient copy = patient.copy();
        QCOMPARE(copy.updatedBy, 0);
        QVERIFY(copy.isPregnant && copy.isArchived && copy.hasDebt);
        copy.firstName = QStringLiteral("Autre");
        // Changing the nested lifestyle checks that the copy has its own one; a shared lifestyle
        // would let this edit show up in the original.
        copy.lifestyle.note = QStringLiteral("après");
        copy.lifestyle.bloodType = BloodType::O_NEGATIVE;
        QCOMPARE(patient.firstName, QStringLiteral("Nadia"));
        QCOMPARE(patient.lifestyle.note, QStringLiteral("avant"));
        QCOMPARE(patient.lifestyle.bloodType, BloodType::UNKNOWN);
    }

    void capitalizeName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("one accented letter") << QStringLiteral("é") << QStringLiteral("É");
        QTest::newRow("accented upper") << QStringLiteral("ÉLODIE") << QStringLiteral("Élodie");
        // The whole text is treated as one word: the first letter is raised and the rest lowered,
        // so the part after the hyphen stays in lower case.
        QTest::newRow("mixed with hyphen") << QStringLiteral("jEAN-pierre") << QStringLiteral("Jean-pierre");
        QTest::newRow("already right") << QStringLiteral("Salma") << QStringLiteral("Salma");
    }
    void capitalizeName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        // The leading :: is needed because this test slot has the same name and would otherwise
        // hide the free function.
        QCOMPARE(::capitalizeName(typed), sent);
    }

    void birthdayForApi_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("sent");
        QTest::newRow("one-digit day and month") << QStringLiteral("5/3/1990") << QStringLiteral("1990-03-05");
        QTest::newRow("two digits") << QStringLiteral("25/12/2001") << QStringLiteral("2001-12-25");
        // Only day/month/year is converted. Text that is already ISO gives an empty string like
        // other unreadable input, so converting a birthday twice loses it.
        QTest::newRow("already iso") << QStringLiteral("1990-03-05") << QString();
        QTest::newRow("letters") << QStringLiteral("abc") << QString();
        QTest::newRow("empty") << QString() << QString();
        // The date must exist in the calendar: 31/02/2024 gives an empty string and is not moved
        // to a day in March.
        QTest::newRow("day that does not exist") << QStringLiteral("31/02/2024") << QString();
        QTest::newRow("two-digit year") << QStringLiteral("05/03/90") << QString();
    }
    void birthdayForApi()
    {
        QFETCH(QString, held);
        QFETCH(QString, sent);
        QCOMPARE(formatBirthdayForApi(held), sent);
    }

    void localDateTime()
    {
        // One-digit parts and 40 milliseconds show the padding: 9:07:03 and 40 ms become
        // 09:07:03.040, with no time zone suffix.
        const QDateTime moment(QDate(2024, 3, 5), QTime(9, 7, 3, 40));
        QCOMPARE(formatLocalDateTime(moment), QStringLiteral("2024-03-05T09:07:03.040"));
    }

    void creationBodyKeysAndValues()
    {
        Patient patient(Gender::female);
        patient.createdBy = 4;
        patient.createdDate = QDateTime(QDate(2024, 6, 1), QTime(8, 30, 0, 5));
        patient.firstName = QStringLiteral("élodie");
        patient.lastName = QStringLiteral("de la tour");
        patient.maidenName = QStringLiteral("martin");
        // Only the id is set here; bornCountry keeps its blank id of 1. The body must contain 24,
        // so a creation takes the country from bornCountryId.
        patient.bornCountryId = 24;
        patient.birthday = QStringLiteral("5/3/1990");
        patient.address = QStringLiteral("3 Rue Pasteur");
        patient.identityNumber = QStringLiteral("BE123");
        const OrderedJson body = CreatePatientRequest::fromPatient(patient).toJson();
        // Of the lifestyle fields only bloodType belongs to the creation body, and the keys must
        // come in exactly this order.
        QCOMPARE(keysOf(body),
                 QStringList({"createdBy", "createdDate", "firstName", "lastName", "maidenName", "gender",
                              "bornCountryId", "address", "birthday", "phone", "email", "occupation",
                              "identityNumber", "bloodType"}));
        QCOMPARE(body["createdBy"].get<int>(), 4);
        QCOMPARE(body["createdDate"].get<std::string>(), "2024-06-01T08:30:00.005");
        QCOMPARE(QString::fromStdString(body["firstName"].get<std::string>()), QStringLiteral("Élodie"));
        // The last name and maiden name are upper-cased in full, while the first name goes through
        // the one-capital rule: "élodie" becomes "Élodie".
        QCOMPARE(body["lastName"].get<std::string>(), "DE LA TOUR");
        QCOMPARE(body["maidenName"].get<std::string>(), "MARTIN");
        QCOMPARE(body["gender"].get<std::string>(), "female");
        QCOMPARE(body["bornCountryId"].get<int>(), 24);
        QCOMPARE(body["birthday"].get<std::string>(), "1990-03-05");
    }

    void saveBodyKeys()
    {
        Patient patient;
        patient.id = 12;
        patient.firstName = QStringLiteral("JEAN");
        // The two country fields disagree on purpose. The save body must contain 16, the id inside
        // bornCountry, where a creation would send bornCountryId. Code that edits the country has
        // to keep both in step.
        patient.bornCountryId = 1;
        patient.bornCountry = Country::make(16, QStringLiteral("France"), QStringLiteral("FR"));
        const OrderedJson body =
            SavePatientRequest::fromPatient(patient, 9, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5))).toJson();
        // Unlike a creation, a save has id, updatedBy and updatedDate but no createdBy,
        // createdDate or bloodType. The updating user and the moment come from the arguments, not
        // from the patient.
        QCOMPARE(keysOf(body),
                 QStringList({"id", "firstName", "lastName", "maidenName", "gender", "bornCountryId", "address",
                              "birthday", "phone", "email", "occupation", "updatedBy", "updatedDate",
                              "identityNumber"}));
        QCOMPARE(body["firstName"].get<std::string>(), "Jean");
        QCOMPARE(body["bornCountryId"].get<int>(), 16);
        QCOMPARE(body["updatedBy"].get<int>(), 9);
        QCOMPARE(body["updatedDate"].get<std::string>(), "2025-01-02T03:04:05.000");
    }

    void genderRoundTrip_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<int>("held");
        QTest::newRow("male") << QStringLiteral("male") << int(Gender::male);
        QTest::newRow("female") << QStringLiteral("female") << int(Gender::female);
        QTest::newRow("other") << QStringLiteral("other") << int(Gender::other);
        QTest::newRow("unknown text") << QStringLiteral("nonbinaire") << int(Gender::other);
        // Matching is case-sensitive, so "Female" is read as other. The original text is kept
        // beside it and must be written back as "Female", not as "female" or "other".
        QTest::newRow("different case") << QStringLiteral("Female") << int(Gender::other);
    }
    void genderRoundTrip()
    {
        QFETCH(QString, wire);
        QFETCH(int, held);
        Json item = listItem();
        item["gender"] = wire.toStdString();
        const PatientListItem read = PatientListItem::fromJson(item);
        QCOMPARE(int(read.gender), held);
        Json d = details();
        d["gender"] = wire.toStdString();
        const PatientDetails readDetails = PatientDetails::fromJson(d);
        QCOMPARE(int(readDetails.gender), held);

        // Written back, the patient is unchanged.
        Patient patient;
        patient.gender = readDetails.gender;
        // Both fields have to be carried over. With the gender alone, "nonbinaire" would be
        // written back as "other" and the recorded value would be lost.
        patient.unknownGenderText = readDetails.unknownGenderText;
        QCOMPARE(QString::fromStdString(CreatePatientRequest::fromPatient(patient).toJson()["gender"].get<std::string>()),
                 wire);
        QCOMPARE(QString::fromStdString(
                     SavePatientRequest::fromPatient(patient, 1, QDateTime::currentDateTime()).toJson()["gender"]
                         .get<std::string>()),
                 wire);
    }

    void chosenSexReplacesUnknownText()
    {
        Patient patient;
        patient.gender = Gender::other;
        patient.unknownGenderText = QStringLiteral("nonbinaire");
        // The unknown text is still set at this point. It counts only while the gender is other,
        // so female is written despite it; once the text is cleared, other is written as "other".
        patient.gender = Gender::female;
        QCOMPARE(CreatePatientRequest::fromPatient(patient).toJson()["gender"].get<std::string>(), "female");
        patient.gender = Gender::other;
        patient.unknownGenderText.clear();
        QCOMPARE(CreatePatientRequest::fromPatient(patient).toJson()["gender"].get<std::string>(), "other");
    }

    void listItemReads()
    {
        const PatientListItem item = PatientListItem::fromJson(listItem());
        QCOMPARE(item.id, 7);
        QCOMPARE(item.firstName, QStringLiteral("Salma"));
        QCOMPARE(item.lastName, QStringLiteral("BENNANI"));
        QCOMPARE(item.gender, Gender::female);
        QCOMPARE(item.birthday, QDate(1990, 12, 1));

        Json wholeFloat = listItem();
        // A whole number written as a float is accepted as an id: 7.0 reads as 7. The refusal
        // table below shows that 7.5 is not rounded.
        wholeFloat["id"] = 7.0;
        QCOMPARE(PatientListItem::fromJson(wholeFloat).id, 7);

        Json plainDate = listItem();
        plainDate["birthday"] = "1950-01-02";
        QCOMPARE(PatientListItem::fromJson(plainDate).birthday, QDate(1950, 1, 2));

        // A patient recorded without birth date has none; the page still reads.
        Json noDate = listItem();
        noDate["birthday"] = "";
        // An empty birthday gives an invalid QDate, so callers must check isValid() before using
        // it. A null or missing birthday is refused instead.
        QVERIFY(!PatientListItem::fromJson(noDate).birthday.isValid());
    }

    void listItemRefuses_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("replacement"); // JSON text; empty removes the key
        // These keys must be present. The loop leaves out phone and email, which may be null in a
        // valid entry but are still refused when they hold another type.
        for (const char *key : {"id", "firstName", "lastName", "gender", "bornCountry", "address", "birthday",
                                "bloodType"})
            QTest::newRow(qPrintable(QStringLiteral("without %1").arg(key))) << QString::fromLatin1(key) << QString();
        // The raw string includes the quotes because the replacement is parsed as JSON: "7" in
        // quotes is a text, while 7 alone would be a valid id.
        QTest::newRow("id as text") << "id" << R"("7")";
        QTest::newRow("id with fraction") << "id" << "7.5";
        QTest::newRow("firstName as number") << "firstName" << "3";
        QTest::newRow("gender null") << "gender" << "null";
        QTest::newRow("address null") << "address" << "null";
        // The list entry wants an ISO date, so the day/month/year form that the details and lite
        // readers take is an error here.
        QTest::newRow("birthday day/month/year") << "birthday" << R"("01/12/1990")";
        QTest::newRow("birthday not a date") << "birthday" << R"("abc")";
        QTest::newRow("birthday null") << "birthday" << "null";
        QTest::newRow("bloodType as text") << "bloodType" << R"("A+")";
        QTest::newRow("phone as number") << "phone" << "612";
        QTest::newRow("email as list") << "email" << "[]";
        QTest::newRow("country without code") << "bornCountry" << R"({"id": 24, "name": "Maroc"})";
        QTest::newRow("country id as text") << "bornCountry" << R"({"id": "24", "name": "Maroc", "code": "MA"})";
    }
    void listItemRefuses()
    {
        QFETCH(QString, key);
        QFETCH(QString, replacement);
        // Starts from a valid entry on each row, so the one changed key is the only possible cause
        // of the refusal.
        Json item = listItem();
        if (replacement.isEmpty())
            item.erase(key.toStdString());
        else
            item[key.toStdString()] = Json::parse(replacement.toStdString());
        QVERIFY(raises([&] { PatientListItem::fromJson(item); }));
    }

    void detailsReads()
    {
        const PatientDetails d = PatientDetails::fromJson(details());
        QCOMPARE(d.id, 12);
        // The details keep the birthday as the text received, while a list entry turns it into a
        // QDate.
        QCOMPARE(d.birthday, QStringLiteral("05/03/1990"));
        QCOMPARE(d.phone, std::optional<QString>(QStringLiteral("0612345678")));
        QVERIFY(!d.email && !d.occupation);
        QCOMPARE(d.bornCountryId, 16);
        QCOMPARE(d.bornCountryName, std::optional<QString>(QStringLiteral("France")));
        // A null country code is accepted here and becomes an empty optional.
        QVERIFY(!d.bornCountryCode);
        QVERIFY(d.isSmoker && !d.isAlcoholic);
        QCOMPARE(d.tobaccoConsumption, std::optional<QString>(QStringLiteral("10 par jour")));
        QCOMPARE(d.bloodType, BloodType::O_POSITIVE);
        QCOMPARE(d.identityNumber, QStringLiteral("BE123456"));
        QVERIFY(d.hasDebt && !d.isPregnant && !d.pregnancy);

        // Keys that may be absent altogether: texts then read as empty, flags as false and
        // optionals as unset. Compare the required keys in detailsRefuses_data.
        Json sparse = details();
        for (const char *key : {"identityNumber", "isPregnant", "hasDebt", "phone", "createdBy", "createdDate",
                                "pregnancy", "note"})
            sparse.erase(key);
        const PatientDetails s = PatientDetails::fromJson(sparse);
        QCOMPARE(s.identityNumber, QString());
        QVERIFY(!s.isPregnant && !s.hasDebt && !s.phone);

        Json pregnant = details();
        pregnant["isPregnant"] = true;
        pregnant["pregnancy"] = Json::parse(R"({"id": 4})");
        const PatientDetails p = PatientDetails::fromJson(pregnant);
        // The pregnancy is held as the JSON received, here just {"id": 4}, and is not checked
        // while the details are read.
        QVERIFY(p.isPregnant && p.pregnancy && (*p.pregnancy)["id"] == 4);
    }

    void detailsRefuses_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("replacement");
        for (const char *key : {"id", "firstName", "lastName", "maidenName", "address", "birthday", "gender",
                                "bornCountry", "isSmoker", "isAlcoholic", "bloodType"})
            QTest::newRow(qPrintable(QStringLiteral("without %1").arg(key))) << QString::fromLatin1(key) << QString();
        // The known codes include 0 for A_POSITIVE and 8 for UNKNOWN. The values just outside, 9
        // and -1, are refused rather than turned into UNKNOWN.
        QTest::newRow("bloodType 9") << "bloodType" << "9";
        QTest::newRow("bloodType -1") << "bloodType" << "-1";
        QTest::newRow("maidenName null") << "maidenName" << "null";
        QTest::newRow("isSmoker as text") << "isSmoker" << R"("oui")";
        QTest::newRow("country null") << "bornCountry" << "null";
        QTest::newRow("country without id") << "bornCountry" << R"({"name": "Maroc", "code": "MA"})";
        // Being optional covers only absence: hasDebt and createdBy may be missing, but a value of
        // the wrong type is still an error.
        QTest::newRow("hasDebt as text") << "hasDebt" << R"("non")";
        QTest::newRow("createdBy as text") << "createdBy" << R"("2")";
    }
    void detailsRefuses()
    {
        QFETCH(QString, key);
        QFETCH(QString, replacement);
        Json d = details();
        if (replacement.isEmpty())
            d.erase(key.toStdString());
        else
            d[key.toStdString()] = Json::parse(replacement.toStdString());
        QVERIFY(raises([&] { PatientDetails::fromJson(d); }));
    }

    // A pregnancy of another shape is the follow-up's failure alone: the
    // details read, and the pregnancy, as sent, is refused by its own reader.
    void aPregnancyOfAnotherShapeLeavesTheDetailsReadable_data()
    {
        QTest::addColumn<QString>("pregnancy");
        QTest::newRow("a text") << R"("x")";
        QTest::newRow("a list") << "[]";
        QTest::newRow("a number") << "5";
        QTest::newRow("a boolean") << "true";
    }
    void aPregnancyOfAnotherShapeLeavesTheDetailsReadable()
    {
        QFETCH(QString, pregnancy);
        Json d = details();
        d["isPregnant"] = true;
        d["pregnancy"] = Json::parse(pregnancy.toStdString());
        // Declared outside the lambda so that the result outlives the call. It may be dereferenced
        // below because a failing QVERIFY returns from the test first.
        std::optional<PatientDetails> read;
        QVERIFY(!raises([&] { read = PatientDetails::fromJson(d); }));
        QVERIFY(read->isPregnant);
        QVERIFY(read->pregnancy);
        QVERIFY(raises([&] { (void)Pregnancy::fromJson(*read->pregnancy); }));
    }

    void liteReadsAndWrites()
    {
        const PatientLite patient = PatientLite::fromJson(lite());
        QCOMPARE(patient, (PatientLite{3, QStringLiteral("Omar"), QStringLiteral("TAZI"), QStringLiteral("02/01/1950")}));
        const OrderedJson out = patient.toJson();
        // The birth date is read from "birthday" but written as "birthDate". The output therefore
        // cannot be fed back to fromJson, which raises when "birthday" is missing.
        QCOMPARE(keysOf(out), QStringList({"id", "firstName", "lastName", "birthDate"}));
        QCOMPARE(out["birthDate"].get<std::string>(), "02/01/1950");
        for (const char *key : {"id", "firstName", "lastName", "birthday"}) {
            Json missing = lite();
            missing.erase(key);
            // The key is passed as the failure message, since the loop would otherwise not show
            // which missing key was accepted.
            QVERIFY2(raises([&] { PatientLite::fromJson(missing); }), key);
        }
        Json wrongType = lite();
        wrongType["birthday"] = nullptr;
        QVERIFY(raises([&] { PatientLite::fromJson(wrongType); }));
    }

    void countryReadsAndWrites()
    {
        const Country country = Country::fromJson(Json::parse(R"({"id": 24, "name": "Maroc", "code": "MA"})"));
        QCOMPARE(country, Country::make(24, QStringLiteral("Maroc"), QStringLiteral("MA")));
        QCOMPARE(keysOf(country.toJson()), QStringList({"id", "name", "code"}));
        // The country reader needs the code key and a name that is not null, whereas the patient
        // details accept a country whose code is null.
        QVERIFY(raises([] { Country::fromJson(Json::parse(R"({"id": 24, "name": "Maroc"})")); }));
        QVERIFY(raises([] { Country::fromJson(Json::parse(R"({"id": 24, "name": null, "code": "MA"})")); }));
    }

    void lifestyleWriter()
    {
        Lifestyle lifestyle;
        lifestyle.isSmoker = true;
        lifestyle.bloodType = BloodType::A_POSITIVE;
        const OrderedJson out = lifestyle.toJson();
        // All keys are written even though only two fields were set, so the texts left unset still
        // appear in the object.
        QCOMPARE(keysOf(out), QStringList({"isSmoker", "isAlcoholic", "alcoholConsumption", "tobaccoConsumption",
                                           "physicalActivity", "occupationRisk", "lifeStyle", "note", "bloodType"}));
        // 0 is a real blood type, A_POSITIVE, so it must not be taken to mean that nothing was
        // chosen; that is 8, the value of a blank Lifestyle.
        QCOMPARE(out["bloodType"].get<int>(), 0);
        QCOMPARE(Lifestyle().toJson()["bloodType"].get<int>(), 8);
    }
};

QTEST_GUILESS_MAIN(TestPatientJson)
#include "tst_patient_json.moc"
