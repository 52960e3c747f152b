#include "consultations/documents/DocumentDates.h"

namespace documentDates {

QString spacedText(const QDateTime &value)
{
    QString text = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (value.timeSpec() == Qt::UTC)
        text += QLatin1Char('Z');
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
        throw JsonError(QStringLiteral("Réponse du serveur invalide : « %1 » n'est pas une date.")
                            .arg(QString::fromUtf8(key)));
    return value;
}

} // namespace documentDates
