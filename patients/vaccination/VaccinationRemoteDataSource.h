#pragma once

#include "frame/net/RemoteDataSource.h"
#include "patients/vaccination/Vaccine.h"

// The vaccination requests. Guarded: every reply is read in the copy form of
// the envelope ("code" and "messages" required), and anything that goes wrong
// on the way comes back as a failed result with status 500.
class VaccinationRemoteDataSource : public RemoteDataSource
{
public:
    // POST "/api/v1/vaccineInjections/injection": creation and change alike.
    QCoro::Task<ApiResult<int>> saveInjection(VaccineInjection injection);
    QCoro::Task<ApiResult<QList<VaccineInjection>>> fetchPatientInjections(int patientId);
    QCoro::Task<ApiResult<bool>> deleteInjection(int injectionId);
    QCoro::Task<ApiResult<QList<Vaccine>>> searchVaccines(QString text);

private:
    QCoro::Task<ApiResult<int>> saveUnguarded(VaccineInjection injection);
    QCoro::Task<ApiResult<QList<VaccineInjection>>> fetchUnguarded(int patientId);
    QCoro::Task<ApiResult<bool>> deleteUnguarded(int injectionId);
    QCoro::Task<ApiResult<QList<Vaccine>>> searchUnguarded(QString text);
};
