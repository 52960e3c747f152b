#include "patients/tracking/TrackingDataUseCases.h"

#include "patients/tracking/TrackingRules.h"

QCoro::Task<ApiResult<int>> AddTrackingDataUseCase::call(AddTrackingDataParams params)
{
    if (params.definition.description.isEmpty())
        co_return ApiResult<int>::failure(descriptionRequired);
    if (params.valueText.isEmpty())
        co_return ApiResult<int>::failure(valueRequired);
    // A value must read as a number for a known definition too: "-" or "."
    // alone would be saved with the consultation and break its chart.
    if (!tracking::readDecimal(params.valueText))
        co_return ApiResult<int>::failure(valueNotANumber);
    if (params.definition.id > 0)
        co_return ApiResult<int>::success(params.definition.id);
    QCoro::Task<ApiResult<int>> adding = m_repository.addTrackingData(params.definition);
    ApiResult<int> result = co_await std::move(adding);
    if (result.succeeded && result.data)
        co_return ApiResult<int>::success(*result.data);
    if (result.messages.isEmpty() || result.joinedMessages().trimmed().isEmpty())
        co_return ApiResult<int>::failure(notCreated);
    co_return ApiResult<int>::failureWithMessages(result.messages);
}
