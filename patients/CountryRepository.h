/*
 * Passes country searches straight to a remote data source held by reference, which must outlive
 * the repository.
 */
#pragma once

#include "patients/CountryRemoteDataSource.h"

class CountryRepository
{
public:
    explicit CountryRepository(CountryRemoteDataSource &source) : m_source(source) {}

    QCoro::Task<ApiResult<QList<Country>>> search(QString query) { return m_source.search(std::move(query)); }

private:
    CountryRemoteDataSource &m_source;
};
