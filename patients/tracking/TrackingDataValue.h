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
    // Which row this is while a consultation is edited: unsaved rows all have
    // id 0 and two rows may hold equal texts, so rows are told apart by this
    // key, given once per row by the tracking values holder. Never sent.
    quint64 rowKey = 0;

    // A value of a consultation's "trackingDataValues": "trackingData" is
    // required, its content read leniently.
    static TrackingDataValue fromJson(const Json &value);
    // A value of the patient's record list ("trackingDataDescription", …); a
    // missing or mistyped key raises.
    static TrackingDataValue fromRecordJson(const Json &value);
    // A point of a chart series: the record form without "trackingDataIsDefault".
    static TrackingDataValue fromChartJson(const Json &value);
    // A value proposed for a new consultation: its unit under "trackingDataValueType".
    static TrackingDataValue fromNewConsultationJson(const Json &value);

    // What a consultation sends: "id", "value", "trackingDataId", "patientId".
    OrderedJson toJson() const;
};

using TrackingDataValues = QList<TrackingDataValue>;
