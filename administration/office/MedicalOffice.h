#pragma once

#include "frame/net/Json.h"

#include <QString>

#include <optional>

// The practice: its name, address and contacts, its fiscal numbers and the
// automatic confirmation of appointments. Every value stays absent until the
// back-end or the user sets it.
struct MedicalOffice
{
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> address;
    std::optional<QString> city;
    std::optional<QString> postalCode;
    std::optional<QString> phoneNumber;
    std::optional<QString> email;
    // Never shown: it goes back as it came.
    std::optional<QString> website;
    std::optional<QString> notes;
    std::optional<bool> automaticAppointmentConfirmation;
    std::optional<QString> iceNumber;
    std::optional<QString> taxFiscalNumber;
    std::optional<QString> patenteNumber;
    std::optional<QString> tradeRegisterNumber;

    bool operator==(const MedicalOffice &) const = default;

    // Absent or null keys stay absent; a value of another type raises JsonError.
    static MedicalOffice fromJson(const Json &value);

    // The back-end's keys in its order, the whole record every time: `id` 0,
    // the confirmation false and the texts "" when absent, but `name` null,
    // so that a practice without a name is refused rather than renamed "".
    OrderedJson toJson() const;
};
