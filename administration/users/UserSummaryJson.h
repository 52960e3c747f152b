#pragma once

#include "frame/net/Json.h"
#include "frame/storage/LocalStorageService.h"

// Reads one user row of the back-end: "id", "userName", "email" and "role"
// are all required; a missing key, a null or another type raises JsonError.
UserSummary userSummaryFromJson(const Json &object);
