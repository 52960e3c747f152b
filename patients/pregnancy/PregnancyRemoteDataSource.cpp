/*
 * Posts a form as JSON to the create or the update request. Both public methods go through send,
 * which adds the token, waits for the reply and leaves its reading to pregnancyreplies::saved.
 */
#include "patients/pregnancy/PregnancyRemoteDataSource.h"

#include "patients/pregnancy/PregnancyReplies.h"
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
    // Kept as a local of the coroutine, so the body lives on while the post is awaited.
    const OrderedJson body = form.toJson();
    const ApiReply reply = co_await client().post(request, body);
    co_return pregnancyreplies::saved(reply);
}
