/*
 * Serves the consultation requests of signed-in users against the practice's ConsultationStore. A
 * create or update body goes through problemsOf before the store is touched, so an incomplete one
 * is answered with its list of problems and saves nothing. Writes and deletions also pass the
 * clinicians list to the router; the reads do not. The deletions differ in how they report a
 * missing document: by refused, by an HTTP 404, or by HTTP 200 with succeeded set to false.
 */
#include "standin/ConsultationStore.h"
#include "standin/PatientStore.h"
#include "standin/StandinServer.h"

namespace standin {

namespace {

// Who may write consultations and delete their documents: not the secretary.
const QStringList clinicians = {QStringLiteral("Administrateur"), QStringLiteral("Docteur"),
                                QStringLiteral("Remplaçant")};

// The JSON shapes a key of the body can be checked for; a list is tested as an array only, its
// items are not looked at.
enum class Kind { integer, text, list };

// The body of a create or update: the 17 keys, each of its type; every
// missing or mistyped key is reported.
QStringList problemsOf(const Json &body)
{
    // The key lookups below need an object, so any other body ends the check with this single
    // problem.
    if (!body.is_object())
        return {QStringLiteral("Le corps de la requête doit être un objet JSON.")};
    const QList<QPair<const char *, Kind>> keys = {
        {"id", Kind::integer},
        {"patientId", Kind::integer},
        {"userId", Kind::integer},
        {"date", Kind::text},
        {"title", Kind::text},
        {"model", Kind::text},
        {"subject", Kind::text},
        {"examination", Kind::text},
        {"exam", Kind::text},
        {"medicalPrescriptions", Kind::list},
        {"trackingDataValues", Kind::list},
        {"biologicalPrescriptions", Kind::list},
        {"imagingPrescriptions", Kind::list},
        {"paramedicalPrescriptions", Kind::list},
        {"medicalLetters", Kind::list},
        {"externalDocuments", Kind::list},
        {"dentalCares", Kind::list},
    };
    QStringList problems;
    for (const auto &[key, kind] : keys) {
        const QString name = QString::fromUtf8(key);
        // The absent key is reported once and skipped: reading it from a const body below is not
        // allowed when it does not exist.
        if (!body.contains(key)) {
            problems << QStringLiteral("Le champ « %1 » est obligatoire.").arg(name);
            continue;
        }
        const Json &value = body[key];
        // There is no conversion: for an integer key 12 fits, while "12", 12.0 and null are
        // reported as mistyped.
        const bool fits = kind == Kind::integer ? value.is_number_integer()
            : kind == Kind::text                ? value.is_string()
                                                : value.is_array();
        if (!fits)
            problems << QStringLiteral("Le champ « %1 » n'a pas le bon type.").arg(name);
    }
    return problems;
}

// Refuses with HTTP 200, so the client learns of the failure from succeeded and reads one message
// string instead of a list.
Response refusedWithOneMessage(const QString &message, OrderedJson data)
{
    OrderedJson body;
    body["succeeded"] = false;
    body["message"] = message.toStdString();
    body["data"] = std::move(data);
    return {200, body};
}

} // namespace

// Routes of the consultations: create, update, read one, subject completion,
// imported files, and the deletion of each kind of document.
void registerConsultationRoutes(StandinServer &server)
{
    // The handlers run after this function has returned, so they hold a copy of this pointer, and
    // the server must outlive its routes. The store is looked up again at each use instead of
    // being kept as a reference.
    StandinServer *srv = &server;
    auto store = [srv]() -> ConsultationStore & { return srv->practice().part<ConsultationStore>(); };

    server.route("POST", QStringLiteral("/api/v1/consultations/create"), Access::SignedIn,
                 [store](Request &request) {
                     const QStringList problems = problemsOf(request.body);
                     if (!problems.isEmpty())
                         return refused(problems, 400, 400);
                     // The request holds Json and the store takes OrderedJson; going through text
                     // converts one into the other. Without an id argument, save returns the id
                     // that is answered.
                     const int id = store().save(OrderedJson::parse(request.body.dump()));
                     Response response = ok(id, 201);
                     response.status = 201;
                     return response;
                 },
                 clinicians);

    server.route("PUT", QStringLiteral("/api/v1/consultations/update"), Access::SignedIn,
                 [store](Request &request) {
                     const QStringList problems = problemsOf(request.body);
                     if (!problems.isEmpty())
                         return refused(problems, 400, 400);
                     const int id = request.body["id"].get<int>();
                     // The identifier comes from the body, as the path carries none. Looking it up
                     // first keeps an unknown one from reaching save.
                     if (!store().find(id))
                         return refused({QStringLiteral("Consultation introuvable")}, 404);
                     return ok(store().save(OrderedJson::parse(request.body.dump()), id));
                 },
                 clinicians);

    server.route("GET", QStringLiteral("/api/v1/consultations/:id"), Access::SignedIn, [store](Request &request) {
        const StoredConsultation *c = store().find(request.intParam(QStringLiteral("id")));
        if (!c)
            return refused({QStringLiteral("Consultation introuvable")}, 404);
        return ok(store().readJson(*c));
    });

    server.route("GET", QStringLiteral("/api/v1/consultations/autocomplete-subject/:text"), Access::SignedIn,
                 [store](Request &request) {
                     // The wanted text and each subject go through the same searchKey, so they are
                     // compared in one form. A match anywhere in the subject counts.
                     const QString wanted = PatientStore::searchKey(request.params.value(QStringLiteral("text")));
                     OrderedJson subjects = OrderedJson::array();
                     for (const QString &subject : store().pastSubjects())
                         if (PatientStore::searchKey(subject).contains(wanted))
                             subjects.push_back(subject.toStdString());
                     return ok(subjects);
                 });

    server.route("GET", QStringLiteral("/api/v1/externalDocuments/:id"), Access::SignedIn, [store](Request &request) {
        const StoredExternalDocument *d = store().findDocument(request.intParam(QStringLiteral("id")));
        if (!d)
            return refused({QStringLiteral("Document introuvable")}, 404);
        return ok(ConsultationStore::documentJson(*d, true));
    });

    server.route("DELETE", QStringLiteral("/api/v1/externalDocuments/:id"), Access::SignedIn,
                 [store](Request &request) {
                     const int id = request.intParam(QStringLiteral("id"));
                     if (!store().findDocument(id))
                         return refused({QStringLiteral("Document introuvable")}, 404);
                     // The document goes first, then its identifier in every consultation that
                     // lists it; without the second step a consultation would keep an identifier
                     // that leads to no document.
                     store().externalDocuments.removeIf([id](const StoredExternalDocument &d) { return d.id == id; });
                     for (StoredConsultation &c : store().consultations)
                         c.externalDocumentIds.removeAll(id);
                     return ok(true);
                 },
                 clinicians);

    // The deletions answered by their HTTP status alone.
    const QList<QPair<QString, const char *>> byStatus = {
        {QStringLiteral("/api/v1/dentalCares/:id"), "dentalCares"},
        {QStringLiteral("/api/v1/biologicalPrescriptions/delete/:id"), "biologicalPrescriptions"},
        {QStringLiteral("/api/v1/imagingPrescriptions/delete/:id"), "imagingPrescriptions"},
        {QStringLiteral("/api/v1/paramedicalPrescriptions/delete/:id"), "paramedicalPrescriptions"},
    };
    for (const auto &[pattern, list] : byStatus) {
        // The handler keeps this pointer after byStatus is gone, which works because it points to
        // a string literal, alive for the whole program.
        const char *key = list;
        server.route("DELETE", pattern, Access::SignedIn,
                     [store, key](Request &request) {
                         if (!store().removeDocument(key, request.intParam(QStringLiteral("id"))))
                             return httpError(404, QStringLiteral("Document introuvable"));
                         return ok(true);
                     },
                     clinicians);
    }

    server.route("DELETE", QStringLiteral("/api/v1/medicalPrescriptions/:id"), Access::SignedIn,
                 [store](Request &request) {
                     // Unlike the four deletions above, an unknown prescription is answered with
                     // HTTP 200, succeeded false and data false.
                     if (!store().removeDocument("medicalPrescriptions", request.intParam(QStringLiteral("id"))))
                         return refusedWithOneMessage(QStringLiteral("Ordonnance introuvable"), false);
                     return ok(true);
                 },
                 clinicians);
}

} // namespace standin
