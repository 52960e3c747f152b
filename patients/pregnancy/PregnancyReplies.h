#pragma once

#include "frame/net/ApiReply.h"
#include "frame/net/ApiResult.h"

// How a pregnancy's save is answered: the data source reads it through this,
// and so does the fuzzing target.
namespace pregnancyreplies {

// A refusal raises with its words; a success names the pregnancy saved, or
// none was (0, -1, no number at all).
ApiResult<int> saved(const ApiReply &reply);

} // namespace pregnancyreplies
