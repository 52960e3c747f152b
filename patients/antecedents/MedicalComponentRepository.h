/*
 * Owns the antecedent data source and passes requests to it, returning its tasks without awaiting
 * them, so results and exceptions reach the caller as the source produced them.
 */
#pragma once

#include "patients/antecedents/MedicalComponentRemoteDataSource.h"

#include <memory>

// Forwards to its data source unchanged.
class MedicalComponentRepository
{
public:
    // The source must not be null: the methods use it without a check.
    explicit MedicalComponentRepository(std::unique_ptr<MedicalComponentRemoteDataSource> source)
        : m_source(std::move(source))
    {
    }

    QCoro::Task<ApiResult<MedicalComponentCategories>> fetchPatientMedicalComponents(int patientId, int componentType)
    {
        return m_source->fetchPatientMedicalComponents(patientId, componentType);
    }
    QCoro::Task<ApiResult<int>> createMedicalComponent(MedicalComponent component)
    {
        return m_source->createMedicalComponent(std::move(component));
    }
    QCoro::Task<ApiResult<bool>> updateMedicalComponent(MedicalComponent component)
    {
        return m_source->updateMedicalComponent(std::move(component));
    }
    QCoro::Task<ApiResult<bool>> deleteMedicalComponent(int id) { return m_source->deleteMedicalComponent(id); }

private:
    // Since the tasks run on this object, the repository has to live until they are finished.
    std::unique_ptr<MedicalComponentRemoteDataSource> m_source;
};
