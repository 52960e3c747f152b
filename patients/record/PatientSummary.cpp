/*
 * Turns a patient's stored "dd/MM/yyyy" text into the French age and sex lines of a summary. Both
 * age functions parse the text first, then count whole years, falling back to months when that
 * count is 0. The current day is a parameter, so results depend only on the arguments.
 */
#include "patients/record/PatientSummary.h"

#include <optional>

namespace {

// Lenient on one-digit days and months, strict on the date existing.
std::optional<QDate> readBirthday(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    // The length check refuses "1/2/24", which would otherwise be read as the year 24.
    if (parts.size() != 3 || parts[2].size() != 4)
        return std::nullopt;
    bool okDay = false, okMonth = false, okYear = false;
    // toInt gives 0 on failure, so the flags tell bad text from a number; isValid then refuses
    // dates such as 31/02/2024.
    const QDate date(parts[2].toInt(&okYear), parts[1].toInt(&okMonth), parts[0].toInt(&okDay));
    if (!okDay || !okMonth || !okYear || !date.isValid())
        return std::nullopt;
    return date;
}

int wholeYears(const QDate &birth, const QDate &today)
{
    int years = today.year() - birth.year();
    // Birthday not reached yet this year: born 20/05/2020, on 19/05/2024 the age is 4 - 1 = 3.
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return years;
}

int monthsBetween(const QDate &birth, const QDate &today)
{
    // Days are ignored: 31/01 to 01/02 counts as 1 month.
    return (today.year() - birth.year()) * 12 + today.month() - birth.month();
}

} // namespace

QString patientAgeText(const Patient &patient, const QDate &today)
{
    if (patient.birthday.isEmpty())
        return {};
    const std::optional<QDate> birth = readBirthday(patient.birthday);
    // A birth date after today has no age to show ("-1 ans" would be read as one).
    if (!birth || *birth > today)
        return {};
    const int years = wholeYears(*birth, today);
    if (years == 1)
        return QStringLiteral("1 an");
    if (years != 0)
        return QStringLiteral("%1 ans").arg(years);
    return QStringLiteral("%1 mois").arg(monthsBetween(*birth, today));
}

int patientAgeInMonths(const Patient &patient, const QDate &today)
{
    const std::optional<QDate> birth = readBirthday(patient.birthday);
    if (!birth)
        return 0;
    const int years = wholeYears(*birth, today);
    return years != 0 ? years * 12 : monthsBetween(*birth, today);
}

QString patientSexText(const Patient &patient)
{
    switch (patient.gender) {
    case Gender::female:
        return QStringLiteral("Sexe\u00a0: Féminin");
    case Gender::male:
        return QStringLiteral("Sexe\u00a0: Masculin");
    default:
        return {};
    }
}

PatientSummary PatientSummary::of(const Patient &patient, const QDate &today)
{
    // Filled by position, so the order must follow the struct's fields; two swapped strings would
    // still compile.
    return {patient.id, patient.lastName + QLatin1Char(' ') + patient.firstName, patientSexText(patient),
            patientAgeText(patient, today)};
}
