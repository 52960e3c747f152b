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

} // namespace writeoutcome
