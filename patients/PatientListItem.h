#pragma once

#include "frame/core/Enums.h"
#include "frame/net/Json.h"
#include "patients/Country.h"

#include <QDate>
#include <QString>

// One row of the paged patient list.
struct PatientListItem : AuditedEntity
{
    QString firstName;
    QString lastName;
    Gender gender = Gender::male;
    QString unknownGenderText;
    QDate birthday; // invalid when the back-end has none

    // Strict: `id`, `firstName`, `lastName`, `gender`, `bornCountry` (with its
    // three keys), `address`, `birthday` and `bloodType` are required with
    // their types; `phone` and `email` may be null. The birthday is read as
    // "yyyy-MM-dd" (what follows the day is ignored).
    static PatientListItem fromJson(const Json &value);
};
