/*
 * Decides from the "data" of a write's reply whether the work was done and which identifier it
 * gave. The strict readers sort "data" into three cases: absent or null means nothing was done,
 * the expected type gives a value, and another type raises. The int reader narrows what the 64-bit
 * reader returns. On top of them, an empty result becomes a failed ApiResult in madeOutcome and an
 * AppError in newIdOrRaise.
 */
#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace writeoutcome {

namespace {

[[noreturn]] void invalidData(const char *expected)
{
    throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0data\u00a0» devrait être ")
                    + QString::fromUtf8(expected) + QLatin1Char('.'));
}

} // namespace

namespace detail {

bool saysNothing(const Json &body)
{
    if (!body.is_object())
        return false;
    const auto data = body.find("data");
    return data == body.end() || data->is_null();
}

bool flagSaysDone(const Json &body)
{
    // saysNothing is also false for a body that is no object, so the second test is what keeps
    // body["data"] off such a body.
    if (saysNothing(body) || !body.is_object())
        return false;
    const Json &data = body["data"];
    if (!data.is_boolean())
        invalidData("un booléen");
    return data.get<bool>();
}

std::optional<qint64> newIdIn(const Json &body, IdForm form)
{
    if (saysNothing(body) || !body.is_object())
        return std::nullopt;
    const Json &data = body["data"];
    qint64 id = 0;
    // As DecimalText, " 42 " gives 42, while "12a" or digits beyond 64 bits raise. A JSON number
    // takes the strict branch in either form.
    if (form == IdForm::DecimalText && data.is_string()) {
        bool ok = false;
        id = QString::fromStdString(data.get<std::string>()).trimmed().toLongLong(&ok, 10);
        if (!ok)
            invalidData("un nombre entier");
    } else {
        // Strict: a whole number, in range, or the reader's own words.
        id = json::toInt64(data, "data");
    }
    if (!saysDone(id))
        return std::nullopt;
    return id;
}

std::optional<int> newIntIdIn(const Json &body, IdForm form)
{
    const std::optional<qint64> id = newIdIn(body, form);
    if (!id)
        return std::nullopt;
    // The upper bound is enough, since newIdIn gives only identifiers above 0: 2147483648 stops
    // here instead of wrapping to a negative int.
    if (*id > std::numeric_limits<int>::max()) {
        const Json &data = body.at("data");
        if (data.is_string())
            invalidData("un nombre entier");
        return json::toInt(data, "data");
    }
    return int(*id);
}

} // namespace detail

ApiResult<> madeOutcome(ApiResult<> envelope, const Json &body, const QString &message)
{
    bool made = false;
    if (envelope.succeeded) {
        const auto data = body.is_object() ? body.find("data") : body.end();
        // A boolean is taken as it stands; for the rest newIdIn decides, so 7 counts as made and 0
        // does not.
        made = data != body.end() && data->is_boolean() ? data->get<bool>()
                                                        : detail::newIdIn(body, IdForm::Number).has_value();
    }
    if (envelope.succeeded && !made) {
        ApiResult<> refused = ApiResult<>::failure(message);
        refused.statusCode = envelope.statusCode;
        return refused;
    }
    return refusalWithReason(std::move(envelope), message);
}

int newIdOrRaise(const Json &body, const QString &message)
{
    const std::optional<int> id = detail::newIntIdIn(body, IdForm::Number);
    if (!id)
        throw AppError(message);
    return *id;
}

std::optional<bool> refusalFlag(const Json &body)
{
    if (!body.is_object())
        return std::nullopt;
    const auto data = body.find("data");
    if (data == body.end() || !data->is_boolean())
        return std::nullopt;
    return data->get<bool>();
}

} // namespace writeoutcome
