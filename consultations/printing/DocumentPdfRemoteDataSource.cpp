#include "consultations/printing/DocumentPdfRemoteDataSource.h"

#include "consultations/printing/PdfReplies.h"

QCoro::Task<ApiResult<GeneratedPdf>> DocumentPdfRemoteDataSource::generateConsultationDocumentPdf(int id)
{
    std::exception_ptr error;
    try {
        attachBearerToken();
        const ApiReply reply = co_await client().post(
            QStringLiteral("/api/v1/consultations/document/%1/generate-pdf").arg(id), OrderedJson::object());
        co_return pdfreplies::consultationDocument(reply);
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<GeneratedPdf>::failure(errorText(error));
}

QCoro::Task<ApiResult<GeneratedPdf>> DocumentPdfRemoteDataSource::generatePrescriptionPdf(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().post(QStringLiteral("/api/v1/medicalPrescriptions/%1/generate-pdf").arg(id),
                                                  OrderedJson::object());
    co_return pdfreplies::prescription(reply);
}
