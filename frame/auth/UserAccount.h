#pragma once

#include "frame/core/Enums.h"
#include "frame/net/Json.h"

#include <QString>

#include <optional>

// A user account as the back-end creates it: the sign-up's first user and
// the practice's staff. A value never set is written as null.
struct UserAccount
{
    std::optional<int> id;
    std::optional<QString> userName;
    std::optional<QString> email;
    std::optional<QString> password;
    std::optional<QString> lastName;
    std::optional<QString> firstName;
    // Absent when nobody chose: a person whose sex was not given is not sent as a man.
    std::optional<Gender> gender;
    std::optional<QString> phone;
    std::optional<QString> title;
    std::optional<QString> specialization;
    std::optional<QString> inpe;
    std::optional<bool> isActif;
    std::optional<int> roleId;

    // Keys in the back-end's order; `id` is 0 when absent, `gender` its name or null.
    OrderedJson toJson() const;

    bool operator==(const UserAccount &) const = default;
};
