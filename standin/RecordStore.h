#pragma once

#include "standin/Practice.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace standin {

struct StoredTreatment
{
    int id = 0;
    QString medicationName;
    QString posology;
};

struct StoredTrackingValue
{
    int id = 0;
    int definitionId = 0;
    QString description;
    int unit = 0; // index of the unit
    std::optional<double> minValue;
    std::optional<double> maxValue;
    QString value;
    QDateTime createdDate;
};

struct StoredTodo
{
    int id = 0;
    QString notes;
};

struct StoredAntecedent
{
    int id = 0;
    QString description;
    QString codeCIM;
    int severity = 1;
    QString note;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<int> pathologyId;
};

struct StoredAntecedentCategory
{
    int id = 0;
    QString name;
    QList<StoredAntecedent> components;
};

// What the record of one patient holds beyond the patient itself.
struct StoredRecord
{
    QList<StoredTreatment> treatments;
    QList<StoredTrackingValue> trackingValues;
    QList<StoredTodo> todos;
    QList<StoredAntecedentCategory> antecedents;
    std::optional<OrderedJson> pregnancy; // for the patients followed in pregnancy
};

// The patients' records, each seeded the first time it is asked for, from
// the patient's id alone: the same patient always gets the same record.
class RecordStore
{
public:
    explicit RecordStore(Practice &practice);

    StoredRecord &recordOf(int patientId, bool pregnant = false);
    // The record holding that treatment line or note, or nullptr.
    StoredRecord *recordWithTreatment(int lineId);
    StoredRecord *recordWithTodo(int todoId);

    int nextTodoId() { return ++m_lastTodoId; }
    int nextAntecedentId() { return ++m_lastAntecedentId; }
    int nextPregnancyId() { return ++m_lastPregnancyId; }
    // The record holding that antecedent, or nullptr; `category` and `index` tell where.
    StoredRecord *recordWithAntecedent(int antecedentId, int *category = nullptr, int *index = nullptr);
    // The patient whose record holds that pregnancy, or 0.
    int patientWithPregnancy(int pregnancyId) const;
    // The records asked for so far, by patient.
    QHash<int, StoredRecord> &records() { return m_records; }

    static OrderedJson treatmentJson(const StoredTreatment &treatment);
    static OrderedJson trackingValueJson(const StoredTrackingValue &value, int patientId);
    static OrderedJson todoJson(const StoredTodo &todo);
    static OrderedJson categoryJson(const StoredAntecedentCategory &category, int patientId);

private:
    StoredRecord seed(int patientId, bool pregnant);

    Practice &m_practice;
    QHash<int, StoredRecord> m_records;
    int m_lastTodoId = 5000;
    int m_lastAntecedentId = 900000;
    int m_lastPregnancyId = 70000;
};

} // namespace standin
