// The practice and its staff: the medical office (null data meaning none yet),
// the identifier of its update, and the users and practitioners lists.
#include "administration/office/MedicalOffice.h"
#include "administration/users/UserSummaryJson.h"
#include "frame/net/Replies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(office_users)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    attempt([&] {
        const Json &body = json::requireObject(reply.body);
        if (!replies::succeeded(body)) {
            (void)replies::messagesOf(body);
            return;
        }
        const auto data = body.find("data");
        if (data != body.end() && !data->is_null())
            (void)MedicalOffice::fromJson(*data);
    });
    attempt([&] {
        (void)replies::raising<int>(
            reply, [](const Json &data) { return json::toInt(data, "data"); }, replies::RaiseJoin::AsList);
    });
    attempt([&] {
        (void)replies::raising<QList<UserSummary>>(
            reply, [](const Json &data) { return replies::list<UserSummary>(data, userSummaryFromJson); },
            replies::RaiseJoin::Comma);
    });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)MedicalOffice::fromJson(*shape); });
        attempt([&] { (void)userSummaryFromJson(*shape); });
    }
}
