/*
 * Keeps the practices in memory by id and lets a visitor sign up a new one, and a signed-in user
 * read or replace their own. The records live in an OfficeBook, held as a part of the Practice and
 * seeded with its demo office. Sign-up writes two things that belong together, the office in the
 * book and a User whose medicalOfficeId points to it. Reading and updating then go through that
 * field, not through an id sent by the client.
 */
#include "standin/StandinServer.h"

#include <QHash>

namespace standin {

namespace {

// Gives the trimmed text under the key, and an empty one when the object, the key or a string
// value is missing. Callers can thus treat missing and blank input alike with isEmpty().
QString textAt(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()).trimmed()
                                                 : QString();
}

// The keys of a practice record, in the order the back-end writes them.
constexpr const char *officeTextKeys[] = {"name", "address", "city", "postalCode", "phoneNumber", "email",
                                           "website", "notes", "iceNumber", "taxFiscalNumber", "patenteNumber",
                                           "tradeRegisterNumber"};

// The practices the stand-in knows, by id: the demo practice, then the ones
// signed up during the run.
struct OfficeBook
{
    // Seeds the book with the demo practice, stored as it stands and under id 1 when it carries
    // none.
    explicit OfficeBook(Practice &practice)
    {
        const int id = practice.medicalOffice.value("id", 1);
        offices.insert(id, practice.medicalOffice);
    }

    // The record as the back-end answers it: every key, null when never set.
    static OrderedJson written(int id, const Json &values)
    {
        // Only the known keys are copied, so anything else in a request body, such as the "user"
        // of a sign-up, stays out of the record. A value that is not a string becomes null.
        OrderedJson office;
        office["id"] = id;
        for (const char *key : officeTextKeys) {
            auto it = values.is_object() ? values.find(key) : values.end();
            office[key] = it != values.end() && it->is_string() ? OrderedJson(it->get<std::string>()) : OrderedJson();
        }
        auto confirmation = values.is_object() ? values.find("automaticAppointmentConfirmation") : values.end();
        // Unlike the texts, this flag has no null state: missing or not a boolean means false.
        office["automaticAppointmentConfirmation"] =
            confirmation != values.end() && confirmation->is_boolean() ? confirmation->get<bool>() : false;
        return office;
    }

    QHash<int, OrderedJson> offices;
};

} // namespace

// Routes of the practice. Sign-up creates a practice with its first user,
// who can sign in at once; each user reads and, unless a secretary, changes
// the practice they belong to.
void registerMedicalOfficeRoutes(StandinServer &server)
{
    // The roles allowed to change the practice; only the update route is given this list.
    const QStringList managers = {QStringLiteral("Administrateur"), QStringLiteral("Docteur"),
                                  QStringLiteral("Remplaçant")};

    server.route("POST", QStringLiteral("/api/v1/medicalOffices/create"), Access::Public, [&server](Request &request) {
        Practice &practice = server.practice();
        const Json &body = request.body;
        // A missing account becomes a null value, which the is_object() test below turns into a
        // single problem instead of one for each field.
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
            // The length is taken after trimming: four letters between two pairs of spaces count
            // as 4 and are refused. The account stores the same trimmed text.
            if (textAt(user, "password").size() < 6)
                problems << QStringLiteral("Le mot de passe doit contenir au moins 6 caractères.");
        }
        if (!problems.isEmpty())
            return refused(problems, 400);
        // Ids are drawn and records written only once both the office and the account have passed,
        // so a refusal leaves neither behind.
        const int officeId = practice.nextId(QStringLiteral("medicalOffice"));
        practice.part<OfficeBook>().offices.insert(officeId, OfficeBook::written(officeId, body));
        User created;
        created.id = practice.nextId(QStringLiteral("user"));
        created.userName = textAt(user, "userName");
        created.password = textAt(user, "password");
        // Role and practitioner flag are fixed here and not read from the body. The role is one of
        // those in managers, so the new user can update the practice just created.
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

    // Secretaries read the practice too: the invoice header shows it.
    server.route("GET", QStringLiteral("/api/v1/medicalOffices/get"), Access::SignedIn, [&server](Request &request) {
        const auto &offices = server.practice().part<OfficeBook>().offices;
        // The practice is found through the user's own office id, so the route takes no parameter.
        // A user whose office is not in the book gets a successful null answer, where the update
        // below answers 404.
        auto it = offices.constFind(request.user->medicalOfficeId);
        if (it == offices.constEnd())
            return ok(nullptr);
        return ok(*it);
    });

    server.route(
        "PUT", QStringLiteral("/api/v1/medicalOffices/update"), Access::SignedIn,
        [&server](Request &request) {
            // Held by reference, because the insert below must change the book itself and not a
            // copy.
            auto &offices = server.practice().part<OfficeBook>().offices;
            const int id = request.user->medicalOfficeId;
            if (!request.body.is_object())
                return refused({QStringLiteral("Le cabinet médical est illisible.")}, 400);
            if (!offices.contains(id))
                return refused({QStringLiteral("Aucun cabinet médical trouvé.")}, 404);
            if (textAt(request.body, "name").isEmpty())
                return refused({QStringLiteral("Le nom du cabinet est obligatoire.")}, 400);
            // The practice is the caller's own, whatever id the body names.
            offices.insert(id, OfficeBook::written(id, request.body));
            // The insert replaced the whole record: a text key missing from the body is now null,
            // and a missing confirmation flag is false. Clients therefore send the full record.
            return ok(id);
        },
        managers);
}

} // namespace standin
