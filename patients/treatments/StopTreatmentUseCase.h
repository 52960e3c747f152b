#pragma once

#include "patients/treatments/MedicationPrescriptionRepository.h"

// Stops a medication line the patient is taking. An id of 0 or below sends
// nothing and answers false; an error on the way becomes a failure.
class StopTreatmentUseCase
{
public:
    explicit StopTreatmentUseCase(MedicationPrescriptionRepository &repository) : m_repository(repository) {}

    QCoro::Task<ApiResult<bool>> call(qint64 lineId)
    {
        if (lineId <= 0)
            return ApiResult<bool>::successAsync(false);
        return guard::asFailure(m_repository.stopTreatment(lineId));
    }

private:
    MedicationPrescriptionRepository &m_repository;
};
