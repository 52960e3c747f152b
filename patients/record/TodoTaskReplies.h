#pragma once

#include "frame/net/Replies.h"
#include "patients/record/TodoTask.h"

// How the to-do notes' replies are read, one function per call. The data
// source reads its replies through these and nothing else, and so do the
// fuzzing targets. Only a "succeeded" that is exactly false is a refusal,
// raised with its messages.
namespace todotaskreplies {

// A creation that numbers no task (no "data", 0 or -1) made none.
ApiResult<int> creation(const ApiReply &reply);
ApiResult<bool> removal(const ApiReply &reply);
TodoTasks activeTasks(const ApiReply &reply);

} // namespace todotaskreplies
