#pragma once

#include "frame/net/Json.h"
#include "patients/Patient.h"

#include <QDateTime>

// Body of "/api/v1/patients/create", made from a Patient just before sending.
struct CreatePatientRequest
{
    int createdBy = 0;
    QDateTime createdDate;
    QString firstName;
    QString lastName;
    QString maidenName;
    QString gender; // wire text
    int bornCountryId = 1;
    QString address;
    QString birthday; // as held, "dd/MM/yyyy"
    QString phone;
    QString email;
    QString occupation;
    QString identityNumber;
    BloodType bloodType = BloodType::UNKNOWN;

    static CreatePatientRequest fromPatient(const Patient &patient);
    // Keys in the order the back-end documents; names normalised on the way.
    OrderedJson toJson() const;

    // The same patient written again: the moment its form opened is no part
    // of what was written.
    bool operator==(const CreatePatientRequest &other) const;
};

// Body of "/api/v1/patients/save" (administrative tab).
struct SavePatientRequest
{
    int id = 0;
    QString firstName;
    QString lastName;
    QString maidenName;
    QString gender; // wire text
    int bornCountryId = 1;
    QString address;
    QString birthday; // as held, "dd/MM/yyyy"
    QString phone;
    QString email;
    QString occupation;
    int updatedBy = 0;
    QDateTime updatedDate;
    QString identityNumber;

    // The country sent is the one chosen in the birthplace picker.
    static SavePatientRequest fromPatient(const Patient &patient, int updatedBy, QDateTime now);
    OrderedJson toJson() const;
};
