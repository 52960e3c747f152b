#pragma once

#include "frame/net/RemoteDataSource.h"
#include "patients/record/CurrentTreatment.h"

// The medication prescription requests that the patient record uses.
class MedicationPrescriptionRemoteDataSource : public RemoteDataSource
{
public:
    // GET "/api/v1/medicalPrescriptions/current-treatment/<patient id>".
    QCoro::Task<ApiResult<CurrentTreatments>> fetchCurrentTreatments(int patientId);
    // PUT "/api/v1/medicalPrescriptions/line/<id>/stop-treatment" with {}.
    QCoro::Task<ApiResult<bool>> stopTreatment(int lineId);
    // DELETE "/api/v1/medicalPrescriptions/<id>": only HTTP 200 with "data" true
    // is a success; otherwise the reply's "message" and "data". Errors pass.
    QCoro::Task<ApiResult<bool>> deleteMedicationPrescription(qint64 id);
};
