#include "frame/core/Enums.h"

namespace enums {

QStringList splitValueNames(const char *values)
{
    QStringList names;
    for (const QString &part : QString::fromLatin1(values).split(QLatin1Char(',')))
        names.append(part.trimmed());
    return names;
}

} // namespace enums

QString bloodTypeLabel(BloodType type)
{
    static const QStringList labels = {QStringLiteral("A+"),  QStringLiteral("A-"), QStringLiteral("B+"),
                                       QStringLiteral("B-"),  QStringLiteral("AB+"), QStringLiteral("AB-"),
                                       QStringLiteral("O+"),  QStringLiteral("O-"), QStringLiteral("Inconnu")};
    return labels.value(int(type));
}
