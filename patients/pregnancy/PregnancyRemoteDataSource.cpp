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
    // A refusal raises with its words; a success names the pregnancy saved,
    // or none was (0, -1, no number at all).
    const Json &saved = writeoutcome::raiseUnlessSucceeded(reply, replies::RaiseJoin::Comma);
    co_return writeoutcome::newIdOutcome(ApiResult<int>::success(), saved,
                                         QStringLiteral("Le suivi de grossesse n'a pas été enregistré."));
}
