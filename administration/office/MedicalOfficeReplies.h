#pragma once

#include "administration/office/MedicalOffice.h"
#include "frame/net/Replies.h"
#include "frame/storage/LocalStorageService.h"

#include <QList>

// How the replies about the practice and its staff are read, one function per
// call. The data source reads its replies through these and nothing else, and
// so do the fuzzing targets.
namespace medicalofficereplies {

// No office (a null or absent "data") is a success without data.
ApiResult<MedicalOffice> office(const ApiReply &reply);
// The identifier of the updated office; a refusal is raised.
int officeUpdate(const ApiReply &reply);
// The users or the practitioners; a refusal is raised.
QList<UserSummary> users(const ApiReply &reply);

} // namespace medicalofficereplies
