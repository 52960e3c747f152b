/*
 * Decides what each template reply means. Every reader takes the same path: the body must be an
 * object, a refusal returns its messages, and what is left is read as a list or as the outcome of
 * a write. A body that does not fit raises instead of becoming a failure.
 */
#include "prescriptions/templates/TemplateReplies.h"

#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace templatereplies {

bool refused(const Json &body)
{
    // The type is tested before get<bool>(), which raises on a value that is not a boolean. A
    // "succeeded" of null or "false" in quotes is therefore no refusal.
    const auto it = body.find("succeeded");
    return it != body.end() && it->is_boolean() && !it->get<bool>();
}

ApiResult<QList<DocumentTemplate>> documentTemplates(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    // Tested before "data" is required, so that a refusal without "data" still gives its messages
    // instead of raising.
    if (refused(body))
        return ApiResult<QList<DocumentTemplate>>::failureWithMessages(replies::messagesOf(body));
    return ApiResult<QList<DocumentTemplate>>::success(
        replies::list<DocumentTemplate>(json::require(body, "data"), DocumentTemplate::fromJson));
}

ApiResult<> creation(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    if (refused(body))
        return ApiResult<>::failureWithMessages(replies::messagesOf(body));
    // The new template's identifier is not needed, but a reply must say one
    // was made: its identifier, or true.
    return writeoutcome::madeOutcome(ApiResult<>::success(), body,
                                     QStringLiteral("Le serveur n'a pas enregistré le modèle."));
}

ApiResult<bool> update(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    if (refused(body))
        return ApiResult<bool>::failureWithMessages(replies::messagesOf(body));
    // The success passed in is what a completed write returns; a "data" of false replaces it with
    // a failure carrying this text.
    return writeoutcome::flagOutcome(ApiResult<bool>::success(), body,
                                     QStringLiteral("Le modèle n'a pas été modifié\u00a0: il n'existe peut-être plus."));
}

ApiResult<bool> deletion(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    if (refused(body))
        return ApiResult<bool>::failureWithMessages(replies::messagesOf(body));
    return writeoutcome::flagOutcome(ApiResult<bool>::success(), body,
                                     QStringLiteral("Le modèle n'a pas été supprimé\u00a0: il n'existe peut-être plus."));
}

ApiResult<QList<PrescriptionTemplate>> search(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    if (refused(body))
        return ApiResult<QList<PrescriptionTemplate>>::failureWithMessages(replies::messagesOf(body));
    // One entry that PrescriptionTemplate::fromJson cannot read is not handled here; an empty
    // "data" list is a success with no template.
    return ApiResult<QList<PrescriptionTemplate>>::success(
        replies::list<PrescriptionTemplate>(json::require(body, "data"), PrescriptionTemplate::fromJson));
}

} // namespace templatereplies
