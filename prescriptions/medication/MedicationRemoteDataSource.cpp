/*
 * Sends the medication search and details requests with the bearer token attached, and has
 * medicationreplies turn the replies into results.
 */
#include "prescriptions/medication/MedicationRemoteDataSource.h"

#include "prescriptions/Requests.h"
#include "prescriptions/medication/MedicationReplies.h"

namespace {

// One task for both request and reading, so that guard::asFailure covers the two together.
QCoro::Task<ApiResult<QString>> detailsOf(ApiClient &client, qint64 medicationId)
{
    const ApiReply reply = co_await client.get(prescriptionrequests::medicationDetails, {medicationId});
    co_return medicationreplies::details(reply);
}

} // namespace

// An exception from the request or the reading is not caught here: it reaches whoever awaits the
// task.
QCoro::Task<ApiResult<Medications>> MedicationRemoteDataSource::searchMedications(QString query)
{
    // A text of dots alone would change the path itself: it is never sent.
    if (isDotsOnly(query))
        co_return ApiResult<Medications>::success(Medications{});
    attachBearerToken();
    const ApiReply reply = co_await client().get(prescriptionrequests::medications, {query});
    co_return medicationreplies::search(reply);
}

QCoro::Task<ApiResult<QString>> MedicationRemoteDataSource::fetchMedicationDetails(qint64 medicationId)
{
    attachBearerToken();
    co_return co_await guard::asFailure(detailsOf(client(), medicationId));
}
