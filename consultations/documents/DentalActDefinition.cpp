/*
 * Converts a catalogue act between JSON and its struct, with the same six keys in both directions.
 * Reading goes through the require helpers, so a missing key ends it before an act is returned.
 * Writing sets the keys in the order they are read.
 */
#include "consultations/documents/DentalActDefinition.h"

#include <nlohmann/json.hpp>

DentalActDefinition DentalActDefinition::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "acte dentaire");
    DentalActDefinition act;
    act.id = json::requireInt(object, "id");
    act.label = json::requireString(object, "label");
    act.categoryId = json::requireInt(object, "categoryId");
    act.categoryName = json::requireString(object, "categoryName");
    act.familyId = json::requireInt(object, "familyId");
    act.familyName = json::requireString(object, "familyName");
    return act;
}

OrderedJson DentalActDefinition::toJson() const
{
    OrderedJson out;
    out["id"] = id;
    out["label"] = label;
    out["categoryId"] = categoryId;
    out["categoryName"] = categoryName;
    out["familyId"] = familyId;
    out["familyName"] = familyName;
    return out;
}
