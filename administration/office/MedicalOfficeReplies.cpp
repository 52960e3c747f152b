#include "administration/office/MedicalOfficeReplies.h"

#include "administration/users/UserSummaryJson.h"
#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace {

QList<UserSummary> userList(const Json &data)
{
    return replies::list<UserSummary>(data, userSummaryFromJson);
}

} // namespace

namespace medicalofficereplies {

ApiResult<MedicalOffice> office(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    if (!replies::succeeded(body))
        return ApiResult<MedicalOffice>::failure(replies::messagesOf(body).join(QLatin1Char(',')));
    // No office (a null or absent `data`) is a success without data: the form says so.
    const auto data = body.find("data");
    if (data == body.end() || data->is_null())
        return ApiResult<MedicalOffice>::success();
    return ApiResult<MedicalOffice>::success(MedicalOffice::fromJson(*data));
}

int officeUpdate(const ApiReply &reply)
{
    // The office's identifier; a reply that names none saved nothing.
    const Json &body = writeoutcome::raiseUnlessSucceeded(reply, replies::RaiseJoin::AsList);
    return writeoutcome::newIdOrRaise(body, QStringLiteral("Le serveur n'a pas enregistré le cabinet médical."));
}

QList<UserSummary> users(const ApiReply &reply)
{
    return replies::raising<QList<UserSummary>>(reply, userList, replies::RaiseJoin::Comma);
}

} // namespace medicalofficereplies
