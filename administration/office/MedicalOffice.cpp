/*
 * Converts the practice between the back-end's JSON and the struct. The two directions are not
 * symmetrical: reading keeps an absent value absent, while writing fills most of them in, so an
 * absent city leaves as "" and would read back as an empty text.
 */
#include "administration/office/MedicalOffice.h"

#include <nlohmann/json.hpp>

MedicalOffice MedicalOffice::fromJson(const Json &value)
{
    const Json &o = json::requireObject(value, "cabinet médical");
    MedicalOffice office;
    office.id = json::optionalInt(o, "id");
    office.name = json::optionalString(o, "name");
    office.address = json::optionalString(o, "address");
    office.city = json::optionalString(o, "city");
    office.postalCode = json::optionalString(o, "postalCode");
    office.phoneNumber = json::optionalString(o, "phoneNumber");
    office.email = json::optionalString(o, "email");
    office.website = json::optionalString(o, "website");
    office.notes = json::optionalString(o, "notes");
    office.automaticAppointmentConfirmation = json::optionalBool(o, "automaticAppointmentConfirmation");
    office.iceNumber = json::optionalString(o, "iceNumber");
    office.taxFiscalNumber = json::optionalString(o, "taxFiscalNumber");
    office.patenteNumber = json::optionalString(o, "patenteNumber");
    office.tradeRegisterNumber = json::optionalString(o, "tradeRegisterNumber");
    return office;
}

// OrderedJson keeps keys in insertion order, so the order of these assignments is the order sent.
OrderedJson MedicalOffice::toJson() const
{
    // Shared by the texts that may be sent empty; the name must not go through it, or its absence
    // would be lost.
    const auto text = [](const std::optional<QString> &value) { return OrderedJson(value.value_or(QString())); };
    OrderedJson body;
    // An office that was never given an id is sent with 0.
    body["id"] = id.value_or(0);
    body["name"] = json::orNull(name);
    body["address"] = text(address);
    body["city"] = text(city);
    body["postalCode"] = text(postalCode);
    body["phoneNumber"] = text(phoneNumber);
    body["email"] = text(email);
    body["website"] = text(website);
    body["notes"] = text(notes);
    body["automaticAppointmentConfirmation"] = automaticAppointmentConfirmation.value_or(false);
    body["iceNumber"] = text(iceNumber);
    body["taxFiscalNumber"] = text(taxFiscalNumber);
    body["patenteNumber"] = text(patenteNumber);
    body["tradeRegisterNumber"] = text(tradeRegisterNumber);
    return body;
}
