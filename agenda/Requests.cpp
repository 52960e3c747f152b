/*
 * Defines each request once, with its verb, path and kind of answer. The include is what makes
 * these constants visible to other sources: a const at namespace scope has internal linkage unless
 * an extern declaration comes first.
 */
#include "agenda/Requests.h"

namespace agendarequests {

const ApiRequest createAppointment(Verb::post, "/api/v1/appointments", Returns::newId);
const ApiRequest updateAppointment(Verb::put, "/api/v1/appointments", Returns::done);
const ApiRequest deleteAppointment(Verb::del, "/api/v1/appointments/:id", Returns::done);
// A POST that answers a list, unlike the two creations, which answer a new id.
const ApiRequest interval(Verb::post, "/api/v1/appointments/medical-office/interval", Returns::list,
                          onScreen("calendar"));
const ApiRequest appointmentTypes(Verb::get, "/api/v1/AppointmentTypes/:userId", Returns::list,
                                  onScreen("calendar, agendas card", "administration, appointment types"));
const ApiRequest createAppointmentType(Verb::post, "/api/v1/AppointmentTypes", Returns::newId);
const ApiRequest updateAppointmentType(Verb::put, "/api/v1/AppointmentTypes", Returns::done);
const ApiRequest deleteAppointmentType(Verb::del, "/api/v1/AppointmentTypes/:id", Returns::done);

} // namespace agendarequests
