/*
 * Lists the users of the caller's practice and creates new accounts in it. The medicalOfficeId of
 * the signed-in user draws the limit: it filters both lists and is copied into the new account, so
 * it is not read from the request. Creation checks the whole body before it draws an id or changes
 * the user list. The handlers read request.user directly and so depend on the signed-in
 * requirement of their routes.
 */
#include "standin/StandinServer.h"

namespace standin {

namespace {

// A user as the staff lists show one.
OrderedJson summaryJson(const User &user)
{
    // The password held by User is left out of the row, and should stay out as both lists send
    // these rows to callers.
    OrderedJson row;
    row["id"] = user.id;
    row["userName"] = user.userName.toStdString();
    row["email"] = user.email.toStdString();
    row["role"] = user.role.toStdString();
    // The staff record's names, after the four keys every reader needs.
    row["firstName"] = user.firstName.toStdString();
    row["lastName"] = user.lastName.toStdString();
    return row;
}

// Reads a text field without failing: a body that is not an object, a missing key, null or a
// number each give an empty string. Callers therefore can't tell an absent field from an empty
// one.
QString accountText(const Json &body, const char *key)
{
    if (!body.is_object())
        return {};
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The role names behind the numbers of account creation.
QString registeredRoleName(const Json &body)
{
    // The number must be a JSON integer: 2 gives "Docteur", while "2" as text, a missing roleId or
    // 5 give an empty name, which the caller reports as a missing role.
    auto it = body.find("roleId");
    if (it == body.end() || !it->is_number_integer())
        return {};
    switch (it->get<int>()) {
    case 1: return QStringLiteral("Administrateur");
    case 2: return QStringLiteral("Docteur");
    case 3: return QStringLiteral("Secretaire");
    case 4: return QStringLiteral("Remplaçant");
    default: return {};
    }
}

} // namespace

// Routes of users and practitioners. Only the practice's managers see its
// staff and create accounts; the new account joins the caller's practice.
void registerUserRoutes(StandinServer &server)
{
    // These names are the ones registeredRoleName gives to new accounts, so the spellings must
    // stay in step. "Secretaire" is not among them, so that role is outside the list guarding the
    // staff list and account creation.
    const QStringList managers = {QStringLiteral("Administrateur"), QStringLiteral("Docteur"),
                                  QStringLiteral("Remplaçant")};

    // The back-end decides who counts as a practitioner: here, the accounts
    // marked so, in the order of the practice's staff.
    server.route("GET", QStringLiteral("/api/v1/users/practitioners"), Access::SignedIn, [&server](Request &request) {
        OrderedJson rows = OrderedJson::array();
        for (const User &user : server.practice().users) {
            // Both conditions must hold: the account is marked as a practitioner and belongs to
            // the caller's office. No role list is given to this route, unlike the two below.
            if (user.practitioner && user.medicalOfficeId == request.user->medicalOfficeId)
                rows.push_back(summaryJson(user));
        }
        return ok(rows);
    });

    server.route(
        "GET", QStringLiteral("/api/v1/users"), Access::SignedIn,
        [&server](Request &request) {
            OrderedJson rows = OrderedJson::array();
            for (const User &user : server.practice().users) {
                if (user.medicalOfficeId == request.user->medicalOfficeId)
                    rows.push_back(summaryJson(user));
            }
            return ok(rows);
        },
        managers);

    server.route(
        "POST", QStringLiteral("/api/v1/accounts/register"), Access::SignedIn,
        [&server](Request &request) {
            Practice &practice = server.practice();
            const Json &body = request.body;
            if (!body.is_object())
                return refused({QStringLiteral("Le compte est illisible.")}, 400);
            const QString userName = accountText(body, "userName").trimmed();
            const QString password = accountText(body, "password");
            const QString role = registeredRoleName(body);
            // Problems are collected instead of stopping at the first, so one answer names them
            // all: an empty object yields three, for the name, the password and the role.
            QStringList problems;
            if (userName.isEmpty())
                problems << QStringLiteral("Le nom d'utilisateur est obligatoire.");
            else if (practice.findUser(userName))
                problems << QStringLiteral("Le nom d'utilisateur « %1 » est déjà utilisé.").arg(userName);
            // The password is measured and stored as typed, without trimming, unlike the user
            // name: 5 characters are refused, 6 pass.
            if (password.size() < 6)
                problems << QStringLiteral("Le mot de passe doit contenir au moins 6 caractères.");
            if (role.isEmpty())
                problems << QStringLiteral("Le rôle est obligatoire.");
            if (!problems.isEmpty())
                return refused(problems, 400);
            User created;
            // The id is drawn once the checks have passed, so refused requests don't use up
            // numbers.
            created.id = practice.nextId(QStringLiteral("user"));
            created.userName = userName;
            created.password = password;
            created.role = role;
            created.firstName = accountText(body, "firstName");
            created.lastName = accountText(body, "lastName");
            created.email = accountText(body, "email");
            created.gender = accountText(body, "gender");
            created.title = accountText(body, "title");
            created.specialization = accountText(body, "specialization");
            created.practitioner = role == QLatin1String("Docteur") || role == QLatin1String("Remplaçant");
            created.medicalOfficeId = request.user->medicalOfficeId;
            // Appending can move the elements of the list, so pointers to users taken earlier must
            // not be used after this line; the answer reads the id from the local object.
            practice.users.append(created);
            return ok(created.id);
        },
        managers);
}

} // namespace standin
