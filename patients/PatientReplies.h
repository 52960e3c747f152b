#pragma once

#include "frame/net/ApiReply.h"
#include "frame/net/ApiResult.h"

// How the patient's writes' replies are read, one function per call: the
// data source reads them through these, and so does the fuzzing target. All
// have "succeeded", "messages" and "code" always; "data" is read as the
// writes' one reader reads it, and each write names its failure.
namespace patientreplies {

// The new patient's identifier.
ApiResult<int> creation(const ApiReply &reply);
// A save, an archiving, the lifestyle's save: "data" is their flag; the
// result's data is whether it was done.
ApiResult<bool> saving(const ApiReply &reply);
ApiResult<bool> archiving(const ApiReply &reply);
ApiResult<bool> lifestyleSaving(const ApiReply &reply);

} // namespace patientreplies
