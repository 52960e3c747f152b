#include "patients/antecedents/AntecedentReplies.h"

#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace {

QString replyMessage(const Json &body)
{
    return json::optionalString(body, "message").value_or(QString());
}

// The update and delete form: "data" a boolean, false being a refusal told
// in the back-end's "message", or in `notDone` when it sends none.
ApiResult<bool> readBooleanReply(const ApiReply &reply, const QString &notDone)
{
    const Json &body = json::requireObject(reply.body);
    const Json &data = json::require(body, "data");
    if (!data.is_boolean())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0data\u00a0» devrait être un booléen."));
    if (!data.get<bool>())
        return writeoutcome::refusalWithReason(ApiResult<bool>::failureWithData(replyMessage(body), false), notDone);
    return ApiResult<bool>::success(true);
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
    const int id = json::requireInt(body, "data");
    // 0 and -1 alike name no antecedent: nothing was added.
    if (!writeoutcome::saysDone(id))
        return writeoutcome::refusalWithReason(ApiResult<int>::failureWithData(replyMessage(body), 0),
                                               QStringLiteral("L'antécédent n'a pas été ajouté."));
    return ApiResult<int>::success(id);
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
