/*
 * Passes a new patient to the repository, with errors turned into failures.
 */
#include "patients/PatientUseCases.h"

QCoro::Task<ApiResult<int>> CreatePatientUseCase::call(CreatePatientRequest request)
{
    co_return co_await guard::asStatus500(m_repository.create(std::move(request)));
}
