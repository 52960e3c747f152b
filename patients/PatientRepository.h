/*
 * Stands between the patient use cases and the network. It returns the data source's own tasks, so
 * results, failures and exceptions are exactly those of the source, and it keeps no cache or other
 * state.
 */
#pragma once

#include "patients/PatientRemoteDataSource.h"

// Forwards each patient operation unchanged to its remote data source.
class PatientRepository
{
public:
    explicit PatientRepository(PatientRemoteDataSource &source) : m_source(source) {}

    QCoro::Task<ApiResult<QList<PatientLite>>> search(QString query) { return m_source.search(std::move(query)); }
    QCoro::Task<ApiResult<int>> create(CreatePatientRequest request) { return m_source.create(std::move(request)); }
    QCoro::Task<PagedApiResult<PatientListItem>> getPage(int page, int size) { return m_source.getPage(page, size); }
    QCoro::Task<ApiResult<bool>> archive(int patientId) { return m_source.archive(patientId); }
    QCoro::Task<ApiResult<bool>> save(SavePatientRequest request) { return m_source.save(std::move(request)); }
    QCoro::Task<ApiResult<PatientDetails>> fetchPatientDetails(int patientId)
    {
        return m_source.fetchPatientDetails(patientId);
    }

    // The name differs from the source's method, which has no guard: awaiting this task can raise.
    QCoro::Task<ApiResult<bool>> updateLifestyle(UpdateLifestyleRequest request)
    {
        return m_source.updatePatientLifestyle(std::move(request));
    }

private:
    // Not owned: the source must outlive this repository and the tasks it has handed out.
    PatientRemoteDataSource &m_source;
};
