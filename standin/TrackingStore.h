#pragma once

#include "standin/Practice.h"
#include "standin/RecordStore.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace standin {

struct StoredTrackingDefinition
{
    int id = 0;
    QString description;
    int unit = 0; // index of the unit
    bool isDefault = false;
    bool biological = false;
    std::optional<double> minValue;
    std::optional<double> maxValue;
};

// The practice's catalogue of measurements and each patient's series of
// values, the charts' points. Series are seeded at their first use from the
// patient and the definition alone: 6 to 12 values for the measurements a
// record follows, none for the others.
class TrackingStore
{
public:
    explicit TrackingStore(Practice &practice);

    QList<StoredTrackingDefinition> definitions;
    // The HTTP status a creation answers with (the back-end says 201).
    int creationStatus = 201;

    const StoredTrackingDefinition *findDefinition(int id) const;
    // Every value of the patient for that definition, oldest first.
    QList<StoredTrackingValue> &seriesOf(int patientId, int definitionId);
    // Removes the value from the series and from the record; false when no one has it.
    bool removeValue(int valueId);
    int addDefinition(StoredTrackingDefinition definition);

    static OrderedJson definitionJson(const StoredTrackingDefinition &definition);
    static OrderedJson chartValueJson(const StoredTrackingValue &value, int patientId);

private:
    Practice &m_practice;
    QHash<QPair<int, int>, QList<StoredTrackingValue>> m_series;
    int m_lastDefinitionId = 100;
};

} // namespace standin
