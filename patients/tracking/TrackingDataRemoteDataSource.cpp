#include "patients/tracking/TrackingDataRemoteDataSource.h"

QCoro::Task<ApiResult<TrackingDataValues>> TrackingDataRemoteDataSource::fetchPatientTrackingValues(int patientId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/TrackingData/patient/%1").arg(patientId));
    co_return replies::byStatus<TrackingDataValues>(
        reply,
        [](const Json &data) { return replies::list<TrackingDataValue>(data, &TrackingDataValue::fromRecordJson); },
        replies::StatusFailure::Empty);
}
