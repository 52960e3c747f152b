/*
 * Forwards each tracking request to the data source it owns and passes the task through
 * guard::asFailure. The source's methods are coroutines, so an error raised in one is held in its
 * task and surfaces when the guard awaits it, not at the call. The use cases keep a plain
 * reference to this object, which must therefore outlive them.
 */
#pragma once

#include "patients/tracking/TrackingDataRemoteDataSource.h"

#include <memory>

// Owns the tracking data source; any error on the way becomes a failure with its text.
class TrackingDataRepository
{
public:
    // The source must not be null, since each method dereferences it without a check.
    explicit TrackingDataRepository(std::unique_ptr<TrackingDataRemoteDataSource> source)
        : m_source(std::move(source))
    {
    }

    QCoro::Task<ApiResult<TrackingDataDefinitions>> fetchTrackingDataAutocomplete(QString text)
    {
        return guard::asFailure(m_source->fetchTrackingDataAutocomplete(std::move(text)));
    }
    QCoro::Task<ApiResult<TrackingDataDefinitions>> fetchBiologicalTrackingData()
    {
        return guard::asFailure(m_source->fetchBiologicalTrackingData());
    }
    QCoro::Task<ApiResult<bool>> deleteTrackingValue(int valueId)
    {
        return guard::asFailure(m_source->deleteTrackingValue(valueId));
    }
    QCoro::Task<ApiResult<int>> addTrackingData(TrackingDataDefinition definition)
    {
        return guard::asFailure(m_source->addTrackingData(std::move(definition)));
    }
    QCoro::Task<ApiResult<TrackingDataValues>> fetchTrackingChart(int patientId, int definitionId)
    {
        return guard::asFailure(m_source->fetchTrackingChart(patientId, definitionId));
    }
    QCoro::Task<ApiResult<TrackingDataValues>> fetchNewConsultationTrackingValues(int patientId)
    {
        return guard::asFailure(m_source->fetchNewConsultationTrackingValues(patientId));
    }
    QCoro::Task<ApiResult<TrackingDataValues>> fetchPatientTrackingValues(int patientId)
    {
        return guard::asFailure(m_source->fetchPatientTrackingValues(patientId));
    }

private:
    // Must stay alive while a request is pending, because the suspended coroutines are members of
    // this source.
    std::unique_ptr<TrackingDataRemoteDataSource> m_source;
};
