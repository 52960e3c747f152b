#include "prescriptions/medication/MedicationTemplateReplies.h"

#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace {

// Only "succeeded": false refuses; a reply without it is read as a success.
// A 204 has no body to read a refusal from.
template<typename T, typename Parse>
ApiResult<T> unlessRefused(const ApiReply &reply, Parse parse)
{
    if (!reply.body.is_object() && reply.status != 200)
        return ApiResult<T>::emptyFailure();
    const Json &body = json::requireObject(reply.body);
    auto succeeded = body.find("succeeded");
    if (succeeded != body.end() && succeeded->is_boolean() && !succeeded->get<bool>())
        return ApiResult<T>::failureWithMessages(replies::messagesOf(body));
    return ApiResult<T>::success(parse(json::require(body, "data")));
}

PrescriptionTemplates readTemplateEntries(const Json &data)
{
    return replies::list<PrescriptionTemplate>(data, &PrescriptionTemplate::fromJson);
}

qint64 readNewTemplateId(const Json &data)
{
    return json::toInt64(data, "data");
}

} // namespace

namespace medicationtemplatereplies {

ApiResult<PrescriptionTemplates> search(const ApiReply &reply)
{
    return unlessRefused<PrescriptionTemplates>(reply, &readTemplateEntries);
}

ApiResult<MedicationTemplate> medicationTemplate(const ApiReply &reply)
{
    return unlessRefused<MedicationTemplate>(reply, &MedicationTemplate::fromJson);
}

ApiResult<qint64> creation(const ApiReply &reply)
{
    const QString notSaved = QStringLiteral("Le serveur n'a pas enregistré le modèle.");
    // A reply not refused that numbers no template (0, -1, or no number at all) saved none.
    if (reply.body.is_object()) {
        const auto succeeded = reply.body.find("succeeded");
        if (succeeded == reply.body.end() || !succeeded->is_boolean() || succeeded->get<bool>())
            return writeoutcome::newIdOutcome(ApiResult<qint64>::success(), reply.body, notSaved);
    }
    return writeoutcome::newIdOrFailure(unlessRefused<qint64>(reply, &readNewTemplateId), notSaved);
}

} // namespace medicationtemplatereplies
