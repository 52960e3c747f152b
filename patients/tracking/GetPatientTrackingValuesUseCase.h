/*
 * Passes a patient id to the tracking repository and returns its task unchanged, so results and
 * failures reach the caller just as the repository reports them.
 */
#pragma once

#include "frame/services/ServiceLocator.h"
#include "patients/tracking/TrackingDataRepository.h"

struct GetPatientTrackingValuesParams
{
    int patientId = 0;
};

// The patient's tracking values, as the record lists them.
class GetPatientTrackingValuesUseCase
{
public:
    explicit GetPatientTrackingValuesUseCase(TrackingDataRepository &repository) : m_repository(repository) {}

    QCoro::Task<ApiResult<TrackingDataValues>> call(GetPatientTrackingValuesParams params)
    {
        return m_repository.fetchPatientTrackingValues(params.patientId);
    }

private:
    // Held by reference: the repository must outlive the use case.
    TrackingDataRepository &m_repository;
};
