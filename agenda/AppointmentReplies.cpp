/*
 * Turns the back-end's replies into typed results. Lists are read from the reply's data, and an
 * interval is first checked for an explicit refusal. Writes go through writeEnvelope and then an
 * outcome reader, which also gets the raw body and the sentence to show when nothing was done.
 */
#include "agenda/AppointmentReplies.h"

#include "frame/net/Replies.h"
#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace {

// A write's envelope, whose "data" its outcome reader reads: status 200 on success.
template<typename T>
ApiResult<T> writeEnvelope(const ApiReply &reply)
{
    ApiResult<T> result = writeoutcome::envelopeOf<T>(reply);
    // Only a success is given 200; a failure keeps the status envelopeOf left in it.
    if (result.succeeded)
        result.statusCode = 200;
    return result;
}

// A reply whose "succeeded" is exactly false: its texts among "messages"
// (none when it gives none).
std::optional<QStringList> refusalOf(const Json &body)
{
    const auto succeeded = body.find("succeeded");
    // A missing, null or non-boolean "succeeded" is not a refusal: the text "false" passes as well
    // as true.
    if (succeeded == body.end() || !succeeded->is_boolean() || succeeded->get<bool>())
        return std::nullopt;
    QStringList messages;
    // Skips entries that are not text, so ["Refusé", 3] yields one message. An absent or mistyped
    // "messages" gives an empty list, which still means refused.
    if (const auto found = body.find("messages"); found != body.end() && found->is_array())
        for (const Json &m : *found)
            if (m.is_string())
                messages << QString::fromStdString(m.get<std::string>());
    return messages;
}

} // namespace

namespace appointmentreplies {

ApiResult<Appointments> interval(const ApiReply &reply)
{
    // Tests whether a refusal exists, not whether it has messages. It must come before the data is
    // read, or a refused reply carrying a list would pass for a loaded agenda.
    if (std::optional<QStringList> refusal = refusalOf(json::requireObject(reply.body)))
        return ApiResult<Appointments>::failureWithMessages(std::move(*refusal));
    ApiResult<Appointments> result = replies::dataOnly<Appointments>(
        reply, [](const Json &data) { return replies::list<Appointment>(data, &Appointment::fromJson); });
    result.statusCode = 200;
    return result;
}

ApiResult<AppointmentTypes> types(const ApiReply &reply)
{
    ApiResult<AppointmentTypes> result = replies::dataOnly<AppointmentTypes>(
        reply, [](const Json &data) { return replies::list<AppointmentType>(data, &AppointmentType::fromJson); });
    result.statusCode = 200;
    return result;
}

ApiResult<qint64> creation(const ApiReply &reply, const QString &notDone)
{
    return writeoutcome::newIdOutcome(writeEnvelope<qint64>(reply), reply.body, notDone);
}

ApiResult<bool> change(const ApiReply &reply, const QString &notDone)
{
    return writeoutcome::flagOutcome(writeEnvelope<bool>(reply), reply.body, notDone);
}

} // namespace appointmentreplies
