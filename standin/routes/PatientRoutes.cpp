/*
 * Lists, searches, creates, archives and edits patients, and searches the countries that a
 * patient's birthplace is chosen from. Creation and saving share applyIdentity, which checks a
 * body in full before it fills a StoredPatient, so both apply the same rules. The handlers work on
 * the PatientStore, where archiving sets a flag and the record stays. An archived patient is
 * answered as not found by both archive and save.
 */
#include "standin/PatientStore.h"
#include "standin/Body.h"
#include "standin/StandinServer.h"

#include <algorithm>

namespace standin {

namespace {

// The back-end takes the birthday as "yyyy-MM-dd"; "" means unknown.
bool readBirthday(const Json &body, std::optional<QDate> &out)
{
    // An empty text succeeds and clears the date. A text that is no real day, such as
    // "2024-02-30", returns false and leaves out untouched.
    const QString text = textOf(body, "birthday");
    if (text.isEmpty()) {
        out.reset();
        return true;
    }
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return false;
    out = date;
    return true;
}

// Fills the identity of a patient from a creation or save body; the refusal
// messages are those a client shows as they are.
QStringList applyIdentity(PatientStore &store, const Json &body, StoredPatient &patient)
{
    // Problems are gathered first and the patient is written only when there are none, so a
    // refused body leaves the patient unchanged.
    QStringList problems;
    const QString firstName = textOf(body, "firstName").trimmed();
    const QString lastName = textOf(body, "lastName").trimmed();
    if (firstName.isEmpty())
        problems << QStringLiteral("Le prénom du patient est obligatoire.");
    if (lastName.isEmpty())
        problems << QStringLiteral("Le nom du patient est obligatoire.");
    const QString gender = textOf(body, "gender");
    if (gender.isEmpty())
        problems << QStringLiteral("Le sexe du patient est obligatoire.");
    // The country is required. A missing id and an unknown one both leave the pointer null and
    // give the same message.
    const std::optional<int> countryId = intOf(body, "bornCountryId");
    const StoredCountry *country = countryId ? store.findCountry(*countryId) : nullptr;
    if (!country)
        problems << QStringLiteral("Le pays de naissance est inconnu.");
    std::optional<QDate> birthday;
    if (!readBirthday(body, birthday))
        problems << QStringLiteral("La date de naissance est invalide.");
    // This return also protects the *country below: a null country has added a problem, so past
    // this point the pointer is valid.
    if (!problems.isEmpty())
        return problems;
    patient.firstName = firstName;
    patient.lastName = lastName;
    // The maiden name, the address and the fields after them are not required, and they are
    // overwritten whatever they held before; a client that saves a patient has to send them again.
    patient.maidenName = textOf(body, "maidenName");
    patient.gender = gender;
    patient.bornCountry = *country;
    patient.address = textOf(body, "address");
    patient.birthday = birthday;
    patient.phone = optionalTextOf(body, "phone");
    patient.email = optionalTextOf(body, "email");
    patient.occupation = optionalTextOf(body, "occupation");
    patient.identityNumber = textOf(body, "identityNumber");
    return {};
}

// Finds active patients by name, 20 at most, in the order the store lists them. A blank query
// finds nobody, since an empty key would be contained in every name.
OrderedJson searchPatients(PatientStore &store, const QString &query)
{
    OrderedJson found = OrderedJson::array();
    const QString key = PatientStore::searchKey(query.trimmed());
    if (key.isEmpty())
        return found;
    for (const StoredPatient *p : store.active()) {
        // The name is tried in both orders, so that a surname followed by the start of a first
        // name matches as well as the reverse. Each order is one text with a space between the
        // names, which lets a query run across both.
        const QString firstLast = PatientStore::searchKey(p->firstName + QLatin1Char(' ') + p->lastName);
        const QString lastFirst = PatientStore::searchKey(p->lastName + QLatin1Char(' ') + p->firstName);
        if (firstLast.contains(key) || lastFirst.contains(key))
            found.push_back(PatientStore::liteJson(*p));
        if (found.size() >= 20)
            break;
    }
    return found;
}

// Puts names that begin with the query before names that merely contain it, each group in store
// order. For "Guinée", a country of that name comes before Papouasie-Nouvelle-Guinée, wherever
// they stand in the list. A country code counts only when it equals the whole query, and goes in
// the second group.
OrderedJson searchCountries(PatientStore &store, const QString &query)
{
    const QString key = PatientStore::searchKey(query.trimmed());
    OrderedJson starting = OrderedJson::array();
    OrderedJson containing = OrderedJson::array();
    if (key.isEmpty())
        return starting;
    for (const StoredCountry &c : store.countries) {
        const QString name = PatientStore::searchKey(c.name);
        if (name.startsWith(key))
            starting.push_back(PatientStore::countryJson(c));
        else if (name.contains(key) || PatientStore::searchKey(c.code) == key)
            containing.push_back(PatientStore::countryJson(c));
    }
    for (auto &c : containing)
        starting.push_back(c);
    return starting;
}

} // namespace

// Routes of patients: pages, search, creation, archive, save, countries.
void registerPatientRoutes(StandinServer &server)
{
    // The store is fetched at each request; the server is captured by reference and must outlive
    // its routes.
    auto store = [&server]() -> PatientStore & { return server.practice().part<PatientStore>(); };

    // Newest patients first, as the practice's list shows them.
    server.route("GET", QStringLiteral("/api/v1/patients/:page/:size"), Access::SignedIn, [store](Request &request) {
        const int page = request.intParam(QStringLiteral("page"));
        const int size = request.intParam(QStringLiteral("size"));
        // Pages count from 1. Refusing smaller values also keeps the start index below from going
        // negative.
        if (page < 1 || size < 1)
            return refused({QStringLiteral("Page ou taille de page invalide.")}, 400, 400);
        // A local list of pointers, so reversing it does not disturb the order of the store.
        // Creation appends at the end, which is why the reversed list starts with the latest
        // patient.
        QList<const StoredPatient *> active = store().active();
        std::reverse(active.begin(), active.end());
        OrderedJson items = OrderedJson::array();
        // With 45 patients and a size of 20, page 2 covers indexes 20 to 39, page 3 covers 40 to
        // 44, and page 4 is empty. The numbers are widened to qsizetype before multiplying, so a
        // large page does not overflow int.
        for (qsizetype i = qsizetype(page - 1) * size; i < active.size() && i < qsizetype(page) * size; ++i)
            items.push_back(PatientStore::listItemJson(*active[i]));
        // The last argument counts all active patients and not just this page, so the client can
        // work out how many pages there are.
        return paged(items, page, size, int(active.size()));
    });

    // A search without text answers an empty list, as searchPatients does for a blank query.
    server.route("GET", QStringLiteral("/api/v1/patients/search"), Access::SignedIn,
                 [](Request &) { return ok(OrderedJson::array()); });
    server.route("GET", QStringLiteral("/api/v1/patients/search/:text"), Access::SignedIn, [store](Request &request) {
        return ok(searchPatients(store(), request.params.value(QStringLiteral("text"))));
    });

    server.route("POST", QStringLiteral("/api/v1/patients/create"), Access::SignedIn, [store](Request &request) {
        PatientStore &patients = store();
        StoredPatient patient;
        const QStringList problems = applyIdentity(patients, request.body, patient);
        if (!problems.isEmpty())
            return refused(problems, 400);
        // The id is drawn after the identity has been accepted, so a refused creation does not use
        // one up.
        patient.id = patients.nextPatientId();
        patient.bloodType = intOf(request.body, "bloodType").value_or(8);
        // The author comes from the body if given, otherwise from the signed-in user, and is 0
        // when there is neither.
        patient.createdBy = intOf(request.body, "createdBy").value_or(request.user ? request.user->id : 0);
        patient.createdDate = QDateTime::currentDateTime();
        patient.createdHere = true;
        patients.patients.append(patient);
        return ok(patient.id);
    });

    server.route("PUT", QStringLiteral("/api/v1/patients/:id/archive"), Access::SignedIn, [store](Request &request) {
        StoredPatient *patient = store().find(request.intParam(QStringLiteral("id")));
        // Archiving the same patient twice answers 404 the second time.
        if (!patient || patient->isArchived)
            return refused({QStringLiteral("Patient introuvable.")}, 404);
        patient->isArchived = true;
        return ok(true);
    });

    server.route("POST", QStringLiteral("/api/v1/patients/save"), Access::SignedIn, [store](Request &request) {
        PatientStore &patients = store();
        StoredPatient *patient = patients.find(intOf(request.body, "id").value_or(0));
        if (!patient || patient->isArchived)
            return refused({QStringLiteral("Patient introuvable.")}, 404);
        // Edits a copy of the stored patient, so what applyIdentity does not set, such as the
        // blood type, the id and the creation data, is carried over when the copy is written back.
        StoredPatient edited = *patient;
        const QStringList problems = applyIdentity(patients, request.body, edited);
        if (!problems.isEmpty())
            return refused(problems, 400);
        *patient = edited;
        return ok(true);
    });

    // The same arrangement as for patients: no text, no countries.
    server.route("GET", QStringLiteral("/api/v1/countries/search"), Access::SignedIn,
                 [](Request &) { return ok(OrderedJson::array()); });
    server.route("GET", QStringLiteral("/api/v1/countries/search/:text"), Access::SignedIn, [store](Request &request) {
        return ok(searchCountries(store(), request.params.value(QStringLiteral("text"))));
    });
}

} // namespace standin
