#pragma once

#include "patients/Patient.h"

#include <QDate>
#include <QString>

// A patient as handed to invoicing.
struct PatientSummary
{
    int id = 0;
    QString fullName; // last name, a space, first name
    QString sexText;
    QString ageText;

    static PatientSummary of(const Patient &patient, const QDate &today = QDate::currentDate());
};

// "1 an", "n ans", or "n mois" under a year; "" without a birthday or when the
// birthday does not read as an existing "dd/MM/yyyy" date.
QString patientAgeText(const Patient &patient, const QDate &today = QDate::currentDate());
// Whole years × 12 from the first birthday on, months before it; 0 without a
// readable birthday.
int patientAgeInMonths(const Patient &patient, const QDate &today = QDate::currentDate());
// "Sexe : Féminin", "Sexe : Masculin", or "".
QString patientSexText(const Patient &patient);
