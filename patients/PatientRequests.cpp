/*
 * Builds the bodies of the create and save calls in two steps: fromPatient copies the fields as
 * typed, then toJson applies the wire forms, such as name casing and date formats. Until toJson
 * runs, a request still holds raw input. The save body carries no lifestyle value, blood type
 * included; the lifestyle has its own call.
 */
#include "patients/PatientRequests.h"

#include "frame/net/Creation.h"

CreatePatientRequest CreatePatientRequest::fromPatient(const Patient &patient)
{
    CreatePatientRequest r;
    r.createdBy = patient.createdBy;
    r.createdDate = patient.createdDate;
    r.firstName = patient.firstName;
    r.lastName = patient.lastName;
    r.maidenName = patient.maidenName;
    // The gender is settled as text here, so an unknown one such as "x" goes out again as "x", and
    // the request needs no second field for it.
    r.gender = genderToText(patient.gender, patient.unknownGenderText);
    r.bornCountryId = patient.bornCountryId;
    r.address = patient.address;
    r.birthday = patient.birthday;
    r.phone = patient.phone;
    r.email = patient.email;
    r.occupation = patient.occupation;
    r.identityNumber = patient.identityNumber;
    // The blood type is the only lifestyle value that a creation sends.
    r.bloodType = patient.lifestyle.bloodType;
    return r;
}

OrderedJson CreatePatientRequest::toJson() const
{
    OrderedJson out;
    out["createdBy"] = createdBy;
    out["createdDate"] = formatLocalDateTime(createdDate);
    out["firstName"] = capitalizeName(firstName);
    // Family names are upper-cased in full while the first name only gets a capital: "marie"
    // "dupont" is sent as "Marie" "DUPONT".
    out["lastName"] = lastName.toUpper();
    out["maidenName"] = maidenName.toUpper();
    out["gender"] = gender;
    out["bornCountryId"] = bornCountryId;
    out["address"] = address;
    // A birthday that is not a real date does not stop the request: "31/02/2000" is sent as an
    // empty text.
    out["birthday"] = formatBirthdayForApi(birthday);
    out["phone"] = phone;
    out["email"] = email;
    out["occupation"] = occupation;
    out["identityNumber"] = identityNumber;
    out["bloodType"] = enums::index(bloodType);
    return out;
}

bool CreatePatientRequest::operator==(const CreatePatientRequest &other) const
{
    // Requests are compared by what they would send, not by what was typed: "marie" and "MARIE"
    // count as the same first name.
    return creation::asDraft(toJson()) == creation::asDraft(other.toJson());
}

// The editor and the time are passed in; the patient's own updatedBy and updatedDate are ignored.
SavePatientRequest SavePatientRequest::fromPatient(const Patient &patient, int updatedBy, QDateTime now)
{
    SavePatientRequest r;
    r.id = patient.id;
    r.firstName = patient.firstName;
    r.lastName = patient.lastName;
    r.maidenName = patient.maidenName;
    r.gender = genderToText(patient.gender, patient.unknownGenderText);
    // Taken from the country object, whereas CreatePatientRequest reads the separate
    // bornCountryId, so a change of country must set both to reach both requests.
    r.bornCountryId = patient.bornCountry.id;
    r.address = patient.address;
    r.birthday = patient.birthday;
    r.phone = patient.phone;
    r.email = patient.email;
    r.occupation = patient.occupation;
    r.updatedBy = updatedBy;
    r.updatedDate = std::move(now);
    r.identityNumber = patient.identityNumber;
    return r;
}

OrderedJson SavePatientRequest::toJson() const
{
    OrderedJson out;
    out["id"] = id;
    out["firstName"] = capitalizeName(firstName);
    out["lastName"] = lastName.toUpper();
    out["maidenName"] = maidenName.toUpper();
    out["gender"] = gender;
    out["bornCountryId"] = bornCountryId;
    out["address"] = address;
    out["birthday"] = formatBirthdayForApi(birthday);
    out["phone"] = phone;
    out["email"] = email;
    out["occupation"] = occupation;
    out["updatedBy"] = updatedBy;
    // Local time without a zone: the same moment gives different texts on machines set to
    // different zones.
    out["updatedDate"] = formatLocalDateTime(updatedDate);
    out["identityNumber"] = identityNumber;
    return out;
}
