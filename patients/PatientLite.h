#pragma once

#include "frame/net/Json.h"

#include <QString>

// A patient as the search hands it out (quick search, appointment forms).
struct PatientLite
{
    int id = 0;
    QString firstName;
    QString lastName;
    QString birthday; // as the back-end sent it

    // Keys `id` (integer), `firstName`, `lastName`, `birthday` (texts), all required.
    static PatientLite fromJson(const Json &value);
    // Written back under `birthDate`, the key the back-end reads.
    OrderedJson toJson() const;

    bool operator==(const PatientLite &) const = default;
};
