/*
 * Reads a pathology from a search reply and writes the short form of it.
 */
#include "patients/antecedents/Pathology.h"

#include <nlohmann/json.hpp>

Pathology Pathology::fromJson(const Json &value)
{
    const Json &object = json::requireObject(value, "pathologie");
    Pathology p;
    p.id = json::requireInt(object, "id");
    p.description = json::requireString(object, "description");
    p.codeCIM = json::requireString(object, "codeCIM");
    return p;
}

// Leaves out codeCIM, which fromJson requires, so this output is not input for fromJson.
OrderedJson Pathology::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["description"] = description;
    return out;
}
