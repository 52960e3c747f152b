/*
 * Puts one class between the use cases and the requests: each method returns the data source's own
 * task, so results and failures pass through as they are.
 */
#pragma once

#include "patients/vaccination/VaccinationRemoteDataSource.h"

#include <memory>

// Forwards to its data source unchanged.
class VaccinationRepository
{
public:
    explicit VaccinationRepository(std::unique_ptr<VaccinationRemoteDataSource> source) : m_source(std::move(source)) {}

    QCoro::Task<ApiResult<int>> saveInjection(VaccineInjection injection)
    {
        return m_source->saveInjection(std::move(injection));
    }
    QCoro::Task<ApiResult<QList<VaccineInjection>>> fetchPatientInjections(int patientId)
    {
        return m_source->fetchPatientInjections(patientId);
    }
    QCoro::Task<ApiResult<bool>> deleteInjection(int injectionId) { return m_source->deleteInjection(injectionId); }
    QCoro::Task<ApiResult<QList<Vaccine>>> searchVaccines(QString text)
    {
        return m_source->searchVaccines(std::move(text));
    }

private:
    // Owned here and used without a null check, so the constructor must be given a real source.
    std::unique_ptr<VaccinationRemoteDataSource> m_source;
};
