#include "administration/users/UserSummaryJson.h"

UserSummary userSummaryFromJson(const Json &object)
{
    const Json &row = json::requireObject(object, "utilisateur");
    UserSummary user;
    user.userId = json::requireInt(row, "id");
    user.userName = json::requireString(row, "userName");
    user.email = json::requireString(row, "email");
    user.role = json::requireString(row, "role");
    return user;
}
