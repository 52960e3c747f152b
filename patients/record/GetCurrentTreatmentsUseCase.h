#pragma once

#include "patients/treatments/MedicationPrescriptionRepository.h"

struct GetCurrentTreatmentsParams
{
    int patientId = 0;
};

// The treatments of a patient; no request for an id of 0 or below.
class GetCurrentTreatmentsUseCase
{
public:
    explicit GetCurrentTreatmentsUseCase(MedicationPrescriptionRepository &repository) : m_repository(repository) {}

    QCoro::Task<ApiResult<CurrentTreatments>> call(GetCurrentTreatmentsParams params)
    {
        if (params.patientId <= 0)
            return ApiResult<CurrentTreatments>::successAsync({});
        return guard::asFailure(m_repository.fetchCurrentTreatments(params.patientId));
    }

private:
    MedicationPrescriptionRepository &m_repository;
};
