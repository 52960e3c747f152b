#pragma once

#include "frame/net/Creation.h"
#include "patients/pregnancy/PregnancyRemoteDataSource.h"

#include <memory>

// Forwards to its data source unchanged.
class PregnancyRepository
{
public:
    explicit PregnancyRepository(std::unique_ptr<PregnancyRemoteDataSource> source) : m_source(std::move(source)) {}

    QCoro::Task<ApiResult<int>> createPregnancy(PregnancyForm form) { return m_source->createPregnancy(std::move(form)); }
    QCoro::Task<ApiResult<int>> updatePregnancy(PregnancyForm form) { return m_source->updatePregnancy(std::move(form)); }

private:
    std::unique_ptr<PregnancyRemoteDataSource> m_source;
};

struct CreatePregnancyParams
{
    PregnancyForm form;
};

// Raises what its data source raises (the dialogs catch), but for a missing
// answer: that one is kept, and the next creation for the patient reads the
// patient's details first and adopts the pregnancy that arrived.
class CreatePregnancyUseCase
{
public:
    explicit CreatePregnancyUseCase(PregnancyRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<int>> call(CreatePregnancyParams params);

    // The patient's current pregnancy when it has the dates sent.
    static QCoro::Task<creation::ReadBack<int>> findArrived(PregnancyForm sent);
    static const creation::Wording &wording();

private:
    PregnancyRepository &m_repository;
};

struct UpdatePregnancyParams
{
    PregnancyForm form;
};

class UpdatePregnancyUseCase
{
public:
    explicit UpdatePregnancyUseCase(PregnancyRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<int>> call(UpdatePregnancyParams params)
    {
        return m_repository.updatePregnancy(std::move(params.form));
    }

private:
    PregnancyRepository &m_repository;
};
