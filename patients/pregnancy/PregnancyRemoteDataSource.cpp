#include "patients/pregnancy/PregnancyRemoteDataSource.h"

#include "patients/pregnancy/PregnancyReplies.h"

QCoro::Task<ApiResult<int>> PregnancyRemoteDataSource::createPregnancy(PregnancyForm form)
{
    return send(QStringLiteral("/api/v1/pregnancies/create"), std::move(form));
}

QCoro::Task<ApiResult<int>> PregnancyRemoteDataSource::updatePregnancy(PregnancyForm form)
{
    return send(QStringLiteral("/api/v1/pregnancies/update"), std::move(form));
}

QCoro::Task<ApiResult<int>> PregnancyRemoteDataSource::send(QString path, PregnancyForm form)
{
    attachBearerToken();
    const OrderedJson body = form.toJson();
    const ApiReply reply = co_await client().post(path, body);
    co_return pregnancyreplies::saved(reply);
}
