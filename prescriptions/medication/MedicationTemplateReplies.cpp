#include "prescriptions/medication/MedicationTemplateReplies.h"

#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace {

// Only "succeeded": false refuses; a reply without it is read as a success.
// A 204 has no body to read a refusal from.
template<typename T>
ApiResult<T> envelopeUnlessRefused(const ApiReply &reply)
{
    if (!reply.body.is_object() && reply.status != 200)
        return ApiResult<T>::emptyFailure();
    const Json &body = json::requireObject(reply.body);
    auto succeeded = body.find("succeeded");
    if (succeeded != body.end() && succeeded->is_boolean() && !succeeded->get<bool>())
        return ApiResult<T>::failureWithMessages(replies::messagesOf(body));
    return ApiResult<T>::success();
}

template<typename T, typename Parse>
ApiResult<T> unlessRefused(const ApiReply &reply, Parse parse)
{
    ApiResult<T> result = envelopeUnlessRefused<T>(reply);
    if (result.succeeded)
        result.data = parse(json::require(reply.body, "data"));
    return result;
}

PrescriptionTemplates readTemplateEntries(const Json &data)
{
    return replies::list<PrescriptionTemplate>(data, &PrescriptionTemplate::fromJson);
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
    return writeoutcome::newIdOutcome(envelopeUnlessRefused<qint64>(reply), reply.body,
                                      notSaved);
}

} // namespace medicationtemplatereplies
