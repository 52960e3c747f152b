/*
 * Answers a login by name and password with two issued tokens and the user's own data. userJson
 * copies chosen fields one by one, so the password of a User stays out of the reply.
 */
#include "standin/Body.h"
#include "standin/StandinServer.h"

namespace standin {

OrderedJson userJson(const User &user)
{
    OrderedJson u;
    u["id"] = user.id;
    u["userName"] = user.userName.toStdString();
    u["email"] = user.email.toStdString();
    u["role"] = user.role.toStdString();
    u["firstName"] = user.firstName.toStdString();
    u["lastName"] = user.lastName.toStdString();
    u["medicalOfficeId"] = user.medicalOfficeId;
    return u;
}

void registerAccountRoutes(StandinServer &server)
{
    server.route("POST", QStringLiteral("/api/v1/accounts/login"), Access::Public, [&server](Request &request) {
        Practice &practice = server.practice();
        const QString userName = textOf(request.body, "userName");
        const QString password = textOf(request.body, "password");
        const User *user = practice.findUser(userName);
        // Blank fields, an unknown name and a wrong password get the same 401 and message. The
        // null test must stand before the password comparison, which reads through the pointer.
        if (userName.isEmpty() || password.isEmpty() || !user || user->password != password)
            return refused({QStringLiteral("Nom d'utilisateur ou mot de passe incorrect.")}, 401);
        OrderedJson data;
        data["token"] = practice.issueToken(*user).toStdString();
        data["expiresIn"] = 3600;
        data["refreshToken"] = practice.issueToken(*user).toStdString();
        data["user"] = userJson(*user);
        return ok(data);
    });
}

} // namespace standin
