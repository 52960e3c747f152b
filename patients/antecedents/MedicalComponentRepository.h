#pragma once

#include "patients/antecedents/MedicalComponentRemoteDataSource.h"

#include <memory>

// Forwards to its data source unchanged.
class MedicalComponentRepository
{
public:
    explicit MedicalComponentRepository(std::unique_ptr<MedicalComponentRemoteDataSource> source)
        : m_source(std::move(source))
    {
    }

    QCoro::Task<ApiResult<MedicalComponentCategories>> fetchPatientMedicalComponents(int patientId, int componentType)
    {
        return m_source->fetchPatientMedicalComponents(patientId, componentType);
    }

private:
    std::unique_ptr<MedicalComponentRemoteDataSource> m_source;
};
