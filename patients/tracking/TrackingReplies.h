#pragma once

#include "frame/net/Replies.h"
#include "patients/tracking/TrackingDataValue.h"

// How the tracking replies are read, one function per call: HTTP 200 or 201,
// then "data". The data source reads its replies through these and nothing
// else, and so do the fuzzing targets.
namespace trackingreplies {

ApiResult<TrackingDataDefinitions> autocompleteDefinitions(const ApiReply &reply);
ApiResult<TrackingDataDefinitions> biologicalDefinitions(const ApiReply &reply);
// "data": false is the back-end saying that it deleted nothing: a failure.
ApiResult<bool> deletion(const ApiReply &reply);
// No definition has the identifier 0: such a reply is a failure.
ApiResult<int> addedDefinition(const ApiReply &reply);
ApiResult<TrackingDataValues> chartValues(const ApiReply &reply);
ApiResult<TrackingDataValues> newConsultationValues(const ApiReply &reply);
ApiResult<TrackingDataValues> recordValues(const ApiReply &reply);

} // namespace trackingreplies
