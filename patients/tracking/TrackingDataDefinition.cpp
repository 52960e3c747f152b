/*
 * Converts tracking definitions from and to JSON and renders their bounds as text. Both public
 * readers go through readDefinition and differ in how they treat an error: fromJson swallows it,
 * fromAutocompleteJson lets it out. readBound and readUnit also serve the value readers, so bounds
 * and units are decoded alike everywhere. formatTrackingBound yields a point-decimal text, which
 * trackingRangeText turns into the form shown on screen.
 */
#include "patients/tracking/TrackingDataDefinition.h"

#include "frame/text/Formats.h"

#include <nlohmann/json.hpp>

#include <charconv>

OrderedJson TrackingDataDefinition::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["description"] = description;
    // The unit travels as its enum index, the form readUnit expects back, so reordering the enum
    // would change the meaning of stored units.
    out["trackingValueType"] = enums::index(trackingValueType);
    out["isDefault"] = isDefault;
    out["isInRange"] = isInRange;
    out["minValue"] = json::orNull(minValue);
    out["maxValue"] = json::orNull(maxValue);
    return out;
}

namespace {

TrackingDataDefinition readDefinition(const Json &json, bool isDefaultRequired)
{
    const Json &object = json::requireObject(json, "définition de suivi");
    TrackingDataDefinition d;
    d.id = json::requireInt(object, "id");
    d.description = json::requireString(object, "description");
    d.trackingValueType = tracking::readUnit(object, "trackingValueType");
    d.isDefault = isDefaultRequired ? json::requireBool(object, "isDefault")
                                    : json::optionalBool(object, "isDefault").value_or(false);
    d.isInRange = json::optionalBool(object, "isInRange").value_or(true);
    d.minValue = tracking::readBound(object, "minValue");
    d.maxValue = tracking::readBound(object, "maxValue");
    return d;
}

} // namespace

TrackingDataDefinition TrackingDataDefinition::fromJson(const Json &json)
{
    // The fallback is all or nothing: a single bad field, such as a "minValue" of "abc", also
    // discards the id and description already read and leaves id 0.
    try {
        return readDefinition(json, false);
    } catch (const std::exception &) {
        return blank();
    }
}

TrackingDataDefinition TrackingDataDefinition::fromAutocompleteJson(const Json &json)
{
    return readDefinition(json, true);
}

QString formatTrackingBound(double value)
{
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // whatever the locale; 64 bytes hold any double in that form.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // A whole number comes out without a point, so 5 becomes "5.0". The tests for e, n and i leave
    // forms such as "1e+22", "nan" and "inf" alone, where ".0" would spoil the text.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n'))
        && !text.contains(QLatin1Char('i')))
        text += QStringLiteral(".0");
    return text;
}

QString trackingRangeText(const TrackingDataDefinition &definition)
{
    // Shown with a decimal comma, as every number on screen.
    const auto shownBound = [](double value) { return formatDecimalText(formatTrackingBound(value)); };
    const QString unit = definition.unitLabel();
    // Bounds 3.9 and 6 in mmol/L give "3,9 - 6,0 mmol/L".
    if (definition.minValue && definition.maxValue)
        return shownBound(*definition.minValue) + QStringLiteral(" - ")
               + shownBound(*definition.maxValue) + QLatin1Char(' ') + unit;
    if (definition.minValue)
        return QStringLiteral("≥\u00a0") + shownBound(*definition.minValue) + QLatin1Char(' ') + unit;
    if (definition.maxValue)
        return QStringLiteral("≤\u00a0") + shownBound(*definition.maxValue) + QLatin1Char(' ') + unit;
    return {};
}

namespace tracking {

std::optional<double> readBound(const Json &object, const char *key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    // Dumping a non-string lets 5.5 and "5.5" take the same path. A boolean or an object dumps to
    // text that is no number, and so raises below.
    const QString text = it->is_string() ? QString::fromStdString(it->get<std::string>())
                                         : QString::fromStdString(it->dump());
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0%1\u00a0» n'est pas un nombre.")
                            .arg(QString::fromLatin1(key)));
    return value;
}

TrackingDataType readUnit(const Json &object, const char *key)
{
    // Read at 64 bits so the range check sees the real number: 4294967297 narrowed to 32 bits
    // would become 1, a valid index.
    return enums::requireIndex<TrackingDataType>(json::requireInt64(object, key));
}

} // namespace tracking
