#pragma once

#include "standin/Practice.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace standin {

struct StoredValence
{
    int id = 0;
    QString name;
    int ageMin = 0; // months
    int ageMax = 0;
};

struct StoredVaccine
{
    int id = 0;
    QString commercialName;
    QString posology;
    QList<int> valenceIds;
    QStringList cip13s;
};

struct StoredInjection
{
    int id = 0;
    int vaccineId = 0;
    int patientId = 0;
    QDateTime date; // UTC
    QString lotNumber;
    std::optional<int> injectionTypeId;
    std::optional<int> locationId;
    std::optional<QDateTime> nextInjectionDate;
    std::optional<QDateTime> reminderDate;
    std::optional<QString> note;
};

// The vaccine catalogue (the national programme and travel vaccines) and the
// injections of the practice's patients, those of the children following the
// programme from birth.
class VaccinationStore
{
public:
    explicit VaccinationStore(Practice &practice);

    QList<StoredValence> valences;
    QList<StoredVaccine> vaccines;
    QList<StoredInjection> injections;

    const StoredVaccine *findVaccine(int id) const;
    StoredInjection *findInjection(int id);
    // In the order of their dates.
    QList<const StoredInjection *> injectionsOf(int patientId) const;
    int nextInjectionId() { return ++m_lastInjectionId; }

    OrderedJson vaccineJson(const StoredVaccine &vaccine) const;
    OrderedJson injectionJson(const StoredInjection &injection) const;

    static QString typeName(int id);
    static QString siteName(int id);

private:
    int m_lastInjectionId = 0;
};

} // namespace standin
