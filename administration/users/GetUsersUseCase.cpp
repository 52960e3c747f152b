/*
 * Asks the office repository for the users and passes the pending task through guard::wrapValue,
 * which turns it into the ApiResult callers expect.
 */
#include "administration/users/GetUsersUseCase.h"

#include "administration/office/MedicalOfficeRepository.h"
#include "frame/services/ServiceLocator.h"

GetUsersUseCase::GetUsersUseCase()
    : m_repository(serviceLocator().get<MedicalOfficeRepository>())
{
}

GetUsersUseCase::GetUsersUseCase(MedicalOfficeRepository &repository)
    : m_repository(repository)
{
}

QCoro::Task<ApiResult<QList<UserSummary>>> GetUsersUseCase::call()
{
    return guard::wrapValue(m_repository.getUsers());
}
