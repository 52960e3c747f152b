/*
 * Lists, searches and edits document templates kept in the practice's TemplateStore. One loop
 * registers the same four routes for three resources, and each handler carries the kind number of
 * its resource, which it passes to the store with the text or id. Writing routes add a list of
 * roles to the signed-in requirement. Handlers fetch the store at each request, so edits show in
 * later lists and searches.
 */
#include "standin/Body.h"
#include "standin/StandinServer.h"
#include "standin/TemplateStore.h"

namespace standin {

// The practice's document templates: everyone signed in lists and searches
// them; doctors, locums and the administrator write those of biology,
// imaging and paramedical prescriptions.
void registerTemplateRoutes(StandinServer &server)
{
    StandinServer *s = &server;
    auto store = [s]() -> TemplateStore & { return s->practice().part<TemplateStore>(); };
    const QStringList writers = {QStringLiteral("Administrateur"), QStringLiteral("Docteur"),
                                 QStringLiteral("Remplaçant")};

    // This list is not filtered by kind: it walks the store's templates in their stored order. It
    // uses the listed form of a template, while the searches below use the searched form.
    server.route("GET", QStringLiteral("/api/v1/Administrations/models-documents"), Access::SignedIn,
                 [store](Request &) {
                     OrderedJson items = OrderedJson::array();
                     for (const StoredTemplate &item : store().templates)
                         items.push_back(TemplateStore::listed(item));
                     return ok(items);
                 });

    for (const QString &resource : {QStringLiteral("ModelBiologicalPrescriptions"),
                                   QStringLiteral("ModelImagingPrescriptions"),
                                   QStringLiteral("ModelParamedicalPrescriptions")}) {
        // The kind is worked out once per resource and captured by value, since the loop variables
        // are gone when requests arrive. To serve another resource, kindOfResource must know its
        // name.
        const int kind = TemplateStore::kindOfResource(resource);
        const QString base = QStringLiteral("/api/v1/") + resource;

        server.route("GET", base + QStringLiteral("/search/:text"), Access::SignedIn, [store, kind](Request &request) {
            OrderedJson items = OrderedJson::array();
            for (const StoredTemplate *item : store().search(kind, request.params.value(QStringLiteral("text"))))
                items.push_back(TemplateStore::searched(*item));
            return ok(items);
        });

        server.route(
            "POST", base + QStringLiteral("/create"), Access::SignedIn,
            [store, kind](Request &request) {
                // Trimming comes before the test, so a title of blanks is refused as empty, and
                // the trimmed title is what gets stored.
                const QString title = textOf(request.body, "title").trimmed();
                if (title.isEmpty())
                    return refused({QStringLiteral("Le nom du modèle est obligatoire")});
                StoredTemplate item;
                item.title = title;
                item.model = textOf(request.body, "model");
                item.prescription = textOf(request.body, "prescription");
                item.documentType = kind;
                // A value that is missing or not a boolean, such as the string "true", leaves the
                // default of StoredTemplate in place instead of refusing the request.
                if (request.body.is_object() && request.body.contains("longTermIllness")
                    && request.body["longTermIllness"].is_boolean())
                    item.longTermIllness = request.body["longTermIllness"].get<bool>();
                return ok(store().add(item));
            },
            writers);

        server.route(
            "PUT", base + QStringLiteral("/update"), Access::SignedIn,
            [store, kind](Request &request) {
                const QString title = textOf(request.body, "title").trimmed();
                if (title.isEmpty())
                    return refused({QStringLiteral("Le nom du modèle est obligatoire")});
                // A missing id becomes 0 and goes through the same lookup as other ids. When
                // nothing is found the answer is a successful response holding false, not a
                // refusal, so the caller has to look at the value.
                StoredTemplate *item = store().find(intOf(request.body, "id").value_or(0), kind);
                if (!item)
                    return ok(false);
                // The stored template is changed in place. Its kind and longTermIllness are left
                // as they were, even if the body carries a longTermIllness value.
                item->title = title;
                item->model = textOf(request.body, "model");
                item->prescription = textOf(request.body, "prescription");
                return ok(true);
            },
            writers);

        // The result of remove is passed on as the data of a successful response, so a failed
        // removal does not show in the HTTP status.
        server.route(
            "DELETE", base + QStringLiteral("/delete/:id"), Access::SignedIn,
            [store, kind](Request &request) { return ok(store().remove(request.intParam(QStringLiteral("id")), kind)); },
            writers);
    }
}

} // namespace standin
