/*
 * Keeps patients' vaccine injections and searches the vaccine catalogue, both in VaccinationStore,
 * with PatientStore confirming that a patient exists. One POST route both creates and replaces an
 * injection, depending on the id in the body. Dates pass through momentOfBody, which brings them
 * to UTC so they can be compared with the current time. Checks come before any change to the
 * store, so a refused request leaves the injections as they were.
 */
#include "standin/Body.h"
#include "standin/PatientStore.h"
#include "standin/StandinServer.h"
#include "standin/VaccinationStore.h"

namespace standin {

namespace {

// A moment of a request body: ISO-8601, with or without a zone.
std::optional<QDateTime> momentOfBody(const Json &body, const char *key)
{
    // A missing text and an unreadable one both give nullopt; the caller decides whether that is
    // an error.
    const std::optional<QString> text = optionalTextOf(body, key);
    if (!text)
        return std::nullopt;
    QDateTime moment = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    // A time given as 10:00+02:00 becomes 08:00 UTC. A text without a zone is read as the server's
    // local time first, so its result depends on the machine's time zone.
    return moment.toUTC();
}

} // namespace

// The vaccination book: the patients' injections and the vaccine catalogue.
// Everyone signed in reads; only doctors, locums and the administrator write.
void registerVaccinationRoutes(StandinServer &server)
{
    StandinServer *s = &server;
    auto store = [s]() -> VaccinationStore & { return s->practice().part<VaccinationStore>(); };
    auto patients = [s]() -> PatientStore & { return s->practice().part<PatientStore>(); };
    const QStringList writers = {QStringLiteral("Administrateur"), QStringLiteral("Docteur"), QStringLiteral("Remplaçant")};

    server.route("GET", QStringLiteral("/api/v1/vaccineInjections/patient/:id"), Access::SignedIn,
                 [store, patients](Request &request) {
                     const int id = request.intParam(QStringLiteral("id"));
                     // Separates an unknown patient, refused with 404, from a known one without
                     // injections, who gets an empty list.
                     if (!patients().find(id))
                         return refused({QStringLiteral("Patient introuvable")}, 404);
                     OrderedJson items = OrderedJson::array();
                     for (const StoredInjection *injection : store().injectionsOf(id))
                         items.push_back(store().injectionJson(*injection));
                     return ok(items);
                 });

    server.route(
        "POST", QStringLiteral("/api/v1/vaccineInjections/injection"), Access::SignedIn,
        [store, patients](Request &request) {
            const Json &body = request.body;
            if (!body.is_object())
                return refused({QStringLiteral("Requête invalide")}, 400);
            // A missing id becomes 0, which means a new injection; an id above 0 asks to replace
            // an existing one. Missing patient and vaccine ids also become 0 and are left to the
            // lookups below.
            const int id = intOf(body, "id").value_or(0);
            const int patientId = intOf(body, "patientId").value_or(0);
            const int vaccineId = intOf(body, "vaccineId").value_or(0);
            const std::optional<QDateTime> date = momentOfBody(body, "date");
            QStringList problems;
            if (!patients().find(patientId))
                problems << QStringLiteral("Patient introuvable");
            if (!store().findVaccine(vaccineId))
                problems << QStringLiteral("Vaccin introuvable");
            if (!date)
                problems << QStringLiteral("La date de l'injection est invalide");
            else if (*date > QDateTime::currentDateTimeUtc().addDays(1))
                problems << QStringLiteral("La date de l'injection ne peut pas être dans le futur");
            if (!problems.isEmpty())
                return refused(problems, 400);
            StoredInjection *existing = id > 0 ? store().findInjection(id) : nullptr;
            // An injection that belongs to another patient is answered like an unknown one, so an
            // update can't move an injection from one patient to another.
            if (id > 0 && (!existing || existing->patientId != patientId))
                return refused({QStringLiteral("Injection introuvable")}, 404);
            StoredInjection injection;
            // A replacement keeps its id, and a new number is drawn just for a creation. The
            // object is built afresh from the body, so an update replaces the whole injection:
            // what the body leaves out is not carried over from the old one.
            injection.id = existing ? existing->id : store().nextInjectionId();
            injection.vaccineId = vaccineId;
            injection.patientId = patientId;
            injection.date = *date;
            injection.lotNumber = textOf(body, "lotNumber");
            injection.injectionTypeId = intOf(body, "injectionTypeId");
            injection.locationId = intOf(body, "locationId");
            // Unlike the injection date, an unreadable value here is not refused: it is stored as
            // no date.
            injection.nextInjectionDate = momentOfBody(body, "nextInjectionDate");
            injection.reminderDate = momentOfBody(body, "reminderDate");
            injection.note = optionalTextOf(body, "note");
            // Overwriting in place keeps the injection's position in the list. The pointer is
            // still valid because nothing is appended or removed between the lookup and this line.
            if (existing)
                *existing = injection;
            else
                store().injections.append(injection);
            return ok(injection.id);
        },
        writers);

    server.route(
        "DELETE", QStringLiteral("/api/v1/vaccineInjections/injection/:id"), Access::SignedIn,
        [store](Request &request) {
            const int id = request.intParam(QStringLiteral("id"));
            // The lookup exists to answer 404 for an unknown id; the removal then matches on the
            // same id.
            if (!store().findInjection(id))
                return refused({QStringLiteral("Injection introuvable")}, 404);
            store().injections.removeIf([id](const StoredInjection &i) { return i.id == id; });
            return ok(true);
        },
        writers);

    server.route("GET", QStringLiteral("/api/v1/vaccines/autocomplete/:text"), Access::SignedIn,
                 [store](Request &request) {
                     const QString wanted = PatientStore::searchKey(request.params.value(QStringLiteral("text")));
                     OrderedJson items = OrderedJson::array();
                     for (const StoredVaccine &vaccine : store().vaccines) {
                         // A vaccine matches by its commercial name or by the name of one of its
                         // valences. Both sides go through searchKey, so they are compared in the
                         // same form.
                         bool matches = PatientStore::searchKey(vaccine.commercialName).contains(wanted);
                         // The vaccine holds valence ids, so each is resolved to its name through
                         // the store's list. Matches are gathered in a flag instead of adding to
                         // the result here, so a vaccine with two matching valences is listed
                         // once.
                         for (int valenceId : vaccine.valenceIds)
                             for (const StoredValence &valence : store().valences)
                                 if (valence.id == valenceId && PatientStore::searchKey(valence.name).contains(wanted))
                                     matches = true;
                         if (matches)
                             items.push_back(store().vaccineJson(vaccine));
                     }
                     return ok(items);
                 });
}

} // namespace standin
