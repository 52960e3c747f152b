#pragma once

#include "frame/net/ApiRequest.h"

// The agenda's requests: appointments and appointment types.
//
// Each is declared once here; its data source sends it and the tables
// iterate it (frame/net/ApiRequest.h).
namespace agendarequests {

extern const ApiRequest createAppointment;
extern const ApiRequest updateAppointment;
extern const ApiRequest deleteAppointment;
extern const ApiRequest interval;
extern const ApiRequest appointmentTypes;
extern const ApiRequest createAppointmentType;
extern const ApiRequest updateAppointmentType;
extern const ApiRequest deleteAppointmentType;

} // namespace agendarequests
