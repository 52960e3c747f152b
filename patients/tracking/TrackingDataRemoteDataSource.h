#pragma once

#include "frame/net/RemoteDataSource.h"
#include "patients/tracking/TrackingDataValue.h"

// The tracking-data requests. "succeeded" is not read: an HTTP status of
// exactly 200 is a success, any other accepted status an empty failure.
class TrackingDataRemoteDataSource : public RemoteDataSource
{
public:
    // GET "/api/v1/TrackingData/patient/<id>", read by TrackingDataValue::fromRecordJson.
    virtual QCoro::Task<ApiResult<TrackingDataValues>> fetchPatientTrackingValues(int patientId);
};
