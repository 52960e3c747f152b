#pragma once

#include "patients/tracking/TrackingDataDefinition.h"

#include <QDateTime>
#include <QList>

#include <optional>

// One measured value of a definition for one patient, held as typed.
struct TrackingDataValue
{
    int id = 0;
    QString value;
    int trackingDataId = 0;
    int patientId = 0;
    TrackingDataDefinitionPtr trackingData = std::make_shared<TrackingDataDefinition>();
    std::optional<QDateTime> createdDate;
    std::optional<int> createdBy;

    // A value of the patient's record list ("trackingDataDescription", …); a
    // missing or mistyped key raises.
    static TrackingDataValue fromRecordJson(const Json &value);

    // What a consultation sends: "id", "value", "trackingDataId", "patientId".
    OrderedJson toJson() const;
};

using TrackingDataValues = QList<TrackingDataValue>;
