/*
 * Converts between a day and a patient's age written in French, in both directions and always from
 * the birthday. Text that does not read gives an empty result, not an error; only dateFromAgeText
 * replaces it with the present moment.
 */
#include "patients/vaccination/VaccinationAge.h"

#include "patients/Patient.h"

#include <QRegularExpression>

namespace {

QDate readDayText(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
}

// A day number beyond the end of the month rolls over into the next one, as
// calendar normalisation does (31 February is 2 or 3 March).
QDate normalisedDate(qint64 year, qint64 month, int day)
{
    // Months past 12 carry into the year: month 15 of 2020 becomes month 3 of 2021.
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    if (year < 1 || year > 9999)
        return {};
    return QDate(int(year), int(month), 1).addDays(day - 1);
}

} // namespace

QString patientAgeAtDateText(const Patient &patient, const QString &dateText)
{
    const QDate born = readDayText(patient.birthday);
    const QDate at = readDayText(dateText);
    if (!born.isValid() || !at.isValid())
        return {};
    // Born 20/06/2018, on 19/06/2020: 2 by the years, less 1 as the birthday is still to come, so
    // "1 an".
    int years = at.year() - born.year();
    if (at.month() < born.month() || (at.month() == born.month() && at.day() < born.day()))
        --years;
    if (years == 1)
        return QStringLiteral("1 an");
    if (years != 0)
        return QStringLiteral("%1 ans").arg(years);
    const int months = (at.year() - born.year()) * 12 + at.month() - born.month();
    return QStringLiteral("%1 mois").arg(months);
}

std::optional<QDateTime> readAgeText(const Patient &patient, const QString &ageText)
{
    const QDate born = readDayText(patient.birthday);
    if (!born.isValid())
        return std::nullopt;
    // The longer spellings come first, or "ans" would be captured as "an".
    static const QRegularExpression pattern(QStringLiteral("([0-9]+)\\s*(ans|an|mois|moi)"));
    const QRegularExpressionMatch match = pattern.match(ageText);
    if (!match.hasMatch())
        return std::nullopt;
    bool fits = false;
    const qint64 count = match.captured(1).toLongLong(&fits);
    // The cap keeps the sums below far from overflow; normalisedDate still refuses years past
    // 9999.
    if (!fits || count > 100'000)
        return std::nullopt;
    const QString unit = match.captured(2);
    const bool years = unit == QLatin1String("ans") || unit == QLatin1String("an");
    // Born 31/01/2020, "1 mois" asks for 31 February and reaches 2 March.
    const QDate reached = years ? normalisedDate(born.year() + count, born.month(), born.day())
                                : normalisedDate(born.year(), born.month() + count, born.day());
    if (!reached.isValid())
        return std::nullopt;
    // A calendar day, not 24 hours: a change of clock time stays on the next day.
    return reached.addDays(1).startOfDay();
}

QDateTime dateFromAgeText(const Patient &patient, const QString &ageText)
{
    return readAgeText(patient, ageText).value_or(QDateTime::currentDateTime());
}
