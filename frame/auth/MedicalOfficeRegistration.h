#pragma once

#include "frame/auth/UserAccount.h"
#include "frame/net/Json.h"

#include <QString>

#include <optional>

// The sign-up request: a practice and its first user, a doctor. A value is
// absent until the user types in its field.
struct MedicalOfficeRegistration
{
    std::optional<QString> name;
    std::optional<QString> address;
    std::optional<QString> city;
    std::optional<QString> postalCode;
    std::optional<QString> phoneNumber;
    std::optional<QString> email;
    std::optional<QString> notes;
    std::optional<QString> website;
    std::optional<QString> iceNumber;
    std::optional<QString> taxFiscalNumber;
    std::optional<QString> patenteNumber;
    std::optional<QString> tradeRegisterNumber;
    std::optional<UserAccount> user;

    // The sign-up's account: "Dr", "Généraliste", male.
    static MedicalOfficeRegistration forSignUp();

    // Keys in the back-end's order; an absent text is sent as "", the fiscal
    // numbers and the website always as "", the key "user" only with a user.
    OrderedJson toJson() const;

    bool operator==(const MedicalOfficeRegistration &) const = default;
};
