#include "standin/StandinServer.h"

namespace standin {

namespace {

// A user as the staff lists show one.
OrderedJson summaryJson(const User &user)
{
    OrderedJson row;
    row["id"] = user.id;
    row["userName"] = user.userName.toStdString();
    row["email"] = user.email.toStdString();
    row["role"] = user.role.toStdString();
    return row;
}

} // namespace

// Routes of users and practitioners.
void registerUserRoutes(StandinServer &server)
{
    // The back-end decides who counts as a practitioner: here, the accounts
    // marked so, in the order of the practice's staff.
    server.route("GET", QStringLiteral("/api/v1/users/practitioners"), Access::SignedIn, [&server](Request &request) {
        OrderedJson rows = OrderedJson::array();
        for (const User &user : server.practice().users) {
            if (user.practitioner && user.medicalOfficeId == request.user->medicalOfficeId)
                rows.push_back(summaryJson(user));
        }
        return ok(rows);
    });
}

} // namespace standin
