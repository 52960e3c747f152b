#pragma once

#include "frame/net/RemoteDataSource.h"
#include "patients/pregnancy/PregnancyForm.h"

// The pregnancy requests. A refusal raises "Exception: " followed by the
// reply's messages joined with ","; nothing is caught here.
class PregnancyRemoteDataSource : public RemoteDataSource
{
public:
    // POST "/api/v1/pregnancies/create"; data is the pregnancy's id.
    QCoro::Task<ApiResult<int>> createPregnancy(PregnancyForm form);
    // POST "/api/v1/pregnancies/update"; data is the pregnancy's id.
    QCoro::Task<ApiResult<int>> updatePregnancy(PregnancyForm form);

private:
    QCoro::Task<ApiResult<int>> send(const ApiRequest &request, PregnancyForm form);
};
