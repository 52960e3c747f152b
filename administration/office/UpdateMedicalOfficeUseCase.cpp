/*
 * Sends the office through the repository and turns the outcome into an ApiResult: call wraps
 * update in guard::asStatus500, so an exception raised while saving becomes a failed result.
 */
#include "administration/office/UpdateMedicalOfficeUseCase.h"

#include "administration/office/MedicalOfficeRepository.h"
#include "frame/services/ServiceLocator.h"

UpdateMedicalOfficeUseCase::UpdateMedicalOfficeUseCase()
    : m_repository(serviceLocator().get<MedicalOfficeRepository>())
{
}

// The repository is only referenced, so it must outlive the use case.
UpdateMedicalOfficeUseCase::UpdateMedicalOfficeUseCase(MedicalOfficeRepository &repository)
    : m_repository(repository)
{
}

QCoro::Task<ApiResult<bool>> UpdateMedicalOfficeUseCase::call(MedicalOffice office)
{
    return guard::asStatus500(update(std::move(office)));
}

QCoro::Task<ApiResult<bool>> UpdateMedicalOfficeUseCase::update(MedicalOffice office)
{
    // The reply's reader raises when the back-end saved no office.
    co_await m_repository.updateMedicalOffice(std::move(office));
    co_return ApiResult<bool>::success(true);
}
