#pragma once

#include "frame/net/ApiRequest.h"

// The requests of signing in and of creating a practice or an account.
//
// Each is declared once here; its data source sends it and the tables
// iterate it (frame/net/ApiRequest.h).
namespace authrequests {

extern const ApiRequest login;
extern const ApiRequest registerUser;
extern const ApiRequest createMedicalOffice;

} // namespace authrequests
