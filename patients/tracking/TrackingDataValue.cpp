/*
 * Reads the JSON forms of a tracking value and writes the short form a consultation sends. The
 * record and chart forms carry the definition's fields beside the value's and share
 * readListedValue. The new-consultation form is flat too, but names the unit differently, while
 * the consultation form nests the definition in an object. Each reader creates a separate
 * definition object for its value and leaves rowKey at 0 for the holder to fill.
 */
#include "patients/tracking/TrackingDataValue.h"

#include <nlohmann/json.hpp>

namespace {

// Accepts ISO dates with or without milliseconds and raises on anything else, so no invalid
// QDateTime reaches createdDate. A text without an offset is taken as local time.
QDateTime readTrackingMoment(const QString &text)
{
    QDateTime value = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!value.isValid())
        value = QDateTime::fromString(text, Qt::ISODate);
    if (!value.isValid())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0createdDate\u00a0» n'est pas une date."));
    return value;
}

// A key that must be there, though it may hold null.
const Json &requirePresent(const Json &object, const char *key)
{
    return json::require(object, key);
}

// The part the record and the chart forms share; `withDefault` reads
// "trackingDataIsDefault".
TrackingDataValue readListedValue(const Json &json, bool withDefault)
{
    const Json &object = json::requireObject(json, "donnée de suivi");
    TrackingDataValue v;
    v.value = json::requireString(object, "value");
    v.trackingDataId = json::requireInt(object, "trackingDataId");
    v.patientId = json::requireInt(object, "patientId");
    v.id = json::requireInt(object, "id");
    v.createdDate = readTrackingMoment(json::requireString(object, "createdDate"));
    auto definition = std::make_shared<TrackingDataDefinition>();
    // The flat forms give the definition's id only as "trackingDataId"; copying it keeps the value
    // and its definition in agreement.
    definition->id = v.trackingDataId;
    definition->description = json::requireString(object, "trackingDataDescription");
    // For a chart point, false only means that the key was not read, not that the definition is
    // known to be no default.
    definition->isDefault = withDefault ? json::requireBool(object, "trackingDataIsDefault") : false;
    definition->isInRange = json::optionalBool(object, "isInRange").value_or(true);
    definition->minValue = tracking::readBound(object, "minValue");
    definition->maxValue = tracking::readBound(object, "maxValue");
    definition->trackingValueType = tracking::readUnit(object, "trackingValueType");
    v.trackingData = std::move(definition);
    return v;
}

} // namespace

TrackingDataValue TrackingDataValue::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "donnée de suivi");
    TrackingDataValue v;
    v.id = json::requireInt(object, "id");
    v.value = json::requireString(object, "value");
    v.trackingDataId = json::requireInt(object, "trackingDataId");
    v.patientId = json::requireInt(object, "patientId");
    // The key must exist and its type is checked, but the number is dropped, as the struct has no
    // field for it.
    requirePresent(object, "consultationId");
    (void)json::optionalInt(object, "consultationId");
    requirePresent(object, "createdDate");
    // A null date leaves createdDate empty, whereas a malformed one raises.
    if (const auto created = json::optionalString(object, "createdDate"))
        v.createdDate = readTrackingMoment(*created);
    requirePresent(object, "createdBy");
    v.createdBy = json::optionalInt(object, "createdBy");
    // A missing "trackingData" raises, but unreadable content gives a blank definition.
    // trackingData->id may then be 0 while trackingDataId still holds the real id, so the latter
    // is the one to rely on.
    const Json &definition = json::requireObject(object, "trackingData", nullptr);
    v.trackingData = std::make_shared<TrackingDataDefinition>(TrackingDataDefinition::fromJson(definition));
    return v;
}

TrackingDataValue TrackingDataValue::fromRecordJson(const Json &json)
{
    return readListedValue(json, true);
}

TrackingDataValue TrackingDataValue::fromChartJson(const Json &json)
{
    return readListedValue(json, false);
}

TrackingDataValue TrackingDataValue::fromNewConsultationJson(const Json &json)
{
    const Json &object = json::requireObject(json, "donnée de suivi");
    TrackingDataValue v;
    v.value = json::requireString(object, "value");
    v.trackingDataId = json::requireInt(object, "trackingDataId");
    v.patientId = json::requireInt(object, "patientId");
    v.id = json::requireInt(object, "id");
    auto definition = std::make_shared<TrackingDataDefinition>();
    definition->id = v.trackingDataId;
    definition->description = json::requireString(object, "trackingDataDescription");
    definition->isDefault = json::requireBool(object, "trackingDataIsDefault");
    // This form's unit key is not the "trackingValueType" of the others. No bounds are read
    // either, so trackingRangeText gives an empty text for this definition.
    definition->trackingValueType = tracking::readUnit(object, "trackingDataValueType");
    v.trackingData = std::move(definition);
    return v;
}

// Only the definition's id is sent, so a new definition must have received its id before the
// consultation is saved. An unsaved value goes out with id 0.
OrderedJson TrackingDataValue::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["value"] = value;
    out["trackingDataId"] = trackingDataId;
    out["patientId"] = patientId;
    return out;
}
