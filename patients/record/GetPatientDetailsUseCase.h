#pragma once

#include "patients/PatientRepository.h"

struct GetPatientDetailsParams
{
    int patientId = 0;
};

// The one-patient details of the record; an error on the way becomes a failure with its text.
class GetPatientDetailsUseCase
{
public:
    explicit GetPatientDetailsUseCase(PatientRepository &repository) : m_repository(repository) {}

    QCoro::Task<ApiResult<PatientDetails>> call(GetPatientDetailsParams params)
    {
        return guard::asFailure(m_repository.fetchPatientDetails(params.patientId));
    }

private:
    PatientRepository &m_repository;
};
