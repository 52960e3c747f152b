/*
 * Sends the requests for a consultation's saved documents and passes the replies to the
 * documentreplies functions, which decide what counts as a success. The bearer token is attached
 * before each request. Errors leave the coroutines as exceptions, except in searchDentalActs,
 * which turns them into a failed result.
 */
#include "consultations/documents/DocumentRemoteDataSources.h"

#include "consultations/Requests.h"
#include "consultations/documents/DocumentReplies.h"

QCoro::Task<ApiResult<bool>> DentalCareRemoteDataSource::deleteDentalCare(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(consultationrequests::deleteDentalCare, {id});
    co_return documentreplies::deletionWhen200(reply);
}

QCoro::Task<ApiResult<bool>> ExternalDocumentRemoteDataSource::deleteExternalDocument(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(consultationrequests::deleteExternalDocument, {id});
    co_return documentreplies::externalDeletion(reply);
}

QCoro::Task<ApiResult<ExternalDocument>> ExternalDocumentRemoteDataSource::fetchExternalDocument(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(consultationrequests::externalDocument, {id});
    co_return documentreplies::externalDocument(reply);
}

QCoro::Task<ApiResult<bool>> TextPrescriptionRemoteDataSource::deletePrescription(int id)
{
    attachBearerToken();
    // m_deletion holds the address of the request given to the constructor, so that object must
    // outlive the data source. The prescription kinds share this body and differ by that request.
    const ApiReply reply = co_await client().del(*m_deletion, {id});
    co_return documentreplies::deletionWhen200(reply);
}

// The text is taken by value so that it lives in the coroutine while the request is awaited.
QCoro::Task<ApiResult<QList<DentalActDefinition>>> DentalCareRemoteDataSource::searchDentalActs(QString text)
{
    // A text of dots alone would change the path itself: it is never sent.
    if (isDotsOnly(text))
        co_return ApiResult<QList<DentalActDefinition>>::success(QList<DentalActDefinition>());
    // Results are built outside the try block: GCC 12 destroys a returned
    // temporary twice when the co_return sits inside it.
    std::optional<QList<DentalActDefinition>> acts;
    // Carries the exception out of the handler. Either acts or error is filled after the try
    // block, and the code below picks the result by acts.
    std::exception_ptr error;
    try {
        attachBearerToken();
        const QString path = QStringLiteral("/api/v1/DentalActDefinitions/search/") + pathSegment(text);
        const ApiReply reply = co_await client().get(consultationrequests::dentalActs, {text});
        acts = documentreplies::dentalActs(reply);
    } catch (...) {
        error = std::current_exception();
    }
    if (acts)
        co_return ApiResult<QList<DentalActDefinition>>::success(std::move(*acts));
    // The 500 is set here for any error, one raised while reading the reply included, so it need
    // not be the status the server answered.
    co_return ApiResult<QList<DentalActDefinition>>{{errorText(error)}, false, std::nullopt, 500};
}

QCoro::Task<ApiResult<int>> BiologicalPrescriptionRemoteDataSource::createBiologicalPrescription(
    TextPrescription prescription)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().post(consultationrequests::createBiologicalPrescription, prescription.toJson());
    co_return documentreplies::biologyCreation(reply);
}
