#include "consultations/documents/DocumentReplies.h"

#include "frame/net/Replies.h"
#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace {

const QString notDeleted = QStringLiteral("Le serveur n'a pas supprimé le document.");

// A "data" other than true: the back-end says it deleted nothing, or not
// that it deleted anything.
ApiResult<bool> deletedUnlessNothingDone(const Json &body)
{
    return writeoutcome::flagOutcome(ApiResult<bool>::success(), body, notDeleted);
}

} // namespace

namespace documentreplies {

ApiResult<bool> deletionWhen200(const ApiReply &reply)
{
    // Only HTTP 200 counts; another 2xx raises with what the reply says.
    if (reply.status == 200)
        return deletedUnlessNothingDone(reply.body);
    QStringList messages;
    if (reply.body.is_object()) {
        try {
            messages = replies::messagesOf(reply.body);
        } catch (...) {
        }
    }
    throw RaisedFailure(messages);
}

ApiResult<bool> externalDeletion(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    if (json::requireBool(body, "succeeded"))
        return deletedUnlessNothingDone(body);
    return ApiResult<bool>::failureWithMessages(replies::messagesOf(body));
}

ApiResult<ExternalDocument> externalDocument(const ApiReply &reply)
{
    return replies::envelope<ExternalDocument>(reply, &ExternalDocument::fromJson);
}

QList<DentalActDefinition> dentalActs(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    return replies::list<DentalActDefinition>(json::require(body, "data"), DentalActDefinition::fromJson);
}

ApiResult<int> biologyCreation(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    if (replies::succeeded(body) || !body.contains("succeeded") || body["succeeded"].is_null()) {
        // A number of none (0, -1), or no number at all, is the back-end
        // saying it saved nothing.
        if (reply.status != 200 && reply.status != 201)
            return ApiResult<int>::failure(
                QStringLiteral("Réponse du serveur invalide\u00a0: l'identifiant de l'ordonnance est manquant."));
        // The identifier comes as decimal digits in a text.
        ApiResult<int> result =
            writeoutcome::newIdOutcome(ApiResult<int>::success(), body,
                                       QStringLiteral("L'ordonnance biologique n'a pas été enregistrée."),
                                       writeoutcome::IdForm::DecimalText);
        if (result.succeeded)
            result.statusCode = reply.status;
        return result;
    }
    QStringList messages;
    try {
        messages = replies::messagesOf(body);
    } catch (...) {
    }
    if (messages.isEmpty())
        messages = {QStringLiteral("L'ordonnance biologique n'a pas été enregistrée.")};
    return ApiResult<int>::failureWithMessages(messages);
}

} // namespace documentreplies
