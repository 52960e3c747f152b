/*
 * Stands between the use cases and the remote data sources, with one repository type for each
 * source. Arguments are moved on and the source's task is returned untouched, so failures and
 * exceptions reach the caller just as the source produced them. The three text prescription kinds
 * share a template for deletion and differ by their source.
 */
#pragma once

#include "consultations/ConsultationRemoteDataSource.h"
#include "consultations/documents/DocumentRemoteDataSources.h"

#include <memory>

// Each repository holds its one data source for the whole run and forwards to it.
class ConsultationRepository
{
public:
    // The source must not be null: the methods below use it without a test.
    explicit ConsultationRepository(std::unique_ptr<ConsultationRemoteDataSource> source) : m_source(std::move(source)) {}

    // These methods are not coroutines themselves: they return the source's own task, so an
    // exception from a creation surfaces where the caller awaits it.
    QCoro::Task<ApiResult<int>> createConsultation(Consultation c) { return m_source->createConsultation(std::move(c)); }
    QCoro::Task<ApiResult<int>> updateConsultation(Consultation c) { return m_source->updateConsultation(std::move(c)); }
    QCoro::Task<ApiResult<Consultation>> getConsultation(int id) { return m_source->getConsultation(id); }
    QCoro::Task<ApiResult<QStringList>> autocompleteConsultationSubject(QString text)
    {
        return m_source->autocompleteConsultationSubject(std::move(text));
    }

private:
    // The returned tasks run on this source, so the repository has to outlive any call still in
    // progress.
    std::unique_ptr<ConsultationRemoteDataSource> m_source;
};

// There is no creation here: a dental care is written as part of its consultation's body, in
// Consultation::toJson.
class DentalCareRepository
{
public:
    explicit DentalCareRepository(std::unique_ptr<DentalCareRemoteDataSource> source) : m_source(std::move(source)) {}
    QCoro::Task<ApiResult<bool>> deleteDentalCare(int id) { return m_source->deleteDentalCare(id); }
    QCoro::Task<ApiResult<QList<DentalActDefinition>>> searchDentalActs(QString text)
    {
        return m_source->searchDentalActs(std::move(text));
    }

private:
    std::unique_ptr<DentalCareRemoteDataSource> m_source;
};

class ExternalDocumentRepository
{
public:
    explicit ExternalDocumentRepository(std::unique_ptr<ExternalDocumentRemoteDataSource> source)
        : m_source(std::move(source))
    {
    }
    QCoro::Task<ApiResult<bool>> deleteExternalDocument(int id) { return m_source->deleteExternalDocument(id); }
    QCoro::Task<ApiResult<ExternalDocument>> fetchExternalDocument(int id) { return m_source->fetchExternalDocument(id); }

private:
    std::unique_ptr<ExternalDocumentRemoteDataSource> m_source;
};

// `Source` must offer deletePrescription(int) with the same task type; a class lacking it fails to
// compile once the method is used.
template<typename Source>
class TextPrescriptionRepository
{
public:
    explicit TextPrescriptionRepository(std::unique_ptr<Source> source) : m_source(std::move(source)) {}
    QCoro::Task<ApiResult<bool>> deletePrescription(int id) { return m_source->deletePrescription(id); }

protected:
    // Lets a derived repository reach requests that only its own source has, while the owning
    // pointer stays private and cannot be replaced.
    Source &source() { return *m_source; }

private:
    std::unique_ptr<Source> m_source;
};

// Unlike its two siblings, this one can also create a prescription on its own, outside a
// consultation's body.
class BiologicalPrescriptionRepository : public TextPrescriptionRepository<BiologicalPrescriptionRemoteDataSource>
{
public:
    using TextPrescriptionRepository::TextPrescriptionRepository;
    QCoro::Task<ApiResult<int>> createBiologicalPrescription(TextPrescription prescription)
    {
        return source().createBiologicalPrescription(std::move(prescription));
    }
};
// The using-declaration stands in the class's private part, yet construction stays public: an
// inherited constructor keeps the access it has in the base.
class ImagingPrescriptionRepository : public TextPrescriptionRepository<ImagingPrescriptionRemoteDataSource>
{
    using TextPrescriptionRepository::TextPrescriptionRepository;
};
class ParamedicalPrescriptionRepository : public TextPrescriptionRepository<ParamedicalPrescriptionRemoteDataSource>
{
    using TextPrescriptionRepository::TextPrescriptionRepository;
};
