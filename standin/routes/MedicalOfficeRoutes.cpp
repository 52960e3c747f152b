#include "standin/StandinServer.h"

namespace standin {

namespace {

QString textAt(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()).trimmed()
                                                 : QString();
}

} // namespace

// Routes of the practice. Sign-up creates a practice with its first user,
// who can sign in at once.
void registerMedicalOfficeRoutes(StandinServer &server)
{
    server.route("POST", QStringLiteral("/api/v1/medicalOffices/create"), Access::Public, [&server](Request &request) {
        Practice &practice = server.practice();
        const Json &body = request.body;
        const Json user = body.is_object() && body.contains("user") ? body["user"] : Json();
        QStringList problems;
        if (textAt(body, "name").isEmpty())
            problems << QStringLiteral("Le nom du cabinet est obligatoire.");
        if (!user.is_object()) {
            problems << QStringLiteral("Le compte du médecin est obligatoire.");
        } else {
            const QString userName = textAt(user, "userName");
            if (userName.isEmpty())
                problems << QStringLiteral("Le nom d'utilisateur est obligatoire.");
            else if (practice.findUser(userName))
                problems << QStringLiteral("Le nom d'utilisateur « %1 » est déjà utilisé.").arg(userName);
            if (textAt(user, "password").size() < 6)
                problems << QStringLiteral("Le mot de passe doit contenir au moins 6 caractères.");
        }
        if (!problems.isEmpty())
            return refused(problems, 400);
        const int officeId = practice.nextId(QStringLiteral("medicalOffice"));
        User created;
        created.id = practice.nextId(QStringLiteral("user"));
        created.userName = textAt(user, "userName");
        created.password = textAt(user, "password");
        created.role = QStringLiteral("Docteur");
        created.firstName = textAt(user, "firstName");
        created.lastName = textAt(user, "lastName");
        created.email = textAt(user, "email");
        created.gender = textAt(user, "gender");
        created.title = textAt(user, "title");
        created.specialization = textAt(user, "specialization");
        created.practitioner = true;
        created.medicalOfficeId = officeId;
        practice.users.append(created);
        return ok(officeId);
    });

    // The office of the signed-in user, under the keys of the practice record.
    server.route("GET", QStringLiteral("/api/v1/medicalOffices/get"), Access::SignedIn, [&server](Request &) {
        const OrderedJson &stored = server.practice().medicalOffice;
        auto text = [&stored](const char *key) -> OrderedJson {
            auto it = stored.find(key);
            return it != stored.end() && it->is_string() ? *it : OrderedJson(nullptr);
        };
        OrderedJson office;
        office["id"] = stored.contains("id") ? stored["id"] : OrderedJson(1);
        office["name"] = text("name");
        office["address"] = text("address");
        office["city"] = text("city");
        office["postalCode"] = text("zipCode");
        office["phoneNumber"] = text("phone");
        office["email"] = text("email");
        office["website"] = nullptr;
        office["notes"] = nullptr;
        office["automaticAppointmentConfirmation"] = false;
        office["iceNumber"] = "001523678000045";
        office["taxFiscalNumber"] = "40211875";
        office["patenteNumber"] = "35702214";
        office["tradeRegisterNumber"] = "RC 412537";
        return ok(office);
    });
}

} // namespace standin
