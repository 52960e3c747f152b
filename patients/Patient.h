#pragma once

#include "frame/core/Enums.h"
#include "frame/net/Json.h"
#include "patients/Country.h"

#include <QDateTime>
#include <QString>

// The patient's way of life; edited in place by the record's lifestyle card.
struct Lifestyle
{
    bool isSmoker = false;
    bool isAlcoholic = false;
    QString alcoholConsumption;
    QString tobaccoConsumption;
    QString physicalActivity;
    QString occupationRisk;
    QString lifeStyle;
    QString note;
    BloodType bloodType = BloodType::UNKNOWN;

    Lifestyle copy() const { return *this; }
    // The blood type travels as its index (0 for A_POSITIVE … 8 for UNKNOWN).
    OrderedJson toJson() const;

    bool operator==(const Lifestyle &) const = default;
};

// The patient as the application holds it: edited by the creation page and
// the administrative tab, shown by the record.
struct Patient
{
    explicit Patient(Gender gender = Gender::male);

    int id = 0;
    QDateTime createdDate;
    int createdBy = 0;
    QDateTime updatedDate;
    int updatedBy = 0;
    QString firstName;
    QString lastName;
    QString maidenName;
    Gender gender = Gender::male;
    // A gender text from the back-end that we do not know (held as `other`);
    // sent back exactly as it came so that saving never changes the patient.
    QString unknownGenderText;
    int bornCountryId = 1;
    Country bornCountry = Country::make(1, {}, {});
    QString address;
    QString birthday; // as typed, "dd/MM/yyyy"
    QString phone;
    QString email;
    QString occupation;
    QString identityNumber;
    Lifestyle lifestyle;
    bool isArchived = false;
    bool isPregnant = false;
    bool hasDebt = false;

    // An independent copy; its `updatedBy` starts again at 0.
    Patient copy() const;
};

// The gender on the wire. Known texts map to their value; any other text is
// held as `other` together with the text itself.
struct GenderReading
{
    Gender gender = Gender::male;
    QString unknownText;
};
GenderReading genderFromText(const QString &text);
QString genderToText(Gender gender, const QString &unknownText = {});

// "" stays ""; one character is upper-cased; otherwise the first character is
// upper-cased and the rest lower-cased (full Unicode case mapping).
QString capitalizeName(const QString &text);

// A birthday held as "dd/MM/yyyy" (one-digit day or month accepted) as the
// back-end wants it, "yyyy-MM-dd"; anything that is not an existing date of a
// four-digit year is sent as "".
QString formatBirthdayForApi(const QString &birthday);

// "yyyy-MM-ddTHH:mm:ss.zzz", local time, no zone suffix.
QString formatLocalDateTime(const QDateTime &moment);
