/*
 * Writes date-times as text with a space between date and time, and reads them back. The ending
 * tells the zone: "Z" for UTC, a signed offset for another zone, nothing for local time.
 * readSpaced puts the "T" back and lets Qt parse the ISO form, and it takes the text "null" that
 * spacedTextOrNull writes as no value.
 */
#include "consultations/documents/DocumentDates.h"

#include <cstdlib>

namespace documentDates {

QString spacedText(const QDateTime &value)
{
    QString text = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    switch (value.timeSpec()) {
    case Qt::UTC:
        text += QLatin1Char('Z');
        break;
    case Qt::OffsetFromUTC:
    case Qt::TimeZone: {
        // A time read with its offset goes back with it: written bare, it
        // would be taken for a local time, hours away from what was meant.
        const int offset = value.offsetFromUtc();
        // The sign is added apart, so the division works on the absolute offset: -12600 seconds
        // give 210 minutes, written "-03:30".
        const int minutes = std::abs(offset) / 60;
        text += (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
            + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
        break;
    }
    case Qt::LocalTime:
        break;
    }
    return text;
}

QString spacedTextOrNull(const std::optional<QDateTime> &value)
{
    return value ? spacedText(*value) : QStringLiteral("null");
}

std::optional<QDateTime> readSpaced(const Json &object, const char *key)
{
    const std::optional<QString> text = json::optionalString(object, key);
    if (!text || *text == QStringLiteral("null"))
        return std::nullopt;
    QString iso = *text;
    iso.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime value = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!value.isValid())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0%1\u00a0» n'est pas une date.")
                            .arg(QString::fromUtf8(key)));
    return value;
}

} // namespace documentDates
