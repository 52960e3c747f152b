/*
 * Converts a country between its JSON object and its value; reading and building by hand share one
 * factory, which leaves the inherited audit fields other than the id unset.
 */
#include "patients/Country.h"

#include <nlohmann/json.hpp>

Country Country::make(int id, QString name, QString code)
{
    Country country;
    country.id = id;
    country.name = std::move(name);
    country.code = std::move(code);
    return country;
}

Country Country::fromJson(const Json &value)
{
    const Json &object = json::requireObject(value, "pays");
    return make(json::requireInt(object, "id"), json::requireString(object, "name"),
                json::requireString(object, "code"));
}

OrderedJson Country::toJson() const
{
    OrderedJson out;
    out["id"] = id;
    out["name"] = name;
    out["code"] = code;
    return out;
}
