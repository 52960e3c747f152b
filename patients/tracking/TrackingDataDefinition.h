#pragma once

#include "frame/core/Enums.h"
#include "frame/net/Json.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// A kind of measurement: its name, its unit and its normal range. Values hold
// their definition by reference; several may share one object.
struct TrackingDataDefinition
{
    int id = 0;
    QString description;
    TrackingDataType trackingValueType = TrackingDataType::kg;
    bool isDefault = false;
    bool isInRange = true;
    std::optional<double> minValue;
    std::optional<double> maxValue;

    static TrackingDataDefinition blank() { return {}; }

    // An item of the biological list or the "trackingData" of a consultation's
    // value: anything unreadable gives the blank definition instead of failing.
    static TrackingDataDefinition fromJson(const Json &json);
    // An item of the autocomplete reply: "isDefault" is required and any
    // failure raises, failing the whole reply.
    static TrackingDataDefinition fromAutocompleteJson(const Json &json);

    OrderedJson toJson() const;

    // The unit's own name, as it travels ("mmolL", "kgm2").
    QString unitName() const { return enums::name(trackingValueType); }
    // The unit as a user reads it ("mmol/L", "kg/m²").
    QString unitLabel() const { return trackingUnitLabel(trackingValueType); }

    bool operator==(const TrackingDataDefinition &) const = default;
};

using TrackingDataDefinitionPtr = std::shared_ptr<TrackingDataDefinition>;
using TrackingDataDefinitions = QList<TrackingDataDefinitionPtr>;

// "min - max unit", ">= min unit", "<= max unit", or "" without bounds.
QString trackingRangeText(const TrackingDataDefinition &definition);

// A bound in its shortest decimal form with at least one digit after the point.
QString formatTrackingBound(double value);

namespace tracking {

// "minValue"/"maxValue": absent or null give no bound; any other value is read
// as text and then as a decimal number.
std::optional<double> readBound(const Json &object, const char *key);
// An index from 0 to 38; anything else raises.
TrackingDataType readUnit(const Json &object, const char *key);

} // namespace tracking
