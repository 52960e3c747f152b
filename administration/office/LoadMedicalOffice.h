#pragma once

#include "administration/office/MedicalOffice.h"
#include "frame/net/ApiResult.h"

#include <QCoro/QCoroTask>

// The office form's load; never raises. A success without an office fails
// with "Aucun cabinet médical trouvé", a refusal carries the server's
// messages joined with ",", an error its text.
QCoro::Task<ApiResult<MedicalOffice>> loadMedicalOffice();
