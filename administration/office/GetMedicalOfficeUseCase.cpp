/*
 * Passes the practice's read straight on to a repository, taken from the service locator or handed
 * in; it is held by reference and must outlive this object.
 */
#include "administration/office/GetMedicalOfficeUseCase.h"

#include "administration/office/MedicalOfficeRepository.h"
#include "frame/services/ServiceLocator.h"

GetMedicalOfficeUseCase::GetMedicalOfficeUseCase()
    : m_repository(serviceLocator().get<MedicalOfficeRepository>())
{
}

GetMedicalOfficeUseCase::GetMedicalOfficeUseCase(MedicalOfficeRepository &repository)
    : m_repository(repository)
{
}

QCoro::Task<ApiResult<MedicalOffice>> GetMedicalOfficeUseCase::call()
{
    return m_repository.getMedicalOffice();
}
