#pragma once

#include "frame/net/RemoteDataSource.h"
#include "patients/antecedents/MedicalComponent.h"

// The antecedent requests. None of them is guarded: their errors reach the
// caller (the create use case turns them into a result).
class MedicalComponentRemoteDataSource : public RemoteDataSource
{
public:
    // GET "/api/v1/patients/<id>/medical-components/<type>"; "succeeded" is not read.
    QCoro::Task<ApiResult<MedicalComponentCategories>> fetchPatientMedicalComponents(int patientId, int componentType);
    // POST "/api/v1/medicalComponents/create"; data is the new id. A reply
    // whose "data" is 0 is a refusal carrying its "message" and 0.
    QCoro::Task<ApiResult<int>> createMedicalComponent(MedicalComponent component);
    // PUT "/api/v1/medicalComponents/update"; "data" false is a refusal with its "message".
    QCoro::Task<ApiResult<bool>> updateMedicalComponent(MedicalComponent component);
    // DELETE "/api/v1/medicalComponents/delete/<id>"; as the update.
    QCoro::Task<ApiResult<bool>> deleteMedicalComponent(int id);
};
