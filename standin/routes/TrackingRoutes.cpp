/*
 * Serves the catalogue of tracked measurements and the values recorded for patients, both held by
 * TrackingStore. PatientStore is asked first on the patient routes, so an unknown patient gets a
 * 404 while a known one without values gets an empty series. Searching and creating share one
 * folding of text, which makes a description that differs from an existing one just by case or
 * accents count as a duplicate. Nothing is stored by the new-consultation route: it builds blank
 * entries for the caller to fill in.
 */
#include "standin/Body.h"
#include "standin/PatientStore.h"
#include "standin/StandinServer.h"
#include "standin/TrackingStore.h"

namespace standin {

namespace {

// Lower case without the accents, as the back-end's search compares.
QString foldedTrackingText(const QString &text)
{
    // Decomposition must come first: it splits "é" into "e" and a combining accent, which the next
    // step can then drop. "Créatinine" becomes "creatinine". Letters without a decomposition, such
    // as "œ", stay as they are.
    QString folded = text.normalized(QString::NormalizationForm_D);
    folded.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return folded.toLower();
}

} // namespace

// The tracking data: the catalogue of measurements, the values proposed for
// a new consultation, the charts' series, creation and deletion. Paths keep
// the back-end's two spellings; the other casing is unknown (404).
void registerTrackingRoutes(StandinServer &server)
{
    StandinServer *s = &server;
    auto store = [s]() -> TrackingStore & { return s->practice().part<TrackingStore>(); };
    auto patients = [s]() -> PatientStore & { return s->practice().part<PatientStore>(); };

    server.route("GET", QStringLiteral("/api/v1/trackingdata/autocomplete/:text"), Access::SignedIn,
                 [store](Request &request) {
                     // Both the typed text and each description are folded, so "CREAT" finds
                     // "Créatinine".
                     const QString wanted = foldedTrackingText(request.params.value(QStringLiteral("text")).trimmed());
                     OrderedJson items = OrderedJson::array();
                     for (const StoredTrackingDefinition &d : store().definitions)
                         if (!wanted.isEmpty() && foldedTrackingText(d.description).contains(wanted))
                             items.push_back(TrackingStore::definitionJson(d));
                     return ok(items);
                 });

    server.route("GET", QStringLiteral("/api/v1/TrackingData/biological"), Access::SignedIn, [store](Request &) {
        OrderedJson items = OrderedJson::array();
        for (const StoredTrackingDefinition &d : store().definitions)
            if (d.biological)
                items.push_back(TrackingStore::definitionJson(d));
        return ok(items);
    });

    server.route("DELETE", QStringLiteral("/api/v1/trackingdata/trackingdata-value/:id"), Access::SignedIn,
                 [store](Request &request) {
                     // The removal itself tells whether the value existed, so no separate lookup
                     // is made before it.
                     if (!store().removeValue(request.intParam(QStringLiteral("id"))))
                         return refused({QStringLiteral("Donnée de suivi introuvable")}, 404, 404);
                     return ok(true);
                 });

    server.route("POST", QStringLiteral("/api/v1/TrackingData/add-trackingdata"), Access::SignedIn,
                 [store](Request &request) {
                     const Json &body = request.body;
                     const QString description = textOf(body, "description").trimmed();
                     const std::optional<int> unit = intOf(body, "trackingValueType");
                     // The unit must be present before it is dereferenced, hence the order of the
                     // tests. The accepted range includes both ends: 0 and 38 pass, -1 and 39 are
                     // refused.
                     if (!body.is_object() || description.isEmpty() || !unit || *unit < 0 || *unit > 38)
                         return refused({QStringLiteral("Requête invalide")}, 400, 400);
                     // The comparison is on the whole folded description, not a part of it:
                     // "creatinine" clashes with "Créatinine", but "Créatinine urinaire" does not.
                     // It runs before anything is added, so a 409 leaves the catalogue unchanged.
                     for (const StoredTrackingDefinition &d : store().definitions)
                         if (foldedTrackingText(d.description) == foldedTrackingText(description))
                             return refused({QStringLiteral("La donnée de suivi \"") + description
                                             + QStringLiteral("\" existe déjà")},
                                            409, 409);
                     StoredTrackingDefinition d;
                     d.description = description;
                     d.unit = *unit;
                     // Optional fields of the wrong type are ignored, not refused: isDefault falls
                     // back to false, and a bound that is not a number leaves the default of
                     // StoredTrackingDefinition. Whole numbers are accepted as bounds and
                     // converted to double.
                     d.isDefault = body.contains("isDefault") && body["isDefault"].is_boolean()
                                   && body["isDefault"].get<bool>();
                     if (body.contains("minValue") && body["minValue"].is_number())
                         d.minValue = body["minValue"].get<double>();
                     if (body.contains("maxValue") && body["maxValue"].is_number())
                         d.maxValue = body["maxValue"].get<double>();
                     // The status comes from the store's creationStatus instead of being fixed
                     // here. It is given to ok and then also set on the response, so the HTTP
                     // status is the store's whatever ok does with its argument.
                     Response response = ok(store().addDefinition(d), store().creationStatus);
                     response.status = store().creationStatus;
                     return response;
                 });

    server.route("GET", QStringLiteral("/api/v1/trackingdata/patient/:id/chart/:definition"), Access::SignedIn,
                 [store, patients](Request &request) {
                     const int id = request.intParam(QStringLiteral("id"));
                     if (!patients().find(id))
                         return refused({QStringLiteral("Patient introuvable")}, 404, 404);
                     OrderedJson items = OrderedJson::array();
                     // The series is narrowed to one patient and one definition; the patient id is
                     // passed again to chartValueJson for the output.
                     for (const StoredTrackingValue &v :
                          store().seriesOf(id, request.intParam(QStringLiteral("definition"))))
                         items.push_back(TrackingStore::chartValueJson(v, id));
                     return ok(items);
                 });

    server.route("GET", QStringLiteral("/api/v1/trackingdata/patient/:id/new-consultation"), Access::SignedIn,
                 [store, patients](Request &request) {
                     const int id = request.intParam(QStringLiteral("id"));
                     if (!patients().find(id))
                         return refused({QStringLiteral("Patient introuvable")}, 404, 404);
                     // The measures of every consultation, waiting for their values.
                     OrderedJson items = OrderedJson::array();
                     // The answer follows the order of these ids. The catalogue must keep
                     // definitions 1 to 4, because each one found is read directly.
                     for (int definitionId : {1, 2, 3, 4}) {
                         const StoredTrackingDefinition *d = store().findDefinition(definitionId);
                         OrderedJson item;
                         // The value is an empty string and the id 0, as no stored value stands
                         // behind the entry yet; the description, default flag and unit come from
                         // the definition.
                         item["value"] = "";
                         item["trackingDataId"] = d->id;
                         item["patientId"] = id;
                         item["id"] = 0;
                         item["trackingDataDescription"] = d->description.toStdString();
                         item["trackingDataIsDefault"] = d->isDefault;
                         item["trackingDataValueType"] = d->unit;
                         items.push_back(item);
                     }
                     return ok(items);
                 });
}

} // namespace standin
