/*
 * Reduces the use case's answer to either an office or a failure with text to show. The inner
 * coroutine sorts the answers and may raise; the public function wraps it so that errors become
 * failures too.
 */
#include "administration/office/LoadMedicalOffice.h"

#include "administration/office/GetMedicalOfficeUseCase.h"
#include "frame/net/RemoteDataSource.h"
#include "frame/services/ServiceLocator.h"

namespace {

QCoro::Task<ApiResult<MedicalOffice>> load()
{
    const ApiResult<MedicalOffice> result = co_await serviceLocator().get<GetMedicalOfficeUseCase>().call();
    if (result.succeeded && result.data)
        co_return ApiResult<MedicalOffice>::success(*result.data);
    // Reached only when the data is absent: a success that the form could not fill itself from.
    if (result.succeeded)
        co_return ApiResult<MedicalOffice>::failure(QStringLiteral("Aucun cabinet médical trouvé"));
    co_return ApiResult<MedicalOffice>::failure(result.messages.join(QLatin1Char(',')));
}

} // namespace

QCoro::Task<ApiResult<MedicalOffice>> loadMedicalOffice()
{
    return guard::asFailure(load());
}
