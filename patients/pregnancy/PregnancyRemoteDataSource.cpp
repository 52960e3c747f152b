#include "patients/pregnancy/PregnancyRemoteDataSource.h"

#include "frame/net/WriteOutcome.h"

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
    const int id = replies::raising<int>(reply, [](const Json &data) { return json::toInt(data, "data"); },
                                         replies::RaiseJoin::Comma);
    // No pregnancy has the identifier 0: the back-end saved none.
    if (!writeoutcome::saysDone(id))
        co_return ApiResult<int>::failure(QStringLiteral("Le suivi de grossesse n'a pas été enregistré."));
    co_return ApiResult<int>::success(id);
}
