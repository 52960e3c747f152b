/*
 * Passes history and search requests from the use cases through a repository to the data source
 * that talks to the back-end. The layers above the source add no handling of their own: they hand
 * on its task, so its failed results reach the caller unchanged. The repository owns the source,
 * while the use cases only refer to the repository, which must therefore outlive them.
 */
#pragma once

#include "consultations/history/ConsultationHistoryRecords.h"
#include "frame/core/Enums.h"
#include "frame/net/RemoteDataSource.h"

// The back-end's history of a patient's consultations, grouped and labelled
// by the back-end, and the search of their documents.
class ConsultationHistoryRemoteDataSource : public RemoteDataSource
{
public:
    // GET "/api/v1/consultations/patient/<id>/<page>/<pageSize>". Never raises:
    // any error gives an empty failed page carrying the error's text.
    QCoro::Task<PagedApiResult<ConsultationHistoryGroup>> fetchPatientConsultationsPage(int patientId, int page,
                                                                                        int pageSize);
    // POST "/api/v1/consultations/search-documents" {patientId, searchTerm, documentTypes}. Never raises.
    QCoro::Task<ApiResult<ConsultationHistoryGroups>> searchConsultationDocuments(int patientId, QString searchTerm,
                                                                                  QList<DocumentType> documentTypes);

private:
    // The raising half of the paged fetch: errors from the token, the request or the reading leave
    // through its task, and the public method turns them into a failed page.
    QCoro::Task<PagedApiResult<ConsultationHistoryGroup>> fetchPage(int patientId, int page, int pageSize);
};

class ConsultationHistoryRepository
{
public:
    explicit ConsultationHistoryRepository(std::unique_ptr<ConsultationHistoryRemoteDataSource> source)
        : m_source(std::move(source))
    {
    }
    // Not a coroutine itself: it returns the source's task as it is.
    QCoro::Task<PagedApiResult<ConsultationHistoryGroup>> fetchPatientConsultationsPage(int patientId, int page,
                                                                                        int pageSize)
    {
        return m_source->fetchPatientConsultationsPage(patientId, page, pageSize);
    }
    QCoro::Task<ApiResult<ConsultationHistoryGroups>> searchConsultationDocuments(int patientId, QString searchTerm,
                                                                                  QList<DocumentType> documentTypes)
    {
        return m_source->searchConsultationDocuments(patientId, std::move(searchTerm), std::move(documentTypes));
    }

private:
    std::unique_ptr<ConsultationHistoryRemoteDataSource> m_source;
};

// Page size stands before page here, but call() passes them the other way round. Filled in order,
// {7, 20, 2} means patient 7, twenty consultations a page, page 2.
struct PatientConsultationsParams
{
    int patientId = 0;
    int pageSize = 10;
    int page = 1;
};

// An empty documentTypes is sent as an empty list, not left out of the request.
struct SearchConsultationDocumentsParams
{
    int patientId = 0;
    QString searchTerm;
    QList<DocumentType> documentTypes;
};

class GetPatientConsultationsUseCase
{
public:
    explicit GetPatientConsultationsUseCase(ConsultationHistoryRepository &repository) : m_repository(repository) {}
    QCoro::Task<PagedApiResult<ConsultationHistoryGroup>> call(PatientConsultationsParams params)
    {
        return m_repository.fetchPatientConsultationsPage(params.patientId, params.page, params.pageSize);
    }

private:
    ConsultationHistoryRepository &m_repository;
};

class SearchConsultationDocumentsUseCase
{
public:
    explicit SearchConsultationDocumentsUseCase(ConsultationHistoryRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<ConsultationHistoryGroups>> call(SearchConsultationDocumentsParams params)
    {
        return m_repository.searchConsultationDocuments(params.patientId, std::move(params.searchTerm),
                                                        std::move(params.documentTypes));
    }

private:
    ConsultationHistoryRepository &m_repository;
};
