/*
 * Passes a patient and a component type on to the repository and hands back its task, so a failed
 * request surfaces where the caller awaits it.
 */
#pragma once

#include "patients/antecedents/MedicalComponentRepository.h"

struct GetPatientMedicalComponentsParams
{
    int patientId = 0;
    int componentType = 0;
};

// A patient's antecedents by category; errors are not caught here.
class GetPatientMedicalComponentsUseCase
{
public:
    explicit GetPatientMedicalComponentsUseCase(MedicalComponentRepository &repository) : m_repository(repository) {}

    QCoro::Task<ApiResult<MedicalComponentCategories>> call(GetPatientMedicalComponentsParams params)
    {
        return m_repository.fetchPatientMedicalComponents(params.patientId, params.componentType);
    }

private:
    // Not owned: the repository has to outlive this use case.
    MedicalComponentRepository &m_repository;
};
