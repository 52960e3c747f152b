/*
 * Hands the reply to the shared envelope reader with a callback that turns its "data" into text.
 */
#include "consultations/dictation/TranscriptionReply.h"

#include "frame/net/Replies.h"

#include <nlohmann/json.hpp>

namespace transcriptionreply {

ApiResult<QString> transcription(const ApiReply &reply)
{
    return replies::envelope<QString>(reply, [](const Json &data) { return json::toString(data, "data"); });
}

} // namespace transcriptionreply
