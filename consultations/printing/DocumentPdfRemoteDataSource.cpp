/*
 * Posts an empty JSON object for a document's id and leaves the reading of the reply to
 * pdfreplies.
 */
#include "consultations/printing/DocumentPdfRemoteDataSource.h"

#include "consultations/printing/PdfReplies.h"
#include "consultations/Requests.h"

QCoro::Task<ApiResult<GeneratedPdf>> DocumentPdfRemoteDataSource::generateConsultationDocumentPdf(int id)
{
    std::exception_ptr error;
    try {
        // Inside the try, so an exception raised here ends as a failed result, just like one from
        // the request or from reading the reply.
        attachBearerToken();
        const ApiReply reply = co_await client().post(consultationrequests::documentPdf, {id}, OrderedJson::object());
        co_return pdfreplies::consultationDocument(reply);
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<GeneratedPdf>::failure(errorText(error));
}

QCoro::Task<ApiResult<GeneratedPdf>> DocumentPdfRemoteDataSource::generatePrescriptionPdf(int id)
{
    // Nothing is caught here: an exception passes through the task to whoever awaits it.
    attachBearerToken();
    const ApiReply reply = co_await client().post(consultationrequests::prescriptionPdf, {id}, OrderedJson::object());
    co_return pdfreplies::prescription(reply);
}
