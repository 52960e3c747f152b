#include "administration/users/UserSummaryJson.h"

UserSummary userSummaryFromJson(const Json &object)
{
    const Json &row = json::requireObject(object, "utilisateur");
    UserSummary user;
    user.userId = json::requireInt(row, "id");
    user.userName = json::requireString(row, "userName");
    user.email = json::requireString(row, "email");
    user.role = json::requireString(row, "role");
    // The names are the staff record's; a back-end that leaves them out
    // still gives a readable row, named by its user name.
    user.firstName = json::optionalString(row, "firstName").value_or(QString());
    user.lastName = json::optionalString(row, "lastName").value_or(QString());
    return user;
}
