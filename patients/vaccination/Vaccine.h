#pragma once

#include "frame/net/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

struct Vaccine;
struct VaccineInjection;

// One entry of a vaccination schedule. Its figures are carried as the
// back-end sends them; no screen reads them.
struct VaccineSchedule
{
    int id = 0;
    int mandatoryMin = 0;
    int mandatoryMax = 0;
    QString color;
    int orderBy = 0;
    QString description;

    static VaccineSchedule fromJson(const Json &json);
    OrderedJson toJson() const;

    bool operator==(const VaccineSchedule &) const = default;
};

// One disease component of a vaccine.
struct Valence
{
    int id = 0;
    int internalId = 0;
    QString name;
    int ageMin = 0;
    int ageMax = 0;
    std::vector<Vaccine> vaccines; // a vaccine holds valences that hold vaccines
    QList<VaccineSchedule> vaccineSchedules;

    static Valence fromJson(const Json &json);
    OrderedJson toJson() const;

    bool operator==(const Valence &) const = default;
};

// A vaccine of the back-end's catalogue.
struct Vaccine
{
    int id = 0;
    QString commercialName;
    QString posology;
    QList<Valence> valences;
    QStringList cip13s;
    std::vector<VaccineInjection> vaccineInjections;

    static Vaccine fromJson(const Json &json);
    OrderedJson toJson() const;

    // "Valence : " and each valence's name after a blank, joined with ", ".
    QString valencesText() const;

    bool operator==(const Vaccine &) const = default;
};

struct InjectionType
{
    int id = 1;
    QString name = QStringLiteral("Primo-injection");

    static InjectionType fromJson(const Json &json);
    OrderedJson toJson() const;
    bool operator==(const InjectionType &) const = default;
};

struct InjectionSite
{
    int id = 1;
    QString name = QStringLiteral("Cuisse gauche");

    static InjectionSite fromJson(const Json &json);
    OrderedJson toJson() const;
    // The site as the screens name it; `name` is the back-end's own
    // spelling, sent inside `location` as it stands.
    QString label() const;
    bool operator==(const InjectionSite &) const = default;
};

// The fixed choices of the form, in the order it offers them; the ids are the back-end's.
QList<InjectionType> injectionTypes();
QList<InjectionSite> injectionSites();

// One injection given to one patient. Its dates are moments: they travel in
// UTC and are shown in local time.
struct VaccineInjection
{
    int id = 0; // 0 until stored
    Vaccine vaccine;
    int vaccineId = 0;
    int patientId = 0;
    QDateTime date = QDateTime::currentDateTime();
    QString lotNumber;
    std::optional<int> injectionTypeId = 0;
    InjectionType typeInjection;
    std::optional<int> locationId = 0;
    InjectionSite location;
    std::optional<QDateTime> nextInjectionDate = QDateTime::currentDateTime();
    std::optional<QDateTime> reminderDate = QDateTime::currentDateTime();
    std::optional<QString> note = QString();

    static VaccineInjection fromJson(const Json &json);
    OrderedJson toJson() const;

    // The same injection written again: its moments count by the day the
    // form shows, not by the second the form was opened.
    bool operator==(const VaccineInjection &other) const;
};

// The wire form of an injection's moments: UTC, milliseconds, "Z".
QString formatUtcDateTime(const QDateTime &moment);
// Any ISO-8601 date-time, with or without a zone; a text without a zone is local time.
QDateTime readIsoDateTime(const QString &text);
// A moment as the user sees it: its local calendar day, "dd/MM/yyyy".
QString localDateText(const QDateTime &moment);
