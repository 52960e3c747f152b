/*
 * Owns the pathology data source and hands its search task straight back to the caller.
 */
#pragma once

#include "patients/antecedents/PathologyRemoteDataSource.h"

#include <memory>

// Forwards to its data source unchanged.
class PathologyRepository
{
public:
    // Takes ownership of the source, which must not be null.
    explicit PathologyRepository(std::unique_ptr<PathologyRemoteDataSource> source) : m_source(std::move(source)) {}

    QCoro::Task<ApiResult<QList<Pathology>>> searchPathologies(QString text)
    {
        return m_source->searchPathologies(std::move(text));
    }

private:
    std::unique_ptr<PathologyRemoteDataSource> m_source;
};
