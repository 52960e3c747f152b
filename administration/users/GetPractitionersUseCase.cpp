/*
 * Forwards the call to the office repository, found through the service locator or passed in by
 * the caller, and returns that repository's own task.
 */
#include "administration/users/GetPractitionersUseCase.h"

#include "administration/office/MedicalOfficeRepository.h"
#include "frame/services/ServiceLocator.h"

GetPractitionersUseCase::GetPractitionersUseCase()
    : m_repository(serviceLocator().get<MedicalOfficeRepository>())
{
}

GetPractitionersUseCase::GetPractitionersUseCase(MedicalOfficeRepository &repository)
    : m_repository(repository)
{
}

QCoro::Task<QList<UserSummary>> GetPractitionersUseCase::call()
{
    return m_repository.getPractitioners();
}
