#pragma once

#include "consultations/printing/GeneratedPdf.h"
#include "frame/net/RemoteDataSource.h"

// The back-end renders each saved document as a PDF: the consultation's
// documents by one route, the medication prescriptions by their own.
class DocumentPdfRemoteDataSource : public RemoteDataSource
{
public:
    // POST "/api/v1/consultations/document/<id>/generate-pdf" {}; never raises.
    QCoro::Task<ApiResult<GeneratedPdf>> generateConsultationDocumentPdf(int id);
    // POST "/api/v1/medicalPrescriptions/<id>/generate-pdf" {}: status 200 gives
    // the PDF, another 2xx the reply's "message"; errors reach the caller.
    QCoro::Task<ApiResult<GeneratedPdf>> generatePrescriptionPdf(int id);
};

class DocumentPdfRepository
{
public:
    explicit DocumentPdfRepository(std::unique_ptr<DocumentPdfRemoteDataSource> source) : m_source(std::move(source)) {}
    QCoro::Task<ApiResult<GeneratedPdf>> generateConsultationDocumentPdf(int id)
    {
        return m_source->generateConsultationDocumentPdf(id);
    }
    QCoro::Task<ApiResult<GeneratedPdf>> generatePrescriptionPdf(int id) { return m_source->generatePrescriptionPdf(id); }

private:
    std::unique_ptr<DocumentPdfRemoteDataSource> m_source;
};

// A medication prescription by its own route, every other kind by the
// consultation's; the result is handed on as it is, errors included.
class GenerateDocumentPdfUseCase
{
public:
    explicit GenerateDocumentPdfUseCase(DocumentPdfRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<GeneratedPdf>> call(GenerateDocumentPdfParams params)
    {
        if (params.documentType == DocumentType::medicalPrescription)
            return m_repository.generatePrescriptionPdf(params.id);
        return m_repository.generateConsultationDocumentPdf(params.id);
    }

private:
    DocumentPdfRepository &m_repository;
};
