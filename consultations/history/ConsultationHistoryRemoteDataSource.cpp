/*
 * Sends the history and search requests and turns the replies into groups, attaching the bearer
 * token before each request. Both public calls end in a result even on failure: paging hands its
 * raising coroutine to a guard, while the search catches for itself.
 */
#include "consultations/history/ConsultationHistoryRemoteDataSource.h"

#include "consultations/Requests.h"

QCoro::Task<PagedApiResult<ConsultationHistoryGroup>>
ConsultationHistoryRemoteDataSource::fetchPatientConsultationsPage(int patientId, int page, int pageSize)
{
    return guard::asEmptyPage(fetchPage(patientId, page, pageSize));
}

QCoro::Task<PagedApiResult<ConsultationHistoryGroup>>
ConsultationHistoryRemoteDataSource::fetchPage(int patientId, int page, int pageSize)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().get(consultationrequests::history, {patientId, page, pageSize});
    co_return replies::paged<ConsultationHistoryGroup>(reply, &ConsultationHistoryGroup::fromJson);
}

QCoro::Task<ApiResult<ConsultationHistoryGroups>> ConsultationHistoryRemoteDataSource::searchConsultationDocuments(
    int patientId, QString searchTerm, QList<DocumentType> documentTypes)
{
    // The exception is kept here so that the failure is built after the handler has ended, in one
    // way whatever step raised: the token, the request or the reading.
    std::exception_ptr error;
    try {
        attachBearerToken();
        OrderedJson body;
        body["patientId"] = patientId;
        body["searchTerm"] = searchTerm.toStdString();
        OrderedJson kinds = OrderedJson::array();
        // Kinds travel as their enum numbers, so renumbering DocumentType changes the request.
        for (DocumentType kind : documentTypes)
            kinds.push_back(int(kind));
        body["documentTypes"] = std::move(kinds);
        const ApiReply reply = co_await client().post(consultationrequests::searchDocuments, body);
        co_return replies::envelope<ConsultationHistoryGroups>(reply, [](const Json &data) {
            return replies::list<ConsultationHistoryGroup>(data, &ConsultationHistoryGroup::fromJson);
        });
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<ConsultationHistoryGroups>::failure(errorText(error));
}
