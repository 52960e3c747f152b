#pragma once

#include "frame/net/RemoteDataSource.h"
#include "patients/PatientDetails.h"
#include "patients/PatientListItem.h"
#include "patients/PatientLite.h"
#include "patients/PatientRequests.h"
#include "patients/lifestyle/UpdateLifestyleRequest.h"

#include <QList>

// The patient endpoints. Every operation is authenticated and catches its own
// errors into the result form the back-end's contract gives for it.
class PatientRemoteDataSource : public RemoteDataSource
{
public:
    PatientRemoteDataSource();

    // GET "/api/v1/patients/search/<text>"; a refused reply carries an empty
    // list; a caught error is a failure with status 0.
    QCoro::Task<ApiResult<QList<PatientLite>>> search(QString query);
    // POST "/api/v1/patients/create"; data is the new id (a reply that names
    // none made none); a caught error is a failure with data -1, status 500.
    QCoro::Task<ApiResult<int>> create(CreatePatientRequest request);
    // GET "/api/v1/patients/<page>/<size>", page counted from 1.
    QCoro::Task<PagedApiResult<PatientListItem>> getPage(int page, int size);
    // PUT "/api/v1/patients/<id>/archive" with {}.
    QCoro::Task<ApiResult<bool>> archive(int patientId);
    // POST "/api/v1/patients/save".
    QCoro::Task<ApiResult<bool>> save(SavePatientRequest request);
    // GET "/api/v1/patients/<id>/details"; envelope with code, data only when succeeded.
    QCoro::Task<ApiResult<PatientDetails>> fetchPatientDetails(int patientId);
    // POST "/api/v1/patients/update-lifestyle". Strict: "code" and "messages"
    // are required even on success; data is the success flag. Not guarded.
    QCoro::Task<ApiResult<bool>> updatePatientLifestyle(UpdateLifestyleRequest request);

private:
    QCoro::Task<ApiResult<QList<PatientLite>>> searchUnguarded(QString query);
    QCoro::Task<ApiResult<int>> createUnguarded(CreatePatientRequest request);
    QCoro::Task<PagedApiResult<PatientListItem>> getPageUnguarded(int page, int size);
    QCoro::Task<ApiResult<bool>> archiveUnguarded(int patientId);
    QCoro::Task<ApiResult<bool>> saveUnguarded(SavePatientRequest request);
    QCoro::Task<ApiResult<PatientDetails>> detailsUnguarded(int patientId);
};
