#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct Patient;

// The patient's age on the day written "dd/MM/yyyy": "1 an", "7 ans", or,
// under a year, "5 mois". Empty when the birthday or the date does not read.
QString patientAgeAtDateText(const Patient &patient, const QString &dateText);

// The day after the patient reached the age typed ("2 ans", "5 mois"): the
// first "<digits> ans|an|mois|moi" anywhere in the text counts. Nothing when
// the text or the birthday does not read.
std::optional<QDateTime> readAgeText(const Patient &patient, const QString &ageText);

// As readAgeText, with the current date and time for a text that does not read.
QDateTime dateFromAgeText(const Patient &patient, const QString &ageText);
