#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace writeoutcome {

std::optional<bool> doneFlagOf(const Json &body)
{
    if (!body.is_object())
        return std::nullopt;
    const auto data = body.find("data");
    if (data == body.end() || !data->is_boolean())
        return std::nullopt;
    return data->get<bool>();
}

bool saysNothing(const Json &body)
{
    if (!body.is_object())
        return false;
    const auto data = body.find("data");
    return data == body.end() || data->is_null();
}

bool flagSaysDone(const Json &body)
{
    if (saysNothing(body) || !body.is_object())
        return false;
    const Json &data = body["data"];
    if (!data.is_boolean())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0data\u00a0» devrait être un booléen."));
    return data.get<bool>();
}

std::optional<qint64> newIdIn(const Json &body)
{
    if (saysNothing(body) || !body.is_object())
        return std::nullopt;
    // Readers are strict: a "data" of another type is no answer at all.
    const qint64 id = json::toInt64(body["data"], "data");
    if (!saysDone(id))
        return std::nullopt;
    return id;
}

std::optional<int> newIntIdIn(const Json &body)
{
    if (!newIdIn(body))
        return std::nullopt;
    return json::toInt(body.at("data"), "data");
}

} // namespace writeoutcome
