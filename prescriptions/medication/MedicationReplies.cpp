#include "prescriptions/medication/MedicationReplies.h"

#include <nlohmann/json.hpp>

namespace {

QList<Medication> readMedications(const Json &data)
{
    return replies::list<Medication>(data, &Medication::fromJson);
}

} // namespace

namespace medicationreplies {

ApiResult<QList<Medication>> search(const ApiReply &reply)
{
    // A 204 has no body: its failure comes before any reading.
    if (reply.status != 200)
        return ApiResult<QList<Medication>>::emptyFailure();
    const Json &body = json::requireObject(reply.body);
    return ApiResult<QList<Medication>>::success(readMedications(json::require(body, "data")));
}

ApiResult<QString> details(const ApiReply &reply)
{
    if (reply.status != 200)
        return ApiResult<QString>::emptyFailure();
    const Json &body = json::requireObject(reply.body);
    // A medication without a notice comes back with a null "data": there is
    // none to show, which is not a failed read.
    const Json &data = json::require(body, "data");
    return ApiResult<QString>::success(data.is_null() ? QString() : json::toString(data, "data"));
}

} // namespace medicationreplies
