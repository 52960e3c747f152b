/*
 * Looks up countries by text through the API client and turns the reply's list into values.
 */
#include "patients/CountryRemoteDataSource.h"

#include "patients/Requests.h"

CountryRemoteDataSource::CountryRemoteDataSource()
{
    initApiClient();
}

QCoro::Task<ApiResult<QList<Country>>> CountryRemoteDataSource::search(QString query)
{
    // Dots alone would act as a relative path segment, so no request is sent.
    if (isDotsOnly(query))
        co_return ApiResult<QList<Country>>::success(QList<Country>{});
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::countries, {query});
    co_return replies::dataOnly<QList<Country>>(
        reply, [](const Json &data) { return replies::list<Country>(data, Country::fromJson); });
}
