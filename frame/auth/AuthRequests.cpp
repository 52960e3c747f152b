/*
 * Defines the three POST requests for accounts: the login returns an answer and carries its reason
 * for being unshown, both creations return a new id.
 */
#include "frame/auth/AuthRequests.h"

namespace authrequests {

const ApiRequest login(Verb::post, "/api/v1/accounts/login", Returns::answer,
                       unshown(Unshown::onDemand, "the sign-in, whose button waits and whose form says why it failed"));
const ApiRequest registerUser(Verb::post, "/api/v1/accounts/register", Returns::newId);
const ApiRequest createMedicalOffice(Verb::post, "/api/v1/medicalOffices/create", Returns::newId);

} // namespace authrequests
