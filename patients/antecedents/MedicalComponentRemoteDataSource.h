#pragma once

#include "frame/net/RemoteDataSource.h"
#include "patients/antecedents/MedicalComponent.h"

// The antecedent requests. The list is not guarded: its errors reach the caller.
class MedicalComponentRemoteDataSource : public RemoteDataSource
{
public:
    // GET "/api/v1/patients/<id>/medical-components/<type>"; "succeeded" is not read.
    QCoro::Task<ApiResult<MedicalComponentCategories>> fetchPatientMedicalComponents(int patientId, int componentType);
};
