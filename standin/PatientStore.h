#pragma once

#include "standin/Practice.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace standin {

struct StoredCountry
{
    int id = 0;
    QString name;
    QString code;
};

// A patient as the stand-in back-end keeps it, with everything the patient
// endpoints hand out.
struct StoredPatient
{
    int id = 0;
    QString firstName;
    QString lastName;
    QString maidenName;
    QString gender; // "male", "female", "other", or whatever a client sent
    StoredCountry bornCountry;
    QString address;              // "" when unknown
    std::optional<QDate> birthday; // absent when unknown
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> occupation;
    QString identityNumber;
    int bloodType = 8; // index; 8 is "unknown"
    bool isSmoker = false;
    bool isAlcoholic = false;
    std::optional<QString> alcoholConsumption;
    std::optional<QString> tobaccoConsumption;
    std::optional<QString> physicalActivity;
    std::optional<QString> occupationRisk;
    std::optional<QString> lifeStyle;
    std::optional<QString> note;
    bool isArchived = false;
    bool isPregnant = false;
    bool hasDebt = false;
    int createdBy = 0;
    QDateTime createdDate;
    // Created through the API during the run: its record starts empty (no
    // treatments, measurements, notes or prescriptions), as a new patient's does.
    bool createdHere = false;
};

// The practice's patients and the country list. Seeded with the same 260
// patients on every run, in creation order (ids 1 to 260).
class PatientStore
{
public:
    explicit PatientStore(Practice &practice);

    QList<StoredPatient> patients;
    QList<StoredCountry> countries;

    StoredPatient *find(int id);
    // Patients not archived, in creation order.
    QList<const StoredPatient *> active() const;
    // Keeps the first `count` patients only (tests want a practice of a known size).
    void keepFirst(int count);
    int nextPatientId();
    const StoredCountry *findCountry(int id) const;

    // The shapes the endpoints send.
    static OrderedJson countryJson(const StoredCountry &country);
    static OrderedJson listItemJson(const StoredPatient &patient);
    static OrderedJson liteJson(const StoredPatient &patient);
    static OrderedJson detailsJson(const StoredPatient &patient);

    // Case- and accent-insensitive comparison key.
    static QString searchKey(const QString &text);

private:
    int m_nextId = 1;
};

} // namespace standin
