#include "patients/antecedents/AntecedentReplies.h"

#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace {

QString replyMessage(const Json &body)
{
    return json::optionalString(body, "message").value_or(QString());
}

// The update and delete form: "data" true is done; anything else is a
// refusal told in the back-end's "message", or in `notDone` when it sends none.
ApiResult<bool> readBooleanReply(const ApiReply &reply, const QString &notDone)
{
    const Json &body = json::requireObject(reply.body);
    ApiResult<bool> result = writeoutcome::flagOutcome(ApiResult<bool>::success(), body, notDone);
    if (!result.succeeded && !replyMessage(body).trimmed().isEmpty())
        result.messages = {replyMessage(body)};
    return result;
}

} // namespace

namespace antecedentreplies {

ApiResult<MedicalComponentCategories> categories(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    const Json &data = json::require(body, "data");
    MedicalComponentCategories categories;
    if (data.is_null() || (data.is_array() && data.empty()))
        return ApiResult<MedicalComponentCategories>::success(categories);
    for (const MedicalComponentCategory &category :
         replies::list<MedicalComponentCategory>(data, &MedicalComponentCategory::fromJson))
        categories.append(std::make_shared<MedicalComponentCategory>(category));
    return ApiResult<MedicalComponentCategories>::success(categories);
}

ApiResult<int> creation(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    // 0 and -1 alike name no antecedent, and neither does no number: nothing
    // was added. The back-end's "message" says why when it gives one.
    ApiResult<int> result =
        writeoutcome::newIdOutcome(ApiResult<int>::success(), body, QStringLiteral("L'antécédent n'a pas été ajouté."));
    if (!result.succeeded && !replyMessage(body).trimmed().isEmpty())
        result.messages = {replyMessage(body)};
    if (!result.succeeded)
        result.data = 0;
    return result;
}

ApiResult<bool> update(const ApiReply &reply)
{
    return readBooleanReply(reply, QStringLiteral("L'antécédent n'a pas été modifié."));
}

ApiResult<bool> deletion(const ApiReply &reply)
{
    return readBooleanReply(reply, QStringLiteral("L'antécédent n'a pas été supprimé."));
}

ApiResult<QList<Pathology>> pathologies(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    return ApiResult<QList<Pathology>>::success(
        replies::list<Pathology>(json::require(body, "data"), &Pathology::fromJson));
}

} // namespace antecedentreplies
