#include "patients/CountryRemoteDataSource.h"

CountryRemoteDataSource::CountryRemoteDataSource()
{
    initApiClient();
}

QCoro::Task<ApiResult<QList<Country>>> CountryRemoteDataSource::search(QString query)
{
    if (isDotsOnly(query))
        co_return ApiResult<QList<Country>>::success(QList<Country>{});
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/countries/search/") + pathSegment(query));
    co_return replies::dataOnly<QList<Country>>(
        reply, [](const Json &data) { return replies::list<Country>(data, Country::fromJson); });
}
