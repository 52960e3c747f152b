/*
 * Serves drug search, posology suggestions, medication templates and saved prescriptions, nearly
 * all as thin steps over the MedicationStore: a handler reads its parameters, asks the store and
 * wraps the result. Two reply shapes are in use. The medicalPrescriptions endpoints go through
 * prescriptionReply and prescriptionRefusal, while the medications and ModelMedicalPrescriptions
 * endpoints use the common helpers. Each route is limited to the roles in prescribers.
 */
#include "standin/Body.h"
#include "standin/MedicationStore.h"
#include "standin/PatientStore.h"
#include "standin/StandinServer.h"

namespace standin {

namespace {

// Passed to every route below, searches included, so changing this list changes who can reach the
// whole group.
const QStringList prescribers = {QStringLiteral("Administrateur"), QStringLiteral("Docteur"),
                                 QStringLiteral("Remplaçant")};

// The prescription endpoints answer in a form of their own: "success",
// "message" and "data".
Response prescriptionReply(OrderedJson data)
{
    // The message is an empty string on success, so the key is present in both outcomes and holds
    // text each time.
    OrderedJson body;
    body["success"] = true;
    body["message"] = "";
    body["data"] = std::move(data);
    return {200, body};
}

// The counterpart of prescriptionReply. The status defaults to 200, which leaves "success" as the
// only sign of failure; callers that want an HTTP error pass it themselves.
Response prescriptionRefusal(const QString &message, OrderedJson data, int httpStatus = 200)
{
    OrderedJson body;
    body["success"] = false;
    body["message"] = utf8(message);
    body["data"] = std::move(data);
    return {httpStatus, body};
}

// A medication template as the template searches list it.
OrderedJson templateEntry(const StoredMedicationTemplate &t)
{
    // Sums the template up by its drug names. Lines without a medication object are skipped, and
    // two drugs A and B give "A ; B". A medication without a denomination still adds an empty
    // name, so the separators follow the number of medication lines.
    QStringList drugs;
    for (const auto &line : t.body.value("lines", OrderedJson::array()))
        if (line.contains("medication") && line["medication"].is_object())
            drugs << QString::fromStdString(line["medication"].value("denomination", std::string()));
    OrderedJson entry;
    entry["id"] = t.id;
    entry["title"] = utf8(t.title);
    // The title is sent under both "title" and "model", so a client can read either key.
    entry["model"] = utf8(t.title);
    entry["prescription"] = utf8(drugs.join(QStringLiteral(" ; ")));
    // False when the template body does not hold the key.
    entry["longTermIllness"] = t.body.value("longTermIllness", false);
    return entry;
}

} // namespace

// The drug database, posology suggestions, medication templates and the
// saved medication prescriptions.
void registerMedicationRoutes(StandinServer &server)
{
    // The handlers run after this function has returned, so they hold a pointer to the server,
    // which must outlive them, and fetch the store at each call.
    StandinServer *s = &server;
    auto store = [s]() -> MedicationStore & { return s->practice().part<MedicationStore>(); };

    server.route("GET", QStringLiteral("/api/v1/medications/search/:text"), Access::SignedIn,
                 [store](Request &request) {
                     // Begins as an array so that a search without results answers [] and not
                     // null.
                     OrderedJson items = OrderedJson::array();
                     for (const OrderedJson &m : store().search(request.params.value(QStringLiteral("text"))))
                         items.push_back(m);
                     return ok(items);
                 }, prescribers);

    server.route("GET", QStringLiteral("/api/v1/medications/details/:id"), Access::SignedIn,
                 [store](Request &request) {
                     const int id = request.intParam(QStringLiteral("id"));
                     // Two different absences: an unknown drug is a 404, while a known drug
                     // without a monograph succeeds with an empty text.
                     if (!store().medication(id))
                         return httpError(404, QStringLiteral("Médicament introuvable"));
                     return ok(utf8(store().monograph(id).value_or(QString())));
                 }, prescribers);

    server.route("GET", QStringLiteral("/api/v1/medicalPrescriptions/autocomplete-posology/:text/:medicationId"),
                 Access::SignedIn, [store](Request &request) {
                     // The store does the matching from the drug id and the text typed so far; the
                     // suggestions go out in the order it returns them.
                     OrderedJson items = OrderedJson::array();
                     for (const QString &p : store().posologies(request.intParam(QStringLiteral("medicationId")),
                                                                request.params.value(QStringLiteral("text"))))
                         items.push_back(utf8(p));
                     return prescriptionReply(items);
                 }, prescribers);

    server.route("GET", QStringLiteral("/api/v1/ModelMedicalPrescriptions/search/:text"), Access::SignedIn,
                 [store](Request &request) {
                     // The title and the query pass through the same key before they are compared,
                     // and the query may match anywhere in the title. A blank query gives an empty
                     // list, not every template.
                     const QString wanted = PatientStore::searchKey(request.params.value(QStringLiteral("text")).trimmed());
                     OrderedJson items = OrderedJson::array();
                     for (const StoredMedicationTemplate &t : store().templates)
                         if (!wanted.isEmpty() && PatientStore::searchKey(t.title).contains(wanted))
                             items.push_back(templateEntry(t));
                     return ok(items);
                 }, prescribers);

    server.route("GET", QStringLiteral("/api/v1/ModelMedicalPrescriptions/:id"), Access::SignedIn,
                 [store](Request &request) {
                     // A missing template is answered with refused, the common form, and not with
                     // the prescription form used further down.
                     const StoredMedicationTemplate *t = store().findTemplate(request.intParam(QStringLiteral("id")));
                     if (!t)
                         return refused({QStringLiteral("Modèle introuvable")}, 404);
                     return ok(store().templateJson(*t));
                 }, prescribers);

    server.route("POST", QStringLiteral("/api/v1/ModelMedicalPrescriptions/create"), Access::SignedIn,
                 [store](Request &request) {
                     // Trimmed before the test, so a name made only of spaces is refused, and the
                     // check for a name in use works on the trimmed text.
                     const QString model = textOf(request.body, "model").trimmed();
                     if (model.isEmpty())
                         return refused({QStringLiteral("Le nom du modèle est obligatoire")}, 400);
                     // The three tests rely on their order: "lines" is read only after contains()
                     // has found it, and empty() is asked only of an array.
                     if (!request.body.contains("lines") || !request.body["lines"].is_array()
                         || request.body["lines"].empty())
                         return refused({QStringLiteral("Le modèle doit contenir au moins une ligne")}, 400);
                     // Comes after the checks on the body, so 409 means that the request was well
                     // formed and only the name clashes.
                     if (store().templateNameInUse(model))
                         return refused({QStringLiteral("Un modèle portant ce nom existe déjà")}, 409);
                     // The store takes an OrderedJson, so the body is written out as text and
                     // parsed again into that type. The whole body goes in, not just the fields
                     // checked above. A success answers 201 with the value returned by
                     // addTemplate.
                     return ok(store().addTemplate(OrderedJson::parse(request.body.dump())), 201);
                 }, prescribers);

    server.route("GET", QStringLiteral("/api/v1/medicalPrescriptions/:id"), Access::SignedIn,
                 [store](Request &request) {
                     // The store returns a pointer, null for an unknown id; the answer carries the
                     // summary form and not the stored document itself.
                     const OrderedJson *p = store().findPrescription(request.intParam(QStringLiteral("id")));
                     if (!p)
                         return prescriptionRefusal(QStringLiteral("Ordonnance introuvable"), nullptr, 404);
                     return prescriptionReply(store().summaryJson(*p));
                 }, prescribers);

    server.route("GET", QStringLiteral("/api/v1/medicalPrescriptions/patient/:id"), Access::SignedIn,
                 [s, store](Request &request) {
                     const int patientId = request.intParam(QStringLiteral("id"));
                     // The patient is checked first so that an unknown one gets 404, while a known
                     // patient without prescriptions gets a success with an empty list.
                     if (!s->practice().part<PatientStore>().find(patientId))
                         return prescriptionRefusal(QStringLiteral("Patient introuvable"), nullptr, 404);
                     OrderedJson items = OrderedJson::array();
                     for (const OrderedJson *p : store().prescriptionsOf(patientId))
                         items.push_back(store().summaryJson(*p));
                     return prescriptionReply(items);
                 }, prescribers);

    server.route("DELETE", QStringLiteral("/api/v1/medicalPrescriptions/line/:id"), Access::SignedIn,
                 [store](Request &request) {
                     // A line is removed by its own id, without naming the prescription. An
                     // unknown line is refused with HTTP 200 and "data" false, unlike the 404 of
                     // the two lookups above.
                     if (!store().removeLine(request.intParam(QStringLiteral("id"))))
                         return prescriptionRefusal(QStringLiteral("Ligne de prescription introuvable"), false);
                     return prescriptionReply(true);
                 }, prescribers);
}

} // namespace standin
