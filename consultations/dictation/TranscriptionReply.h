#pragma once

#include "frame/net/ApiReply.h"
#include "frame/net/ApiResult.h"

#include <QString>

// How a dictation's transcription is answered: the data source reads it
// through this, and so does the fuzzing target.
namespace transcriptionreply {

// The envelope form; "data" is the transcribed text.
ApiResult<QString> transcription(const ApiReply &reply);

} // namespace transcriptionreply
