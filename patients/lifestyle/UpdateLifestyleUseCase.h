#pragma once

#include "patients/PatientRepository.h"
#include "patients/lifestyle/UpdateLifestyleRequest.h"

// Saves a patient's way of life. Never raises: any error on the way is a
// failure with its text.
class UpdateLifestyleUseCase
{
public:
    explicit UpdateLifestyleUseCase(PatientRepository &repository) : m_repository(repository) {}

    QCoro::Task<ApiResult<bool>> call(UpdateLifestyleRequest request)
    {
        return guard::asFailure(m_repository.updateLifestyle(std::move(request)));
    }

private:
    PatientRepository &m_repository;
};
