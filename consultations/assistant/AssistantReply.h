#pragma once

#include "frame/net/ApiReply.h"
#include "frame/net/ApiResult.h"

#include <QString>

// The reply of the assistant's three requests: "succeeded" true gives the text
// of "data" (none when absent or null); anything else the singular "message",
// after "Error: ". Raises a reader error when the body is not an object or
// "data" is not a text.
ApiResult<QString> readAssistantReply(const ApiReply &reply);
