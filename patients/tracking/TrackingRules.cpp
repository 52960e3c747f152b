/*
 * Reads typed numbers strictly and derives from them the body mass index and the refusal of
 * duplicate measurements. The index is worked out in steps: rowOf finds the weight and height
 * rows, the two readers parse their texts, and bmiText computes. An empty optional means "no
 * number" or "no index" along that path, but "no objection" in duplicateRefusal.
 */
#include "patients/tracking/TrackingRules.h"

#include <QRegularExpression>

#include <cmath>

namespace tracking {

std::optional<double> readDecimal(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> readWhole(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^-?\\d+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    // The pattern sets no limit on length, so toInt still has to refuse what an int cannot hold,
    // such as "3000000000".
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// The word must already be in lower case, since only the description is lowered. Rows without a
// definition are passed over.
int rowOf(const TrackingDataValues &values, const QString &lowerCaseWord)
{
    for (int i = 0; i < values.size(); ++i)
        if (values[i].trackingData && values[i].trackingData->description.toLower() == lowerCaseWord)
            return i;
    return -1;
}

std::optional<QString> bmiText(const QString &weight, const QString &height)
{
    const std::optional<double> kg = readDecimal(weight);
    const std::optional<int> cm = readWhole(height);
    // A height of 0 would divide by zero, and no one weighs 0 kg or less.
    if (!kg || !cm || *kg <= 0 || *cm <= 0)
        return std::nullopt;
    // Dividing by 100.0 keeps the fraction: 175 cm is 1.75 m, and 70 kg gives 70 / 3.0625 =
    // 22.857, shown as "22.86".
    const double metres = *cm / 100.0;
    const double bmi = *kg / (metres * metres);
    if (!std::isfinite(bmi))
        return std::nullopt;
    return QString::number(bmi, 'f', 2);
}

std::optional<QString> bmiTextOf(const TrackingDataValues &values)
{
    const int weight = weightRow(values);
    const int height = heightRow(values);
    if (weight < 0 || height < 0)
        return std::nullopt;
    return bmiText(values[weight].value, values[height].value);
}

std::optional<QString> duplicateRefusal(const TrackingDataValues &values, const QString &description)
{
    if (description.isEmpty())
        return QStringLiteral("La description ne peut pas être vide");
    // Case is ignored but spaces count: "POIDS" duplicates "Poids", while "Poids " does not.
    const QString wanted = description.toLower();
    for (const TrackingDataValue &v : values)
        if (v.trackingData && v.trackingData->description.toLower() == wanted)
            return QStringLiteral("La donnée de suivi «\u00a0") + description + QStringLiteral("\u00a0» existe déjà");
    return std::nullopt;
}

} // namespace tracking
