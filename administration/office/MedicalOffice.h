#pragma once

#include "frame/net/Json.h"

#include <QString>

#include <optional>

// The practice: its name, address and contacts, its fiscal numbers and the
// automatic confirmation of appointments. Every field may be absent.
struct MedicalOffice
{
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> address;
    std::optional<QString> city;
    std::optional<QString> postalCode;
    std::optional<QString> phoneNumber;
    std::optional<QString> email;
    std::optional<QString> website;
    std::optional<QString> notes;
    std::optional<bool> automaticAppointmentConfirmation;
    std::optional<QString> iceNumber;
    std::optional<QString> taxFiscalNumber;
    std::optional<QString> patenteNumber;
    std::optional<QString> tradeRegisterNumber;

    // An absent key or null leaves the field absent; a value of another type raises.
    static MedicalOffice fromJson(const Json &object);
    // Every key in its order: id 0, false and "" for what is absent, name null.
    OrderedJson toJson() const;
};
