#include "consultations/ConsultationReplies.h"

#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace {

// "succeeded" must be a boolean here: a reply without it is not an answer.
bool strictlySucceeded(const Json &body)
{
    return json::requireBool(body, "succeeded");
}

} // namespace

namespace consultationreplies {

ApiResult<int> saved(const ApiReply &reply, const QString &notSaved)
{
    const Json &body = json::requireObject(reply.body);
    ApiResult<int> envelope = strictlySucceeded(body) ? ApiResult<int>::success()
                                                      : ApiResult<int>::failureWithMessages(replies::messagesOf(body));
    return writeoutcome::newIdOutcome(std::move(envelope), body, notSaved);
}

ApiResult<Consultation> consultation(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    if (strictlySucceeded(body))
        return ApiResult<Consultation>::success(Consultation::fromJson(json::require(body, "data")));
    return ApiResult<Consultation>::failureWithMessages(replies::messagesOf(body));
}

QStringList subjects(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    auto data = body.find("data");
    if (data == body.end() || data->is_null() || (data->is_array() && data->empty()))
        return QStringList();
    QStringList subjects;
    // A reply of another shape is no answer: the field says the search failed.
    for (const Json &item : json::requireArray(body, "data"))
        subjects << json::toString(item, "data");
    return subjects;
}

} // namespace consultationreplies
