#pragma once

#include "frame/net/Json.h"

// A reply holds its parsed body by value.
#include <nlohmann/json.hpp>

// What came back: the HTTP status and the decoded body (null when empty).
struct ApiReply
{
    int status = 0;
    Json body;
};
