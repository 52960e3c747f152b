#pragma once

#include "prescriptions/templates/TemplateRepository.h"
#include "consultations/ConsultationRepositories.h"
#include "consultations/documents/TextPrescription.h"

#include <QCoro/QCoroTask>
#include <QList>

struct TemplateSearchParams
{
    QString text;
};

struct CreateBiologicalPrescriptionParams
{
    TextPrescription prescription;
};

// The practice's templates of one kind whose title holds the text. The empty
// text finds nothing and sends nothing.
template<auto Search>
class SearchTemplatesUseCase
{
public:
    explicit SearchTemplatesUseCase(TemplateRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<QList<PrescriptionTemplate>>> call(TemplateSearchParams params)
    {
        if (params.text.isEmpty())
            co_return ApiResult<QList<PrescriptionTemplate>>::success(QList<PrescriptionTemplate>());
        co_return co_await (m_repository.*Search)(std::move(params.text));
    }

private:
    TemplateRepository &m_repository;
};

class SearchBiologicalTemplatesUseCase : public SearchTemplatesUseCase<&TemplateRepository::searchBiologicalTemplates>
{
    using SearchTemplatesUseCase::SearchTemplatesUseCase;
};
class SearchImagingTemplatesUseCase : public SearchTemplatesUseCase<&TemplateRepository::searchImagingTemplates>
{
    using SearchTemplatesUseCase::SearchTemplatesUseCase;
};
class SearchParamedicalTemplatesUseCase : public SearchTemplatesUseCase<&TemplateRepository::searchParamedicalTemplates>
{
    using SearchTemplatesUseCase::SearchTemplatesUseCase;
};

// A biology prescription of a saved consultation, created on the back-end:
// refused without a consultation or a text, titled by the day when untitled.
// Errors of the data source pass through: the holder reports them.
class CreateBiologicalPrescriptionUseCase
{
public:
    explicit CreateBiologicalPrescriptionUseCase(BiologicalPrescriptionRepository &repository)
        : m_repository(repository)
    {
    }
    QCoro::Task<ApiResult<int>> call(CreateBiologicalPrescriptionParams params);

private:
    BiologicalPrescriptionRepository &m_repository;
};
