/*
 * Holds the catalogue of measurements and produces, per patient and definition, the series of
 * values a chart draws. A series is generated the first time seriesOf() is asked for it, then
 * kept, so later edits to it last. Its final point takes the value in the patient's record, which
 * ties this store to the patient and record stores. Removing a value goes through the kept series,
 * the records and the consultations, in that order, because the record falls back on what the
 * series still holds. The JSON helpers work on the values alone.
 */
#include "standin/TrackingStore.h"

#include "standin/ConsultationStore.h"
#include "standin/PatientStore.h"

#include <QRandomGenerator>

namespace standin {

namespace {

// One row serves two purposes: the first seven fields become the public definition, while low,
// high and decimals only steer the generator. A row with low and high both 0 gets a definition but
// no generated series.
struct DefinitionSeed
{
    int id;
    const char *description;
    int unit;
    bool isDefault;
    bool biological;
    // Limits of the normal range, unset where a side has none: HbA1c has only an upper limit of
    // 6.5. They differ from low and high, so a series can leave the normal range.
    std::optional<double> min;
    std::optional<double> max;
    double low; // the usual spread of a series
    double high;
    int decimals;
};

// Ids 1 to 10 are those the records follow.
const DefinitionSeed definitionSeeds[] = {
    {1, "Poids", 1, true, false, std::nullopt, std::nullopt, 58, 92, 1},
    {2, "Taille", 0, true, false, std::nullopt, std::nullopt, 152, 188, 0},
    {3, "IMC", 20, true, false, 18.5, 25.0, 19, 31, 2},
    {4, "Tension artérielle systolique", 2, false, false, 90.0, 140.0, 105, 165, 0},
    {5, "Fréquence cardiaque", 3, false, false, 60.0, 100.0, 58, 104, 0},
    {6, "Glycémie à jeun", 25, false, true, 0.7, 1.1, 0.78, 1.46, 2},
    {7, "HbA1c", 29, false, true, std::nullopt, 6.5, 5.2, 8.1, 1},
    {8, "Cholestérol total", 25, false, true, std::nullopt, 2.0, 1.5, 2.6, 2},
    {9, "TSH", 38, false, true, 0.4, 4.0, 0.6, 5.8, 2},
    {10, "Température", 4, false, false, 36.1, 37.8, 36.4, 38.6, 1},
    {11, "Créatinine", 37, false, true, 60.0, 110.0, 0, 0, 0},
    {12, "Hémoglobine", 28, false, true, 12.0, 16.0, 0, 0, 0},
    {13, "Triglycérides", 25, false, true, std::nullopt, 1.5, 0, 0, 0},
    {14, "Potassium", 5, false, true, 3.5, 5.0, 0, 0, 0},
    {15, "CRP", 34, false, true, std::nullopt, 5.0, 0, 0, 0},
    {16, "Tension artérielle diastolique", 2, false, false, 60.0, 90.0, 0, 0, 0},
    {17, "Périmètre abdominal", 0, false, false, std::nullopt, 94.0, 0, 0, 0},
};

// An absent limit is written as null, since 0 would read as a real limit.
OrderedJson boundJson(const std::optional<double> &value)
{
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

// Writes the moment's own clock time with milliseconds and no zone suffix.
QString momentText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace

TrackingStore::TrackingStore(Practice &practice) : m_practice(practice)
{
    for (const DefinitionSeed &s : definitionSeeds)
        definitions.append({s.id, QString::fromUtf8(s.description), s.unit, s.isDefault, s.biological, s.min, s.max});
}

// Returns nullptr for an unknown id. The pointer goes into the list and does not outlive a call to
// addDefinition().
const StoredTrackingDefinition *TrackingStore::findDefinition(int id) const
{
    for (const StoredTrackingDefinition &d : definitions)
        if (d.id == id)
            return &d;
    return nullptr;
}

// The reference points into the hash, so callers can edit the series itself. It should not be held
// across a call for another pair, which may insert and move the entries.
QList<StoredTrackingValue> &TrackingStore::seriesOf(int patientId, int definitionId)
{
    const QPair<int, int> key(patientId, definitionId);
    // A kept series is returned as it is, even when empty; otherwise removed values would be
    // generated anew.
    auto it = m_series.find(key);
    if (it != m_series.end())
        return *it;
    QList<StoredTrackingValue> series;
    const DefinitionSeed *seed = nullptr;
    for (const DefinitionSeed &s : definitionSeeds)
        if (s.id == definitionId && s.high > s.low)
            seed = &s;
    const StoredPatient *patient = m_practice.part<PatientStore>().find(patientId);
    // Unknown patients, those created here and definitions without a spread get an empty series,
    // which is stored too.
    if (seed && patient && !patient->createdHere) {
        // The seed depends only on the two ids, so the same pair draws the same numbers in each
        // run: patient 2 with definition 7 gives 209458 + 217 = 209675. An extra draw anywhere
        // below would shift those after it.
        QRandomGenerator random(quint32(104729u * quint32(patientId) + 31u * quint32(definitionId)));
        const int count = 6 + int(random.bounded(7)); // 6 to 12
        const QDateTime last(QDate(2026, 11, 30), QTime(9, 30));
        // A slow drift with some noise, one measure every four to six weeks.
        double level = seed->low + (seed->high - seed->low) * (0.3 + 0.4 * random.generateDouble());
        // Steps average 35 days, so going back 35 for each gap makes the series end near the last
        // date: 6 values start 175 days before it.
        QDateTime moment = last.addDays(-35 * (count - 1));
        for (int i = 0; i < count; ++i) {
            // Moves the level by at most 6% of the spread: for a weight between 58 and 92, about 2
            // either way. The clamp then keeps it inside.
            level += (seed->high - seed->low) * (random.generateDouble() - 0.5) * 0.12;
            level = std::clamp(level, seed->low, seed->high);
            StoredTrackingValue v;
            // Patient 3, definition 7, fifth value gives 30000 + 700 + 5 = 30705. With at most 12
            // values and seeded definitions up to 10, the parts do not run into each other.
            v.id = patientId * 10000 + definitionId * 100 + i + 1;
            v.definitionId = definitionId;
            v.description = QString::fromUtf8(seed->description);
            v.unit = seed->unit;
            v.minValue = seed->min;
            v.maxValue = seed->max;
            v.value = QString::number(level, 'f', seed->decimals);
            // The 0 to 7 hours are added to this value only; moment stays at 9:30, and the gap of
            // 28 to 42 days keeps the list oldest first.
            v.createdDate = moment.addSecs(qint64(random.bounded(8)) * 3600);
            series.append(v);
            moment = moment.addDays(28 + int(random.bounded(15)));
        }
        // The series ends on the value the record shows.
        StoredRecord &record = m_practice.part<RecordStore>().recordOf(patientId, patient->isPregnant);
        // Only the text is taken over; the last point keeps its generated id and date.
        for (const StoredTrackingValue &shown : record.trackingValues)
            if (shown.definitionId == definitionId && !series.isEmpty())
                series.last().value = shown.value;
    }
    return *m_series.insert(key, series);
}

// Looks only through series already generated and does not create others.
bool TrackingStore::removeValue(int valueId)
{
    bool found = false;
    // The removal stands before "|| found" so that it still runs once found is true.
    for (auto &series : m_series)
        found = series.removeIf([valueId](const StoredTrackingValue &v) { return v.id == valueId; }) > 0 || found;
    PatientStore &patients = m_practice.part<PatientStore>();
    for (const StoredPatient &patient : patients.patients) {
        StoredRecord &record = m_practice.part<RecordStore>().recordOf(patient.id, patient.isPregnant);
        for (int i = 0; i < record.trackingValues.size(); ++i) {
            if (record.trackingValues[i].id != valueId)
                continue;
            found = true;
            // The record then shows the measure taken before, when its chart has one.
            const int definitionId = record.trackingValues[i].definitionId;
            // The series was pruned above, so its last value is now the preceding measure. Copying
            // it whole gives the record that value's id too, so a further removal can step back
            // again.
            const auto series = m_series.constFind(qMakePair(patient.id, definitionId));
            if (series != m_series.constEnd() && !series->isEmpty())
                record.trackingValues[i] = series->last();
            else
                record.trackingValues.removeAt(i);
            break;
        }
    }
    // A value measured in a consultation is gone from it too: saving the
    // consultation again does not bring it back.
    for (StoredConsultation &consultation : m_practice.part<ConsultationStore>().consultations) {
        auto &values = consultation.body["trackingDataValues"];
        for (auto it = values.begin(); it != values.end(); ++it)
            if (it->value("id", 0) == valueId) {
                // Erasing invalidates the iterator, hence the break; at most one entry goes per
                // consultation.
                values.erase(it);
                found = true;
                break;
            }
    }
    return found;
}

// The counter starts at 100, so the first added definition gets 101, clear of the seeded 1 to 17.
int TrackingStore::addDefinition(StoredTrackingDefinition definition)
{
    definition.id = ++m_lastDefinitionId;
    definitions.append(definition);
    return definition.id;
}

OrderedJson TrackingStore::definitionJson(const StoredTrackingDefinition &d)
{
    OrderedJson out;
    out["id"] = d.id;
    out["description"] = d.description.toStdString();
    out["trackingValueType"] = d.unit;
    out["isDefault"] = d.isDefault;
    // A definition has no measured value to judge, so this is constant.
    out["isInRange"] = true;
    out["minValue"] = boundJson(d.minValue);
    out["maxValue"] = boundJson(d.maxValue);
    return out;
}

OrderedJson TrackingStore::chartValueJson(const StoredTrackingValue &v, int patientId)
{
    OrderedJson out;
    out["value"] = v.value.toStdString();
    out["trackingDataId"] = v.definitionId;
    out["patientId"] = patientId;
    out["id"] = v.id;
    out["createdDate"] = momentText(v.createdDate).toStdString();
    out["trackingDataDescription"] = v.description.toStdString();
    bool ok = false;
    const double value = v.value.toDouble(&ok);
    // Limits are inclusive: with 0.7 to 1.1, a value of 1.1 is in range and 1.46 is not. Text that
    // is not a number, such as "6,5" with a comma, counts as in range.
    out["isInRange"] = !ok || ((!v.minValue || value >= *v.minValue) && (!v.maxValue || value <= *v.maxValue));
    out["minValue"] = boundJson(v.minValue);
    out["maxValue"] = boundJson(v.maxValue);
    out["trackingValueType"] = v.unit;
    return out;
}

} // namespace standin
