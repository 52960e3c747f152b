#include "administration/office/UpdateMedicalOfficeUseCase.h"

#include "administration/office/MedicalOfficeRepository.h"
#include "frame/net/WriteOutcome.h"
#include "frame/services/ServiceLocator.h"

UpdateMedicalOfficeUseCase::UpdateMedicalOfficeUseCase()
    : m_repository(serviceLocator().get<MedicalOfficeRepository>())
{
}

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
    // The back-end answers the office's identifier; none is an office it did not save.
    const int id = co_await m_repository.updateMedicalOffice(std::move(office));
    const ApiResult<int> saved = writeoutcome::newIdOrFailure(
        ApiResult<int>::success(id), QStringLiteral("Le serveur n'a pas enregistré le cabinet médical."));
    if (!saved.succeeded)
        co_return ApiResult<bool>::failureWithMessages(saved.messages);
    co_return ApiResult<bool>::success(true);
}
