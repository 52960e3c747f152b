/*
 * Reads the full patient record from a details reply into a plain struct, in one pass. Fields
 * taken with a require reader must be present with their type, or the whole read fails; the
 * optional ones may have no value. The struct is returned only at the end, so a caller gets a
 * complete record or an error, not a half-filled one.
 */
#include "patients/PatientDetails.h"

#include "patients/Patient.h"

#include <nlohmann/json.hpp>

PatientDetails PatientDetails::fromJson(const Json &value)
{
    const Json &object = json::requireObject(value, "patient");
    PatientDetails d;
    d.id = json::requireInt(object, "id");
    d.firstName = json::requireString(object, "firstName");
    d.lastName = json::requireString(object, "lastName");
    d.maidenName = json::requireString(object, "maidenName");
    d.address = json::requireString(object, "address");
    d.birthday = json::requireString(object, "birthday");
    // One text feeds two fields: a gender outside the known three gives other plus the text
    // itself, which has to travel with it for a later save to send it back.
    const GenderReading gender = genderFromText(json::requireString(object, "gender"));
    d.gender = gender.gender;
    d.unknownGenderText = gender.unknownText;
    d.phone = json::optionalString(object, "phone");
    d.email = json::optionalString(object, "email");
    d.occupation = json::optionalString(object, "occupation");
    (void)json::optionalInt(object, "createdBy");
    (void)json::optionalString(object, "createdDate");
    const Json &country = json::requireObject(object, "bornCountry", nullptr);
    // The id is the only part of the country that must be there; name and code may have no value.
    d.bornCountryId = json::requireInt(country, "id");
    d.bornCountryName = json::optionalString(country, "name");
    d.bornCountryCode = json::optionalString(country, "code");
    d.isSmoker = json::requireBool(object, "isSmoker");
    d.isAlcoholic = json::requireBool(object, "isAlcoholic");
    d.alcoholConsumption = json::optionalString(object, "alcoholConsumption");
    d.tobaccoConsumption = json::optionalString(object, "tobaccoConsumption");
    d.physicalActivity = json::optionalString(object, "physicalActivity");
    d.occupationRisk = json::optionalString(object, "occupationRisk");
    d.lifeStyle = json::optionalString(object, "lifeStyle");
    d.note = json::optionalString(object, "note");
    // The index reaches requireIndex as 64 bits, without being narrowed first. It uses the
    // numbering that Lifestyle::toJson writes, 0 for A_POSITIVE up to 8 for UNKNOWN.
    d.bloodType = enums::requireIndex<BloodType>(json::requireInt64(object, "bloodType"));
    // A missing identity number becomes an empty text here, unlike phone or email, which stay
    // optional so that a reader can tell no value from an empty one.
    d.identityNumber = json::optionalString(object, "identityNumber").value_or(QString());
    d.isPregnant = json::optionalBool(object, "isPregnant").value_or(false);
    // Carried as sent: a pregnancy that cannot be read fails the follow-up's
    // own reader, never the whole record.
    if (object.contains("pregnancy") && !object["pregnancy"].is_null())
        d.pregnancy = object.at("pregnancy");
    d.hasDebt = json::optionalBool(object, "hasDebt").value_or(false);
    return d;
}
