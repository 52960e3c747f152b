#pragma once

#include "frame/net/RemoteDataSource.h"
#include "patients/tracking/TrackingDataValue.h"

// The tracking-data requests. "succeeded" is not read: an HTTP status of 200
// or 201 is a success whose "data" is read, any other accepted status an
// empty failure. The path words keep the back-end's two spellings,
// "TrackingData" and "trackingdata".
class TrackingDataRemoteDataSource : public RemoteDataSource
{
public:
    // GET "/api/v1/trackingdata/autocomplete/<text>", read by fromAutocompleteJson.
    virtual QCoro::Task<ApiResult<TrackingDataDefinitions>> fetchTrackingDataAutocomplete(QString text);
    // GET "/api/v1/TrackingData/biological", read by TrackingDataDefinition::fromJson.
    virtual QCoro::Task<ApiResult<TrackingDataDefinitions>> fetchBiologicalTrackingData();
    // DELETE "/api/v1/trackingdata/trackingdata-value/<id>".
    virtual QCoro::Task<ApiResult<bool>> deleteTrackingValue(int valueId);
    // POST "/api/v1/TrackingData/add-trackingdata": the new definition's id.
    virtual QCoro::Task<ApiResult<int>> addTrackingData(TrackingDataDefinition definition);
    // GET "/api/v1/trackingdata/patient/<patient>/chart/<definition>/", in reply order.
    virtual QCoro::Task<ApiResult<TrackingDataValues>> fetchTrackingChart(int patientId, int definitionId);
    // GET "/api/v1/trackingdata/patient/<id>/new-consultation".
    virtual QCoro::Task<ApiResult<TrackingDataValues>> fetchNewConsultationTrackingValues(int patientId);
    // GET "/api/v1/TrackingData/patient/<id>", read by TrackingDataValue::fromRecordJson.
    virtual QCoro::Task<ApiResult<TrackingDataValues>> fetchPatientTrackingValues(int patientId);
};
