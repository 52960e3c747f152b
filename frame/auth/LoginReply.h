#pragma once

#include "frame/net/Json.h"

#include <QString>

// What a successful login hands back and what we keep of it.
struct LoginReply
{
    QString token;
    int userId = 0;
    int medicalOfficeId = 0;
    QString role;
    QString userName;

    // "token", "expiresIn" (int), "refreshToken" and "user" with "id",
    // "medicalOfficeId", "role", "userName" are all required.
    static LoginReply fromJson(const Json &data);

    bool operator==(const LoginReply &) const = default;
};
