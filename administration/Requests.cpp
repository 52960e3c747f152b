/*
 * Defines the requests for the practice and its users, each with its verb, path and kind of
 * answer; the three GETs also name the screens they serve, the update names none.
 */
#include "administration/Requests.h"

namespace administrationrequests {

const ApiRequest medicalOffice(Verb::get, "/api/v1/medicalOffices/get", Returns::record,
                               onScreen("administration, medical office", "invoice editor's office header"));
const ApiRequest updateMedicalOffice(Verb::put, "/api/v1/medicalOffices/update", Returns::newId);
const ApiRequest users(Verb::get, "/api/v1/users", Returns::list, onScreen("administration, users"));
const ApiRequest practitioners(Verb::get, "/api/v1/users/practitioners", Returns::list,
                               onScreen("calendar, practitioner picker"));

} // namespace administrationrequests
