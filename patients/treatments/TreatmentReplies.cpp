/*
 * Turns the raw replies about saved medication prescriptions into typed results, without keeping
 * any state. A refusal by the server becomes a failure carrying its message, while a successful
 * reply whose body has the wrong shape throws. That is why the readers look at the status before
 * they require anything of the body.
 */
#include "patients/treatments/TreatmentReplies.h"

#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace {

CurrentTreatments readTreatments(const Json &data)
{
    // A null "data" means no treatment here. The array test matters because empty() is also true
    // for {}, which is left to the list reader.
    if (data.is_null() || (data.is_array() && data.empty()))
        return {};
    return replies::list<CurrentTreatment>(data, &CurrentTreatment::fromJson);
}

PrescriptionSummaries readSummaries(const Json &data)
{
    return replies::list<PrescriptionSummary>(data, &PrescriptionSummary::fromJson);
}

// The reply's "message" when there is a body to read it from: a 204 has none,
// and its failure must not turn into a reader error.
QString replyMessage(const ApiReply &reply)
{
    if (!reply.body.is_object())
        return {};
    auto message = reply.body.find("message");
    // A "message" of another type counts as none, so reading the reason of a failure does not
    // itself throw.
    return message != reply.body.end() && message->is_string() ? message->get<QString>() : QString();
}

} // namespace

namespace treatmentreplies {

ApiResult<CurrentTreatments> currentTreatments(const ApiReply &reply)
{
    return replies::byStatus<CurrentTreatments>(reply, &readTreatments, replies::StatusFailure::WithMessageAndData);
}

// With "data" true, a 200 succeeds and a 201 fails but still carries true. A 200 with "data" false
// fails with the server's message, or the default one if it is empty.
ApiResult<bool> lineChange(const ApiReply &reply)
{
    const QString message = replyMessage(reply);
    // A success whose "data" is not true did nothing: told in the server's words, or ours.
    if (reply.status >= 200 && reply.status < 300) {
        ApiResult<bool> done = writeoutcome::flagOutcome(
            ApiResult<bool>::success(), reply.body,
            message.isEmpty() ? writeoutcome::nothingDoneMessage() : message);
        // Only 200 is this write's success.
        if (done.succeeded && reply.status != 200)
            return ApiResult<bool>::failureWithData(message, true);
        return done;
    }
    // Outside 2xx the message may stay empty: the default wording is for a 2xx that did nothing.
    return ApiResult<bool>::failureWithData(message, writeoutcome::refusalFlag(reply.body));
}

ApiResult<PrescriptionSummary> prescription(const ApiReply &reply)
{
    if (reply.status != 200)
        return ApiResult<PrescriptionSummary>::failureWithData(replyMessage(reply), std::nullopt);
    const Json &body = json::requireObject(reply.body);
    return ApiResult<PrescriptionSummary>::success(PrescriptionSummary::fromJson(json::require(body, "data")));
}

ApiResult<PrescriptionSummaries> patientPrescriptions(const ApiReply &reply)
{
    if (reply.status != 200)
        return ApiResult<PrescriptionSummaries>::failureWithData(replyMessage(reply), std::nullopt);
    const Json &body = json::requireObject(reply.body);
    auto success = body.find("success");
    // Only an explicit false refuses; an absent, null or non-boolean "success" goes on to "data".
    if (success != body.end() && success->is_boolean() && !success->get<bool>())
        return ApiResult<PrescriptionSummaries>::failureWithData(replyMessage(reply), std::nullopt);
    return ApiResult<PrescriptionSummaries>::success(readSummaries(json::require(body, "data")));
}

// A 204 without a body gives an empty list, a 200 without one throws, and a 500 whose body holds a
// "data" list is still read.
QStringList posologySuggestions(const ApiReply &reply)
{
    // A 204 has no body, so no suggestion to read.
    if (!reply.body.is_object() && reply.status != 200)
        return QStringList{};
    const Json &data = json::require(json::requireObject(reply.body), "data");
    // Without this test, null would loop zero times and an object would have its values read as
    // suggestions.
    if (!data.is_array())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0data\u00a0» devrait être une liste."));
    QStringList suggestions;
    suggestions.reserve(qsizetype(data.size()));
    for (const Json &item : data)
        suggestions.append(json::toString(item, "suggestion de posologie"));
    return suggestions;
}

} // namespace treatmentreplies
