#include "patients/tracking/TrackingDataValue.h"

namespace {

QDateTime readIsoDateTime(const QString &text)
{
    QDateTime value = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!value.isValid())
        value = QDateTime::fromString(text, Qt::ISODate);
    if (!value.isValid())
        throw JsonError(QStringLiteral("Réponse du serveur invalide : « createdDate » n'est pas une date."));
    return value;
}

} // namespace

TrackingDataValue TrackingDataValue::fromRecordJson(const Json &json)
{
    const Json &object = json::requireObject(json, "donnée de suivi");
    TrackingDataValue v;
    v.value = json::requireString(object, "value");
    v.trackingDataId = json::requireInt(object, "trackingDataId");
    v.patientId = json::requireInt(object, "patientId");
    v.id = json::requireInt(object, "id");
    v.createdDate = readIsoDateTime(json::requireString(object, "createdDate"));
    auto definition = std::make_shared<TrackingDataDefinition>();
    definition->id = v.trackingDataId;
    definition->description = json::requireString(object, "trackingDataDescription");
    definition->isDefault = json::requireBool(object, "trackingDataIsDefault");
    definition->isInRange = json::optionalBool(object, "isInRange").value_or(true);
    definition->minValue = tracking::readBound(object, "minValue");
    definition->maxValue = tracking::readBound(object, "maxValue");
    definition->trackingValueType = tracking::readUnit(object, "trackingValueType");
    v.trackingData = std::move(definition);
    return v;
}

OrderedJson TrackingDataValue::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["value"] = value;
    out["trackingDataId"] = trackingDataId;
    out["patientId"] = patientId;
    return out;
}
