#include "patients/pregnancy/PregnancyRemoteDataSource.h"

#include "frame/net/WriteOutcome.h"
#include "patients/Requests.h"

QCoro::Task<ApiResult<int>> PregnancyRemoteDataSource::createPregnancy(PregnancyForm form)
{
    return send(patientrequests::createPregnancy, std::move(form));
}

QCoro::Task<ApiResult<int>> PregnancyRemoteDataSource::updatePregnancy(PregnancyForm form)
{
    return send(patientrequests::updatePregnancy, std::move(form));
}

QCoro::Task<ApiResult<int>> PregnancyRemoteDataSource::send(const ApiRequest &request, PregnancyForm form)
{
    attachBearerToken();
    const OrderedJson body = form.toJson();
    const ApiReply reply = co_await client().post(request, body);
    // A refusal raises with its words; a success names the pregnancy saved,
    // or none was (0, -1, no number at all).
    const Json &saved = writeoutcome::raiseUnlessSucceeded(reply, replies::RaiseJoin::Comma);
    co_return writeoutcome::newIdOutcome(ApiResult<int>::success(), saved,
                                         QStringLiteral("Le suivi de grossesse n'a pas été enregistré."));
}
