/*
 * Converts a patient's values to and from their text and JSON forms: gender, names, birthday,
 * timestamps and lifestyle. Input that cannot be understood raises no error here: a bad birthday
 * becomes an empty text, and an unknown gender keeps its own text beside the value.
 */
#include "patients/Patient.h"

#include "frame/text/Formats.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

OrderedJson Lifestyle::toJson() const
{
    OrderedJson out;
    out["isSmoker"] = isSmoker;
    out["isAlcoholic"] = isAlcoholic;
    out["alcoholConsumption"] = alcoholConsumption;
    out["tobaccoConsumption"] = tobaccoConsumption;
    out["physicalActivity"] = physicalActivity;
    out["occupationRisk"] = occupationRisk;
    out["lifeStyle"] = lifeStyle;
    out["note"] = note;
    out["bloodType"] = enums::index(bloodType);
    return out;
}

// Both dates come from one clock reading, so a new patient starts with equal creation and update
// times. This relies on createdDate being declared before updatedDate in the struct.
Patient::Patient(Gender gender)
    : createdDate(QDateTime::currentDateTime())
    , updatedDate(createdDate)
    , gender(gender)
{
}

Patient Patient::copy() const
{
    Patient other = *this;
    other.updatedBy = 0;
    other.lifestyle = lifestyle.copy();
    return other;
}

GenderReading genderFromText(const QString &text)
{
    if (text == QLatin1String("male"))
        return {Gender::male, {}};
    if (text == QLatin1String("female"))
        return {Gender::female, {}};
    if (text == QLatin1String("other"))
        return {Gender::other, {}};
    // The comparisons are case-sensitive, so "Male" also ends here, as other with the text "Male".
    return {Gender::other, text};
}

QString genderToText(Gender gender, const QString &unknownText)
{
    switch (gender) {
    case Gender::male:
        return QStringLiteral("male");
    case Gender::female:
        return QStringLiteral("female");
    case Gender::other:
        break;
    }
    // The unknown text counts only for other; a patient since changed to male or female gives the
    // known word, whatever text is still held.
    return unknownText.isEmpty() ? QStringLiteral("other") : unknownText;
}

QString capitalizeName(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Work on whole code points so that a letter outside the BMP is not split.
    const QList<uint> points = text.toUcs4();
    // Only the very first letter gets a capital: "JEAN-PAUL" becomes "Jean-paul".
    const QString first = QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), 1);
    const QString rest = QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()) + 1,
                                           points.size() - 1);
    return first.toUpper() + rest.toLower();
}

QString formatBirthdayForApi(const QString &birthday)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch match = pattern.match(birthday.trimmed());
    if (!match.hasMatch())
        return {};
    // The pattern checks digits, not the calendar. "5/3/1990" becomes 1990-03-05, while
    // "31/02/1990" matches but is no valid date and gives an empty text.
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    return date.isValid() ? formatIsoDate(date) : QString();
}

QString formatLocalDateTime(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}
