// The practice and its staff, each reply read by the very function its data
// source reads it with: the medical office (null data meaning none yet), the
// identifier of its update, and the users and practitioners lists.
#include "administration/office/MedicalOffice.h"
#include "administration/office/MedicalOfficeReplies.h"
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
    attempt([&] { (void)medicalofficereplies::office(reply); });
    attempt([&] { (void)medicalofficereplies::officeUpdate(reply); });
    attempt([&] { (void)medicalofficereplies::users(reply); });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)MedicalOffice::fromJson(*shape); });
        attempt([&] { (void)userSummaryFromJson(*shape); });
    }
}
