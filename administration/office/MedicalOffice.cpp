#include "administration/office/MedicalOffice.h"

MedicalOffice MedicalOffice::fromJson(const Json &object)
{
    json::requireObject(object, "data");
    MedicalOffice office;
    office.id = json::optionalInt(object, "id");
    office.name = json::optionalString(object, "name");
    office.address = json::optionalString(object, "address");
    office.city = json::optionalString(object, "city");
    office.postalCode = json::optionalString(object, "postalCode");
    office.phoneNumber = json::optionalString(object, "phoneNumber");
    office.email = json::optionalString(object, "email");
    office.website = json::optionalString(object, "website");
    office.notes = json::optionalString(object, "notes");
    office.automaticAppointmentConfirmation = json::optionalBool(object, "automaticAppointmentConfirmation");
    office.iceNumber = json::optionalString(object, "iceNumber");
    office.taxFiscalNumber = json::optionalString(object, "taxFiscalNumber");
    office.patenteNumber = json::optionalString(object, "patenteNumber");
    office.tradeRegisterNumber = json::optionalString(object, "tradeRegisterNumber");
    return office;
}

OrderedJson MedicalOffice::toJson() const
{
    auto text = [](const std::optional<QString> &value) { return OrderedJson(value.value_or(QString())); };
    OrderedJson j;
    j["id"] = id.value_or(0);
    j["name"] = json::orNull(name);
    j["address"] = text(address);
    j["city"] = text(city);
    j["postalCode"] = text(postalCode);
    j["phoneNumber"] = text(phoneNumber);
    j["email"] = text(email);
    j["website"] = text(website);
    j["notes"] = text(notes);
    j["automaticAppointmentConfirmation"] = automaticAppointmentConfirmation.value_or(false);
    j["iceNumber"] = text(iceNumber);
    j["taxFiscalNumber"] = text(taxFiscalNumber);
    j["patenteNumber"] = text(patenteNumber);
    j["tradeRegisterNumber"] = text(tradeRegisterNumber);
    return j;
}
