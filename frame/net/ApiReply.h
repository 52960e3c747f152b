#pragma once

#include "frame/net/Json.h"

// What came back: the HTTP status and the decoded body (null when empty).
struct ApiReply
{
    int status = 0;
    Json body;
};
