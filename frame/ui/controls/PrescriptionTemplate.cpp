/*
 * Converts a prescription template to and from JSON under the same key names, so that fromJson()
 * can read back what toJson() writes.
 */
#include "frame/ui/controls/PrescriptionTemplate.h"

#include <nlohmann/json.hpp>

PrescriptionTemplate PrescriptionTemplate::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "modèle");
    PrescriptionTemplate item;
    item.id = json::requireInt64(object, "id");
    item.title = json::requireString(object, "title");
    item.model = json::requireString(object, "model");
    item.prescription = json::requireString(object, "prescription");
    item.longTermIllness = json::requireBool(object, "longTermIllness");
    return item;
}

OrderedJson PrescriptionTemplate::toJson() const
{
    // The keys are written in the order of these assignments, so reordering the lines changes the
    // output.
    OrderedJson out;
    out["id"] = id;
    out["title"] = title;
    out["model"] = model;
    out["prescription"] = prescription;
    out["longTermIllness"] = longTermIllness;
    return out;
}
