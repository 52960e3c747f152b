#pragma once

#include "frame/net/RemoteDataSource.h"
#include "patients/Country.h"

#include <QList>

// The country search of the birthplace picker.
class CountryRemoteDataSource : public RemoteDataSource
{
public:
    CountryRemoteDataSource();

    // GET "/api/v1/countries/search/<text>". Reads only `data` and catches
    // nothing: a reply without a list of countries raises to the caller.
    QCoro::Task<ApiResult<QList<Country>>> search(QString query);
};
