#pragma once

#include "frame/net/ApiRequest.h"

// The administration's requests: the practice and its users.
//
// Each is declared once here; its data source sends it and the tables
// iterate it (frame/net/ApiRequest.h).
namespace administrationrequests {

extern const ApiRequest medicalOffice;
extern const ApiRequest updateMedicalOffice;
extern const ApiRequest users;
extern const ApiRequest practitioners;

} // namespace administrationrequests
