/*
 * Reads the short form of a patient and writes it back. The two shapes differ in the birthday's
 * key, so an object written by toJson cannot be read again by fromJson.
 */
#include "patients/PatientLite.h"

#include <nlohmann/json.hpp>

PatientLite PatientLite::fromJson(const Json &value)
{
    const Json &object = json::requireObject(value, "patient");
    PatientLite patient;
    patient.id = json::requireInt(object, "id");
    patient.firstName = json::requireString(object, "firstName");
    patient.lastName = json::requireString(object, "lastName");
    patient.birthday = json::requireString(object, "birthday");
    return patient;
}

OrderedJson PatientLite::toJson() const
{
    OrderedJson out;
    out["id"] = id;
    out["firstName"] = firstName;
    out["lastName"] = lastName;
    out["birthDate"] = birthday;
    return out;
}
