#include "consultations/printing/DocumentPdfRemoteDataSource.h"

#include "consultations/Requests.h"

QCoro::Task<ApiResult<GeneratedPdf>> DocumentPdfRemoteDataSource::generateConsultationDocumentPdf(int id)
{
    std::exception_ptr error;
    try {
        attachBearerToken();
        const ApiReply reply = co_await client().post(consultationrequests::documentPdf, {id}, OrderedJson::object());
        co_return replies::envelope<GeneratedPdf>(reply, &GeneratedPdf::fromJson);
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<GeneratedPdf>::failure(errorText(error));
}

QCoro::Task<ApiResult<GeneratedPdf>> DocumentPdfRemoteDataSource::generatePrescriptionPdf(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().post(consultationrequests::prescriptionPdf, {id}, OrderedJson::object());
    const Json &body = json::requireObject(reply.body);
    if (reply.status == 200)
        co_return ApiResult<GeneratedPdf>::success(GeneratedPdf::fromJson(json::require(body, "data")));
    co_return ApiResult<GeneratedPdf>::failure(json::optionalString(body, "message").value_or(QString()));
}
