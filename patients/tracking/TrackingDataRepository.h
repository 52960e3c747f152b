#pragma once

#include "patients/tracking/TrackingDataRemoteDataSource.h"

#include <memory>

// Owns the tracking data source; any error on the way becomes a failure with its text.
class TrackingDataRepository
{
public:
    explicit TrackingDataRepository(std::unique_ptr<TrackingDataRemoteDataSource> source)
        : m_source(std::move(source))
    {
    }

    QCoro::Task<ApiResult<TrackingDataValues>> fetchPatientTrackingValues(int patientId)
    {
        return guard::asFailure(m_source->fetchPatientTrackingValues(patientId));
    }

private:
    std::unique_ptr<TrackingDataRemoteDataSource> m_source;
};
