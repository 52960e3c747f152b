/*
 * Serves and edits patients' records over HTTP by joining two stores of the current practice:
 * PatientStore tells whether a patient exists, RecordStore holds what is recorded about them.
 * Requests carrying a patient id pass through recordFor, which checks the patient first; those
 * carrying the id of a treatment line or task ask RecordStore for the record that owns it.
 * Handlers edit that record through a pointer, so later reads see the change. An unknown patient
 * gets a 404 for details and tasks, but an empty successful list for treatments, antecedents and
 * tracking values.
 */
#include "standin/PatientStore.h"
#include "standin/RecordStore.h"
#include "standin/StandinServer.h"

namespace standin {

namespace {

// The refusal of the prescription endpoints: one "message" and the data.
Response refusedWithMessage(const QString &message, OrderedJson data, int httpStatus)
{
    // QString is converted with toStdString because the JSON library works on UTF-8 std::string,
    // which keeps the accents of the French messages intact. The HTTP status is independent of
    // "succeeded", so a refusal can travel with status 200.
    OrderedJson body;
    body["succeeded"] = false;
    body["message"] = message.toStdString();
    body["data"] = std::move(data);
    return {httpStatus, body};
}

} // namespace

// Routes of the patient record: details, treatments, antecedents, tracking
// values, to-do tasks, over the patients of the PatientStore.
void registerRecordRoutes(StandinServer &server)
{
    // The handlers outlive this function, so they copy this pointer, and the server must live as
    // long as its routes. The two accessors fetch their store at each call instead of keeping a
    // reference, so a handler works on the practice the server returns at that moment.
    StandinServer *s = &server;
    auto patients = [s]() -> PatientStore & { return s->practice().part<PatientStore>(); };
    auto records = [s]() -> RecordStore & { return s->practice().part<RecordStore>(); };
    // The record of a patient the store knows, or nullptr.
    auto recordFor = [patients, records](int id) -> StoredRecord * {
        // The patient is looked up first, so recordOf is not reached for an id that PatientStore
        // doesn't know. The returned pointer addresses the store's own record, not a copy: changes
        // made through it persist.
        const StoredPatient *patient = patients().find(id);
        if (!patient)
            return nullptr;
        return &records().recordOf(id, patient->isPregnant);
    };

    server.route("GET", QStringLiteral("/api/v1/patients/:id/details"), Access::SignedIn,
                 [patients, recordFor](Request &request) {
                     const int id = request.intParam(QStringLiteral("id"));
                     const StoredPatient *patient = patients().find(id);
                     if (!patient)
                         return refused({QStringLiteral("Patient introuvable")}, 404);
                     OrderedJson details = PatientStore::detailsJson(*patient);
                     // The record can't be null here, since recordFor repeats the patient lookup
                     // that has just succeeded. The "pregnancy" key is added when the patient is
                     // flagged pregnant and the record holds a pregnancy; otherwise it is absent
                     // rather than null.
                     const StoredRecord *record = recordFor(id);
                     if (patient->isPregnant && record->pregnancy)
                         details["pregnancy"] = *record->pregnancy;
                     return ok(details);
                 });

    server.route("GET", QStringLiteral("/api/v1/medicalPrescriptions/current-treatment/:id"), Access::SignedIn,
                 [recordFor](Request &request) {
                     OrderedJson items = OrderedJson::array();
                     // An unknown patient skips the loop and gets the same empty array as a
                     // patient without treatments.
                     if (const StoredRecord *record = recordFor(request.intParam(QStringLiteral("id"))))
                         for (const StoredTreatment &t : record->treatments)
                             items.push_back(RecordStore::treatmentJson(t));
                     return ok(items);
                 });

    server.route("PUT", QStringLiteral("/api/v1/medicalPrescriptions/line/:id/stop-treatment"), Access::SignedIn,
                 [records](Request &request) {
                     // The id is that of the prescription line, not of a patient, so the owning
                     // record is searched for. An unknown line is refused with HTTP 200 and
                     // "succeeded" false: the caller must read the body, not the status, to notice
                     // it.
                     const int lineId = request.intParam(QStringLiteral("id"));
                     StoredRecord *record = records().recordWithTreatment(lineId);
                     if (!record)
                         return refusedWithMessage(QStringLiteral("Ligne de prescription introuvable"), false, 200);
                     record->treatments.removeIf([lineId](const StoredTreatment &t) { return t.id == lineId; });
                     return ok(true);
                 });

    server.route("GET", QStringLiteral("/api/v1/patients/:id/medical-components/:type"), Access::SignedIn,
                 [recordFor](Request &request) {
                     const int id = request.intParam(QStringLiteral("id"));
                     OrderedJson items = OrderedJson::array();
                     // The record's antecedent categories are returned together, whatever the
                     // :type segment holds. The patient id is handed to categoryJson along with
                     // each category.
                     if (const StoredRecord *record = recordFor(id))
                         for (const StoredAntecedentCategory &c : record->antecedents)
                             items.push_back(RecordStore::categoryJson(c, id));
                     return ok(items);
                 });

    server.route("GET", QStringLiteral("/api/v1/TrackingData/patient/:id"), Access::SignedIn,
                 [recordFor](Request &request) {
                     const int id = request.intParam(QStringLiteral("id"));
                     OrderedJson items = OrderedJson::array();
                     if (const StoredRecord *record = recordFor(id))
                         for (const StoredTrackingValue &v : record->trackingValues)
                             items.push_back(RecordStore::trackingValueJson(v, id));
                     return ok(items);
                 });

    server.route("GET", QStringLiteral("/api/v1/todoTasks/activated/:id"), Access::SignedIn,
                 [recordFor](Request &request) {
                     const StoredRecord *record = recordFor(request.intParam(QStringLiteral("id")));
                     if (!record)
                         return refused({QStringLiteral("Patient introuvable")}, 404);
                     OrderedJson items = OrderedJson::array();
                     for (const StoredTodo &t : record->todos)
                         items.push_back(RecordStore::todoJson(t));
                     return ok(items);
                 });

    server.route("POST", QStringLiteral("/api/v1/todoTasks/create"), Access::SignedIn,
                 [recordFor, records](Request &request) {
                     const Json &body = request.body;
                     // The order of the tests matters: contains comes after is_object, and each []
                     // after its contains, because reading a missing key of a const JSON object is
                     // undefined. A patientId of "12" or 12.5 is refused; an empty notes string is
                     // accepted.
                     if (!body.is_object() || !body.contains("patientId") || !body["patientId"].is_number_integer()
                         || !body.contains("notes") || !body["notes"].is_string())
                         return refused({QStringLiteral("Requête invalide")}, 400);
                     StoredRecord *record = recordFor(body["patientId"].get<int>());
                     if (!record)
                         return refused({QStringLiteral("Patient introuvable")}, 404);
                     // The id is drawn after the checks, so a refused request uses none up. It is
                     // also the answer, which lets the caller delete the task later.
                     const StoredTodo todo{records().nextTodoId(),
                                           QString::fromStdString(body["notes"].get<std::string>())};
                     record->todos.append(todo);
                     return ok(todo.id);
                 });

    server.route("DELETE", QStringLiteral("/api/v1/todoTasks/delete/:id"), Access::SignedIn,
                 [records](Request &request) {
                     const int id = request.intParam(QStringLiteral("id"));
                     // The search by task id gives the record to edit, so the caller needs no
                     // patient id; 404 when no record has the task.
                     StoredRecord *record = records().recordWithTodo(id);
                     if (!record)
                         return refused({QStringLiteral("Tâche introuvable")}, 404);
                     record->todos.removeIf([id](const StoredTodo &t) { return t.id == id; });
                     return ok(true);
                 });
}

} // namespace standin
