/*
 * Handles a patient's medical history over HTTP: antecedents are added, replaced and removed in
 * the patient's stored record, the pathology catalogue is searched, lifestyle fields are written
 * on the patient, and a pregnancy follow-up is kept in the record. Handlers that take a body check
 * it first, then write last, so a refusal leaves the stored antecedents, lifestyle and follow-up
 * as they were. Dates arrive as text, are parsed by historyMomentOf and leave through
 * historyIsoText. The reply shape depends on the endpoint: antecedents use historyAnswer, the
 * lifestyle uses lifestyleAnswer, and the others use ok and refused.
 */
#include "standin/Body.h"
#include "standin/PathologyCatalogue.h"
#include "standin/PatientStore.h"
#include "standin/RecordStore.h"
#include "standin/StandinServer.h"

namespace standin {

namespace {

// The answer of the antecedent endpoints: one "message" beside the data.
Response historyAnswer(bool succeeded, const QString &message, OrderedJson data)
{
    // The HTTP status is 200 for refusals too, so a client has to read "succeeded". The type of
    // "data" follows the endpoint: creation sends the new id, or 0 when refused, while update and
    // delete send a boolean.
    OrderedJson body;
    body["succeeded"] = succeeded;
    body["message"] = utf8(message);
    body["data"] = std::move(data);
    return {200, body};
}

// The strict envelope of the lifestyle update: "code" and "messages" always.
Response lifestyleAnswer(bool succeeded, int code, const QStringList &messages)
{
    // The code given here travels only inside the body; the HTTP status stays 200 even when the
    // code is 400 or 404. The list starts as an explicit array so that a success without messages
    // is written as [] and not as null.
    OrderedJson body;
    body["succeeded"] = succeeded;
    body["code"] = code;
    OrderedJson list = OrderedJson::array();
    for (const QString &m : messages)
        list.push_back(utf8(m));
    body["messages"] = list;
    body["data"] = succeeded;
    return {200, body};
}

// A date sent as a text: "yyyy-MM-dd", or a local date-time with or without milliseconds.
std::optional<QDateTime> historyMomentOf(const Json &body, const char *key)
{
    // Absent and unreadable texts both end as nullopt, so a caller that must tell them apart asks
    // historyBadDate. The forms are tried in turn and the first valid one wins. A bare day stands
    // for its start: "2024-03-05" is later written as "2024-03-05T00:00:00.000".
    const std::optional<QString> text = optionalTextOf(body, key);
    if (!text)
        return std::nullopt;
    QDateTime moment = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(*text, Qt::ISODate);
    if (!moment.isValid()) {
        const QDate day = QDate::fromString(*text, QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            moment = QDateTime(day, QTime(0, 0));
    }
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

// True only when a text was sent and no date form could read it; a missing date is not a bad one,
// since dates are optional.
bool historyBadDate(const Json &body, const char *key)
{
    return optionalTextOf(body, key) && !historyMomentOf(body, key);
}

// Writes milliseconds with three digits and no zone or offset, so a reader of the text has to take
// it as a plain clock time.
QString historyIsoText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

OrderedJson historyDateOrNull(const std::optional<QDateTime> &moment)
{
    return moment ? OrderedJson(utf8(historyIsoText(*moment))) : OrderedJson(nullptr);
}

// What an antecedent body says, checked as the back-end does.
QStringList readAntecedent(const Json &body, StoredAntecedent &into, int &patientId, int &categoryId)
{
    // Apart from a body that is no object, which ends the check at once, problems are collected so
    // that the user sees them together. The outputs are partly filled even when problems are
    // found, so callers must test the returned list before using them. A missing patient or
    // category id becomes 0 here and is left to the caller's own lookup to refuse.
    QStringList problems;
    if (!body.is_object())
        return {QStringLiteral("Requête invalide")};
    patientId = intOf(body, "patientId").value_or(0);
    categoryId = intOf(body, "medicalComponentCategoryId").value_or(0);
    into.description = textOf(body, "description").trimmed();
    into.codeCIM = textOf(body, "codeCIM");
    into.note = textOf(body, "note");
    into.pathologyId = intOf(body, "pathologyId");
    // Severity is required and runs from 0 to 5 inclusive; a missing one is refused and not taken
    // as 0.
    const std::optional<int> severity = intOf(body, "severity");
    if (into.description.isEmpty())
        problems << QStringLiteral("La description est obligatoire.");
    if (!severity || *severity < 0 || *severity > 5)
        problems << QStringLiteral("La sévérité est invalide.");
    else
        into.severity = *severity;
    if (historyBadDate(body, "startDate") || historyBadDate(body, "endDate"))
        problems << QStringLiteral("Date invalide.");
    into.startDate = historyMomentOf(body, "startDate");
    into.endDate = historyMomentOf(body, "endDate");
    // The order is checked only when both dates could be read. Equal dates pass, which allows an
    // antecedent that begins and ends on the same day.
    if (into.startDate && into.endDate && *into.startDate > *into.endDate)
        problems << QStringLiteral("La date de début doit être inférieure à la date de fin.");
    // The pathology is optional, so free-text antecedents are accepted; an id that is given must
    // exist in the catalogue.
    if (into.pathologyId && !findPathology(*into.pathologyId))
        problems << QStringLiteral("Pathologie introuvable.");
    return problems;
}

// The form in which descriptions and codes are compared. On top of the patient search key,
// simplified() trims the ends and folds each run of whitespace into one space, so extra spaces do
// not make two descriptions differ.
QString historyKey(const QString &text)
{
    return PatientStore::searchKey(text).simplified();
}

} // namespace

// Antecedents, the pathology search, the lifestyle and the pregnancy
// follow-up, over the records of the RecordStore.
void registerMedicalHistoryRoutes(StandinServer &server)
{
    // The handlers outlive this function, so they capture the pointer and not a local reference;
    // the server must live as long as its routes. The stores are fetched through the lambdas at
    // each request.
    StandinServer *s = &server;
    auto patients = [s]() -> PatientStore & { return s->practice().part<PatientStore>(); };
    auto records = [s]() -> RecordStore & { return s->practice().part<RecordStore>(); };
    const QStringList carers = {QStringLiteral("Administrateur"), QStringLiteral("Docteur"), QStringLiteral("Remplaçant")};

    server.route(
        "POST", QStringLiteral("/api/v1/medicalComponents/create"), Access::SignedIn,
        [patients, records](Request &request) {
            StoredAntecedent antecedent;
            int patientId = 0;
            int categoryId = 0;
            const QStringList problems = readAntecedent(request.body, antecedent, patientId, categoryId);
            if (!problems.isEmpty())
                return historyAnswer(false, problems.join(QLatin1Char(' ')), 0);
            const StoredPatient *patient = patients().find(patientId);
            if (!patient)
                return historyAnswer(false, QStringLiteral("Patient introuvable."), 0);
            StoredRecord &record = records().recordOf(patientId, patient->isPregnant);
            // Points at the element inside the record and not at a copy, because the append at the
            // end must reach the stored category.
            StoredAntecedentCategory *category = nullptr;
            for (StoredAntecedentCategory &c : record.antecedents)
                if (c.id == categoryId)
                    category = &c;
            if (!category)
                return historyAnswer(false, QStringLiteral("Catégorie d'antécédents introuvable."), 0);
            const QString key = historyKey(antecedent.description);
            // Duplicates are looked for in every category, not just the chosen one: a pathology
            // filed under one category blocks the same pathology under another, even with a
            // different description. The test on antecedent.pathologyId comes first because two
            // empty optionals compare equal; without it, two free-text antecedents would count as
            // the same pathology. Those are told apart by description alone.
            for (const StoredAntecedentCategory &c : record.antecedents)
                for (const StoredAntecedent &a : c.components)
                    if ((antecedent.pathologyId && a.pathologyId == antecedent.pathologyId) || historyKey(a.description) == key)
                        return historyAnswer(false, QStringLiteral("Cette pathologie est déjà enregistrée pour ce patient"), 0);
            // The id is drawn after the last check, so a refused request does not use one up.
            antecedent.id = records().nextAntecedentId();
            category->components.append(antecedent);
            return historyAnswer(true, QStringLiteral("Antécédent ajouté avec succès"), antecedent.id);
        },
        carers);

    server.route(
        "PUT", QStringLiteral("/api/v1/medicalComponents/update"), Access::SignedIn,
        [records](Request &request) {
            StoredAntecedent antecedent;
            int patientId = 0;
            int categoryId = 0;
            const QStringList problems = readAntecedent(request.body, antecedent, patientId, categoryId);
            if (!problems.isEmpty())
                return historyAnswer(false, problems.join(QLatin1Char(' ')), false);
            antecedent.id = intOf(request.body, "id").value_or(0);
            // Only within the record of the patient it belongs to.
            auto &all = records().records();
            // Looks the record up with find, so a patient without one leaves the pointer null. The
            // search loop then does not run, c stays -1, and the reply is the same as for an
            // unknown antecedent.
            auto it = all.find(patientId);
            StoredRecord *record = it == all.end() ? nullptr : &*it;
            int c = -1;
            int i = -1;
            // The break leaves only the inner loop; the c < 0 condition is what stops the outer
            // one once the antecedent is found.
            for (int ci = 0; record && ci < record->antecedents.size() && c < 0; ++ci)
                for (int ii = 0; ii < record->antecedents[ci].components.size(); ++ii)
                    if (record->antecedents[ci].components[ii].id == antecedent.id) {
                        c = ci;
                        i = ii;
                        break;
                    }
            if (c < 0)
                return historyAnswer(false, QStringLiteral("Antécédent introuvable."), false);
            // Replaces the whole antecedent, so a field the body omits loses its earlier value.
            // The id was copied into the new value beforehand and therefore survives. The entry
            // keeps its place in its current category: the category id read from the body is not
            // used here.
            record->antecedents[c].components[i] = antecedent;
            return historyAnswer(true, QStringLiteral("Antécédent modifié avec succès"), true);
        },
        carers);

    server.route(
        "DELETE", QStringLiteral("/api/v1/medicalComponents/delete/:id"), Access::SignedIn,
        [records](Request &request) {
            const int id = request.intParam(QStringLiteral("id"));
            int c = 0;
            int i = 0;
            // The antecedent id is enough to find the record; c and i receive the category and the
            // position inside it, and mean something only when a record is returned.
            StoredRecord *record = records().recordWithAntecedent(id, &c, &i);
            if (!record)
                return historyAnswer(false, QStringLiteral("Antécédent introuvable."), false);
            record->antecedents[c].components.removeAt(i);
            return historyAnswer(true, QStringLiteral("Antécédent supprimé avec succès"), true);
        },
        carers);

    server.route("GET", QStringLiteral("/api/v1/pathologies/autocomplete/:text"), Access::SignedIn,
                 [](Request &request) {
                     const QString wanted = historyKey(request.params.value(QStringLiteral("text")));
                     OrderedJson items = OrderedJson::array();
                     for (const CataloguePathology &p : pathologyCatalogue()) {
                         // Tested before each addition, so the answer holds at most 20 entries, in
                         // catalogue order.
                         if (items.size() >= 20)
                             break;
                         // An entry is kept when its description contains the text anywhere or its
                         // code begins with it: "E11" finds a code "E11.9", while "11" does not
                         // find it by code. An empty text skips the filter and gives the first 20
                         // entries of the catalogue.
                         if (!wanted.isEmpty() && !historyKey(p.description).contains(wanted)
                             && !historyKey(p.codeCIM).startsWith(wanted))
                             continue;
                         OrderedJson item;
                         item["id"] = p.id;
                         item["description"] = utf8(p.description);
                         item["codeCIM"] = utf8(p.codeCIM);
                         items.push_back(item);
                     }
                     return ok(items);
                 });

    server.route(
        "POST", QStringLiteral("/api/v1/patients/update-lifestyle"), Access::SignedIn,
        [patients](Request &request) {
            const Json &body = request.body;
            if (!body.is_object())
                return lifestyleAnswer(false, 400, {QStringLiteral("Requête invalide")});
            // A missing id is looked up as 0, and an archived patient is answered as if unknown.
            // This comes before the field checks, so an unknown patient gets 404 whatever else the
            // body holds.
            StoredPatient *patient = patients().find(intOf(body, "patientId").value_or(0));
            if (!patient || patient->isArchived)
                return lifestyleAnswer(false, 404, {QStringLiteral("Patient introuvable.")});
            // Required, with the values 0 to 8 accepted; the number is stored as received.
            const std::optional<int> blood = intOf(body, "bloodType");
            if (!blood || *blood < 0 || *blood > 8)
                return lifestyleAnswer(false, 400, {QStringLiteral("Le groupe sanguin est invalide.")});
            // Both flags must be real booleans. The contains() calls have to come first, because
            // reading a missing key through [] on a const JSON object is undefined behaviour.
            if (!body.contains("isSmoker") || !body["isSmoker"].is_boolean() || !body.contains("isAlcoholic")
                || !body["isAlcoholic"].is_boolean())
                return lifestyleAnswer(false, 400, {QStringLiteral("Requête invalide")});
            // Writing begins only after the last check, so a refused update changes nothing. The
            // optional texts are assigned without looking at the old values: one that
            // optionalTextOf does not return is cleared, so a client must send all of them each
            // time.
            patient->isSmoker = body["isSmoker"].get<bool>();
            patient->isAlcoholic = body["isAlcoholic"].get<bool>();
            patient->bloodType = *blood;
            patient->alcoholConsumption = optionalTextOf(body, "alcoholConsumption");
            patient->tobaccoConsumption = optionalTextOf(body, "tobaccoConsumption");
            patient->physicalActivity = optionalTextOf(body, "physicalActivity");
            patient->occupationRisk = optionalTextOf(body, "occupationRisk");
            patient->lifeStyle = optionalTextOf(body, "lifeStyle");
            patient->note = optionalTextOf(body, "note");
            return lifestyleAnswer(true, 200, {});
        },
        carers);

    // Create and update share their checks; the update names an existing follow-up.
    auto savePregnancy = [patients, records](Request &request, bool creating) {
        const Json &body = request.body;
        if (!body.is_object())
            return refused({QStringLiteral("Requête invalide"), QStringLiteral("Le corps de la requête est vide")}, 400);
        const int patientId = intOf(body, "patientId").value_or(0);
        StoredPatient *patient = patients().find(patientId);
        if (!patient)
            return refused({QStringLiteral("Patient introuvable"), QStringLiteral("Le suivi de grossesse n'a pas été enregistré")}, 404);
        const std::optional<QDateTime> lastPeriod = historyMomentOf(body, "lastPeriodDate");
        const std::optional<QDateTime> start = historyMomentOf(body, "startDatePregnancy");
        // The chain reports a single cause, the first that applies, in two sentences. Either date
        // is enough. The limit is one day after the current moment: at 14:00 on 10 March, midnight
        // on 11 March passes and midnight on 12 March is refused.
        QStringList problems;
        if (patient->gender != QStringLiteral("female"))
            problems << QStringLiteral("Le suivi de grossesse est réservé aux patientes")
                     << QStringLiteral("Vérifiez le sexe renseigné dans le dossier");
        else if (!lastPeriod && !start)
            problems << QStringLiteral("La date des dernières règles ou la date de début de grossesse est obligatoire")
                     << QStringLiteral("Le suivi de grossesse n'a pas été enregistré");
        else if ((lastPeriod && *lastPeriod > QDateTime::currentDateTime().addDays(1))
                 || (start && *start > QDateTime::currentDateTime().addDays(1)))
            problems << QStringLiteral("Les dates ne peuvent pas être dans le futur")
                     << QStringLiteral("Le suivi de grossesse n'a pas été enregistré");
        if (!problems.isEmpty())
            return refused(problems, 400);
        StoredRecord &record = records().recordOf(patientId, patient->isPregnant);
        // Creation ignores any id sent and takes a new one. An update must name a follow-up
        // belonging to the patient in the body, which keeps one patient's follow-up from being
        // written into another's record.
        int id = intOf(body, "pregnancyId").value_or(0);
        if (creating) {
            id = records().nextPregnancyId();
        } else if (records().patientWithPregnancy(id) != patientId) {
            return refused({QStringLiteral("Suivi de grossesse introuvable"),
                            QStringLiteral("Le suivi de grossesse n'a pas été modifié")}, 404);
        }
        // The follow-up is built anew and not merged: on an update, keys missing from the body
        // turn into null, 0 or false instead of keeping their values.
        OrderedJson p;
        p["id"] = id;
        p["patientId"] = patientId;
        // The one value carried over from the stored follow-up; the client cannot set it, and an
        // update leaves it as it was.
        p["createdDate"] = creating || !record.pregnancy ? OrderedJson(utf8(historyIsoText(QDateTime::currentDateTime())))
                                                         : (*record.pregnancy)["createdDate"];
        p["lastPeriodDate"] = historyDateOrNull(lastPeriod);
        p["startDatePregnancy"] = historyDateOrNull(start);
        p["fetuseNumber"] = intOf(body, "fetuseNumber").value_or(0);
        p["childNumber"] = intOf(body, "childNumber").value_or(0);
        const std::optional<QDateTime> term = historyMomentOf(body, "estimatedDeliveryDate");
        // Without a readable term the current moment is written, so unlike the other dates taken
        // from the body this key does not hold null.
        p["estimatedDeliveryDate"] = utf8(historyIsoText(term.value_or(QDateTime::currentDateTime())));
        p["endDatePregnancy"] = historyDateOrNull(historyMomentOf(body, "endDatePregnancy"));
        p["outcomeType"] = intOf(body, "outcomeType") ? OrderedJson(*intOf(body, "outcomeType")) : OrderedJson(nullptr);
        p["closeReason"] = optionalTextOf(body, "closeReason") ? OrderedJson(utf8(*optionalTextOf(body, "closeReason")))
                                                               : OrderedJson(nullptr);
        p["breastFeeding"] = body.contains("breastFeeding") && body["breastFeeding"].is_boolean()
                                 && body["breastFeeding"].get<bool>();
        p["startDateBreastFeeding"] = historyDateOrNull(historyMomentOf(body, "startDateBreastFeeding"));
        p["endDateBreastFeeding"] = historyDateOrNull(historyMomentOf(body, "endDateBreastFeeding"));
        // A record holds one follow-up, so creating another replaces the one before it.
        record.pregnancy = p;
        patient->isPregnant = true;
        return ok(id);
    };
    // Both routes are POST and share the handler; only the flag decides between drawing an id and
    // demanding an existing one.
    server.route("POST", QStringLiteral("/api/v1/pregnancies/create"), Access::SignedIn,
                 [savePregnancy](Request &request) { return savePregnancy(request, true); }, carers);
    server.route("POST", QStringLiteral("/api/v1/pregnancies/update"), Access::SignedIn,
                 [savePregnancy](Request &request) { return savePregnancy(request, false); }, carers);
}

} // namespace standin
