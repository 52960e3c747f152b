#pragma once

#include "administration/office/MedicalOfficeRepository.h"
#include "frame/services/ServiceLocator.h"

// The practice of the signed-in user. It catches nothing: a transport error
// reaches the caller.
class GetMedicalOfficeUseCase
{
public:
    GetMedicalOfficeUseCase() : m_repository(serviceLocator().get<MedicalOfficeRepository>()) {}
    explicit GetMedicalOfficeUseCase(MedicalOfficeRepository &repository) : m_repository(repository) {}

    QCoro::Task<ApiResult<MedicalOffice>> call() { return m_repository.getMedicalOffice(); }

private:
    MedicalOfficeRepository &m_repository;
};
