/*
 * Turns one JSON object into a template; a missing key raises instead of leaving a default in
 * place.
 */
#include "prescriptions/templates/DocumentTemplate.h"

DocumentTemplate DocumentTemplate::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "modèle de document");
    DocumentTemplate item;
    item.id = json::requireInt64(object, "id");
    item.title = json::requireString(object, "title");
    item.model = json::requireString(object, "model");
    item.prescription = json::requireString(object, "prescription");
    // A position, so reordering DocumentType changes the kind of templates already stored.
    item.documentType = enums::requireIndex<DocumentType>(json::requireInt64(object, "documentType"));
    return item;
}
