/*
 * Serves the agendas of a medical office: listing, creating, changing and deleting appointments,
 * and the same for the appointment types. Bodies go through readAppointment or readType, which
 * return messages for a 400 reply, and the stores are touched after these come back empty. The
 * handlers share the stores held by the server's Practice, so what one request writes the next one
 * reads. The office comes from the signed-in caller, and a type with owner 0 is a default one that
 * the routes refuse to change or delete.
 */
#include "standin/AppointmentStore.h"
#include "standin/Body.h"
#include "standin/PatientStore.h"
#include "standin/StandinServer.h"

namespace standin {

namespace {

// The key must be present and hold a string: reading a missing key of a const Json is undefined,
// and get throws on another type. The callers check the body first.
QString text(const Json &body, const char *key)
{
    return QString::fromStdString(body[key].get<std::string>());
}

// Gives no date for a missing key, a value that is not a string or text that is not ISO 8601. A
// body that is not an object ends here too, since contains() is then false.
std::optional<QDateTime> dateOf(const Json &body, const char *key)
{
    if (!body.contains(key) || !body[key].is_string())
        return std::nullopt;
    QString value = text(body, key);
    QDateTime parsed = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // Text with a Z or an offset is turned into local time, while text without one is already read
    // as local. With a local zone one hour ahead of UTC, "2024-01-10T09:00:00Z" becomes 10:00.
    if (parsed.timeSpec() != Qt::LocalTime)
        parsed = parsed.toLocalTime();
    return parsed;
}


// The key itself is required: null is a valid value, a missing key is not.
bool isIntOrNull(const Json &body, const char *key)
{
    return body.contains(key) && (body[key].is_number_integer() || body[key].is_null());
}

// Reads an appointment body into `into`; the messages of what is wrong, none when it is sound.
QStringList readAppointment(const Json &body, AppointmentStore &store, PatientStore &patients, Practice &practice,
                            const User &caller, StoredAppointment &into)
{
    // The shape is checked first and ends the reading at once, because the reads further down rely
    // on these keys and types. The later checks gather their messages instead, so that one reply
    // can name several problems. An "id" is required on creation as well, although it is not
    // copied into the result.
    if (!body.is_object() || !isInt(body, "id") || !isInt(body, "patientId") || !isInt(body, "appointmentTypeId")
        || !body.contains("place") || !body["place"].is_string() || !body.contains("description")
        || !body["description"].is_string() || !body.contains("notes") || !body["notes"].is_string()
        || !body.contains("isAllDay") || !body["isAllDay"].is_boolean() || !isInt(body, "status")
        || !isIntOrNull(body, "medicalOfficeId") || !isIntOrNull(body, "practitionerId"))
        return {QStringLiteral("Requête invalide")};
    const auto start = dateOf(body, "startDate");
    const auto end = dateOf(body, "endDate");
    if (!start || !end)
        return {QStringLiteral("Les dates du rendez-vous sont invalides")};
    QStringList problems;
    // An equal start and end is refused too: 09:00 to 09:00 is no appointment.
    if (*end <= *start)
        problems << QStringLiteral("La fin du rendez-vous doit être postérieure à son début");
    // Sent without a practitioner, the appointment goes to an agenda the
    // back-end chooses: the caller's when a practitioner, else the practice's
    // first practitioner's.
    int practitionerId = body["practitionerId"].is_null() ? 0 : body["practitionerId"].get<int>();
    // The choice is made before the checks below, so a chosen practitioner passes the same tests
    // as one that was sent. For a caller who is not a practitioner, the order of practice.users
    // decides which one comes first.
    if (body["practitionerId"].is_null()) {
        if (caller.practitioner)
            practitionerId = caller.id;
        else
            for (const User &user : practice.users)
                if (user.practitioner && user.medicalOfficeId == caller.medicalOfficeId) {
                    practitionerId = user.id;
                    break;
                }
    }
    const User *practitioner = practice.findUser(practitionerId);
    if (!practitioner || practitioner->medicalOfficeId != caller.medicalOfficeId)
        problems << QStringLiteral("Le praticien du rendez-vous est introuvable");
    const int patientId = body["patientId"].get<int>();
    // An id of 0 or less stands for an appointment without a patient and is accepted. A positive
    // id must be found.
    const StoredPatient *patient = patientId > 0 ? patients.find(patientId) : nullptr;
    if (patientId > 0 && !patient)
        problems << QStringLiteral("Patient introuvable");
    const StoredAppointmentType *type = store.findType(body["appointmentTypeId"].get<int>());
    // A default type, with owner 0, suits any practitioner, and an owned type suits its owner
    // alone. A type of owner 7 is refused for practitioner 9, even if both work in the same
    // office.
    if (!type || (type->ownerId != 0 && type->ownerId != practitionerId))
        problems << QStringLiteral("Motif de consultation introuvable pour ce praticien");
    const int status = body["status"].get<int>();
    if (status < 0 || status > 1)
        problems << QStringLiteral("Statut de rendez-vous inconnu");
    // Nothing is written to `into` before this point, so a refused body leaves it as it was. Past
    // it, `type` is known not to be null, as a missing type adds a problem.
    if (!problems.isEmpty())
        return problems;
    into.start = *start;
    into.end = *end;
    into.patientId = patientId;
    // The name is copied as "last first" at the time of writing. Without a patient it is cleared,
    // which matters when a change removes the patient from an existing appointment.
    into.patientFullName = patient ? std::optional<QString>(patient->lastName + QLatin1Char(' ') + patient->firstName)
                                   : std::nullopt;
    into.typeId = type->id;
    into.place = text(body, "place");
    into.description = text(body, "description");
    into.notes = text(body, "notes");
    into.isAllDay = body["isAllDay"].get<bool>();
    into.status = status;
    // The office is the caller's, whatever "medicalOfficeId" the body holds. The id is not set
    // here: creation assigns it afterwards, and a change keeps the one already in `into`.
    into.medicalOfficeId = caller.medicalOfficeId;
    into.practitionerId = practitionerId;
    return {};
}

// Checks a type's body without storing it; no messages means that its fields can be read without
// further tests. The "id" is required on creation too, where the store gives the real one.
QStringList readType(const Json &body)
{
    if (!body.is_object() || !isInt(body, "id") || !body.contains("name") || !body["name"].is_string()
        || !isInt(body, "duration") || !body.contains("isDefault") || !body["isDefault"].is_boolean()
        || !body.contains("color") || !body["color"].is_string())
        return {QStringLiteral("Requête invalide")};
    QStringList problems;
    // A name of blanks counts as empty. Trimming serves this test alone, and the name is stored as
    // sent.
    if (QString::fromStdString(body["name"].get<std::string>()).trimmed().isEmpty())
        problems << QStringLiteral("Le nom du motif est obligatoire");
    if (body["duration"].get<int>() <= 0)
        problems << QStringLiteral("La durée du motif doit être positive");
    return problems;
}

} // namespace

// Routes of the agendas: appointments of a practitioner and appointment types.
void registerAppointmentRoutes(StandinServer &server)
{
    // The handlers run after this function has returned, so they hold the server by a copied
    // pointer, and the server must outlive them. The two lambdas look up the store at each call.
    StandinServer *s = &server;
    auto store = [s]() -> AppointmentStore & { return s->practice().part<AppointmentStore>(); };
    auto patients = [s]() -> PatientStore & { return s->practice().part<PatientStore>(); };

    server.route("POST", QStringLiteral("/api/v1/appointments/medical-office/interval"), Access::SignedIn,
                 [s, store](Request &request) {
                     const Json &body = request.body;
                     const auto from = dateOf(body, "dateMin");
                     const auto to = dateOf(body, "dateMax");
                     // The tests on the two dates come first and already fail for a body that is
                     // not an object, so the lookups after them work on an object.
                     if (!from || !to || !isInt(body, "practitionerId") || !body.contains("appointmentTypes")
                         || !body["appointmentTypes"].is_array())
                         return refused({QStringLiteral("Requête invalide")}, 400);
                     const int practitionerId = body["practitionerId"].get<int>();
                     const User *practitioner = s->practice().findUser(practitionerId);
                     // A practitioner of another office gets the same answer as an unknown id.
                     if (!practitioner || practitioner->medicalOfficeId != request.user->medicalOfficeId)
                         return refused({QStringLiteral("Praticien introuvable")}, 404);
                     QList<int> wanted;
                     for (const Json &id : body["appointmentTypes"])
                         if (id.is_number_integer())
                             wanted << id.get<int>();
                     QList<const StoredAppointment *> found;
                     for (const StoredAppointment &a : store().appointments)
                         if (a.practitionerId == practitionerId && a.start < *to && a.end > *from
                             && (wanted.isEmpty() || wanted.contains(a.typeId)))
                             found << &a;
                     // A stable sort keeps appointments with the same start in the order of the
                     // store.
                     std::stable_sort(found.begin(), found.end(),
                                      [](const StoredAppointment *a, const StoredAppointment *b) { return a->start < b->start; });
                     // Created as an array, so that an empty agenda is sent as [] and not as null.
                     OrderedJson items = OrderedJson::array();
                     for (const StoredAppointment *a : found)
                         items.push_back(store().appointmentJson(*a));
                     return ok(items);
                 });

    server.route("POST", QStringLiteral("/api/v1/appointments"), Access::SignedIn, [s, store, patients](Request &request) {
        StoredAppointment created;
        const QStringList problems = readAppointment(request.body, store(), patients(), s->practice(), *request.user, created);
        if (!problems.isEmpty())
            return refused(problems, 400);
        // The id is drawn after the checks, so a refused body uses up no number.
        created.id = store().nextAppointmentId();
        store().appointments.append(created);
        return ok(created.id);
    });

    server.route("PUT", QStringLiteral("/api/v1/appointments"), Access::SignedIn, [s, store, patients](Request &request) {
        const Json &body = request.body;
        StoredAppointment *existing = body.is_object() && isInt(body, "id") ? store().find(body["id"].get<int>()) : nullptr;
        if (!existing)
            return refused({QStringLiteral("Rendez-vous introuvable")}, 404);
        // The changes go into a copy that replaces the stored appointment once the body is
        // accepted. Starting from the stored one keeps its id and whatever else readAppointment
        // does not set.
        StoredAppointment changed = *existing;
        const QStringList problems = readAppointment(body, store(), patients(), s->practice(), *request.user, changed);
        if (!problems.isEmpty())
            return refused(problems, 400);
        *existing = changed;
        return ok(true);
    });

    server.route("DELETE", QStringLiteral("/api/v1/appointments/:id"), Access::SignedIn, [store](Request &request) {
        const int id = request.intParam(QStringLiteral("id"));
        if (!store().find(id))
            return refused({QStringLiteral("Rendez-vous introuvable")}, 404);
        // The lookup above serves the 404; the removal itself goes by id.
        store().appointments.removeIf([id](const StoredAppointment &a) { return a.id == id; });
        return ok(true);
    });

    server.route("GET", QStringLiteral("/api/v1/AppointmentTypes/:userId"), Access::SignedIn, [s, store](Request &request) {
        const int userId = request.intParam(QStringLiteral("userId"));
        const User *user = s->practice().findUser(userId);
        if (!user || user->medicalOfficeId != request.user->medicalOfficeId)
            return refused({QStringLiteral("Utilisateur introuvable")}, 404);
        OrderedJson items = OrderedJson::array();
        for (const StoredAppointmentType *t : store().typesOf(userId))
            items.push_back(AppointmentStore::typeJson(*t));
        return ok(items);
    });

    server.route("POST", QStringLiteral("/api/v1/AppointmentTypes"), Access::SignedIn, [store](Request &request) {
        const QStringList problems = readType(request.body);
        if (!problems.isEmpty())
            return refused(problems, 400);
        const Json &body = request.body;
        // The values follow the order of the struct's members. The owner is the caller, which is
        // what later allows this user, and no other, to change or delete the type.
        StoredAppointmentType type{store().nextTypeId(), text(body, "name"), body["duration"].get<int>(),
                                   body["isDefault"].get<bool>(), text(body, "color"), request.user->id};
        store().types.append(type);
        return ok(type.id);
    });

    server.route("PUT", QStringLiteral("/api/v1/AppointmentTypes"), Access::SignedIn, [store](Request &request) {
        const QStringList problems = readType(request.body);
        if (!problems.isEmpty())
            return refused(problems, 400);
        const Json &body = request.body;
        StoredAppointmentType *type = store().findType(body["id"].get<int>());
        if (!type)
            return refused({QStringLiteral("Motif de consultation introuvable")}, 404);
        // An unknown type gives 404, then a default one and one of another user give 403 with
        // their own messages. The null test has to come first.
        if (type->ownerId == 0)
            return refused({QStringLiteral("Les motifs de consultation par défaut ne peuvent pas être modifiés")}, 403);
        if (type->ownerId != request.user->id)
            return refused({QStringLiteral("Ce motif de consultation ne peut pas être modifié")}, 403);
        // The stored type is changed in place, so appointments that refer to it by id follow. Its
        // owner and its isDefault flag stay as they were.
        type->name = text(body, "name");
        type->duration = body["duration"].get<int>();
        type->color = text(body, "color");
        return ok(true);
    });

    server.route("DELETE", QStringLiteral("/api/v1/AppointmentTypes/:id"), Access::SignedIn, [store](Request &request) {
        const int id = request.intParam(QStringLiteral("id"));
        StoredAppointmentType *type = store().findType(id);
        if (!type)
            return refused({QStringLiteral("Motif de consultation introuvable")}, 404);
        if (type->ownerId == 0)
            return refused({QStringLiteral("Les motifs de consultation par défaut ne peuvent pas être supprimés")}, 403);
        if (type->ownerId != request.user->id)
            return refused({QStringLiteral("Ce motif de consultation ne peut pas être supprimé")}, 403);
        // This leaves `type` pointing at a removed or moved element, so it must not be used after
        // this line.
        store().types.removeIf([id](const StoredAppointmentType &t) { return t.id == id; });
        return ok(true);
    });
}

} // namespace standin
