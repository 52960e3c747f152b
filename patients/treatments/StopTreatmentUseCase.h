#pragma once

#include "patients/treatments/MedicationPrescriptionRepository.h"

// Stops a medication line the patient is taking. An id of 0 or below sends
// nothing and fails with the data false: nothing was stopped. An error on the
// way becomes a failure.
class StopTreatmentUseCase
{
public:
    explicit StopTreatmentUseCase(MedicationPrescriptionRepository &repository) : m_repository(repository) {}

    QCoro::Task<ApiResult<bool>> call(qint64 lineId)
    {
        if (lineId <= 0)
            return notStopped();
        return guard::asFailure(m_repository.stopTreatment(lineId));
    }

private:
    static QCoro::Task<ApiResult<bool>> notStopped()
    {
        co_return ApiResult<bool>::failureWithData(
            QStringLiteral("Ce traitement n'est pas connu du serveur\u00a0: il n'a pas été arrêté."), false);
    }

    MedicationPrescriptionRepository &m_repository;
};
