/*
 * Sends the patient requests and turns their replies into results. Most operations come in pairs:
 * a public method puts error handling around an Unguarded twin, which attaches the token, sends
 * the request and parses the reply. Because the handling encloses the whole twin, an exception
 * from any of those steps ends up as a failed result or an empty page. A new operation should
 * follow the same split if its callers do not expect exceptions.
 */
#include "patients/PatientRemoteDataSource.h"

#include "patients/PatientReplies.h"
#include "frame/net/WriteOutcome.h"
#include "patients/Requests.h"

namespace {

// "succeeded", "messages" and "code" always; the data only on success.
template<typename T, typename Parse>
ApiResult<T> readEnvelope(const ApiReply &reply, Parse parse)
{
    return replies::envelopeCopy<T>(reply, parse);
}

} // namespace

PatientRemoteDataSource::PatientRemoteDataSource()
{
    initApiClient();
}

QCoro::Task<ApiResult<QList<PatientLite>>> PatientRemoteDataSource::search(QString query)
{
    // A text of dots alone would name another path; nothing can match it.
    if (isDotsOnly(query))
        co_return ApiResult<QList<PatientLite>>::success(QList<PatientLite>{});
    co_return co_await guard::asFailure(searchUnguarded(std::move(query)));
}

QCoro::Task<ApiResult<QList<PatientLite>>> PatientRemoteDataSource::searchUnguarded(QString query)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::search, {query});
    ApiResult<QList<PatientLite>> result = readEnvelope<QList<PatientLite>>(
        reply, [](const Json &data) { return replies::list<PatientLite>(data, PatientLite::fromJson); });
    // Callers may read the data without testing for success first, so a refusal still hands them a
    // list, with nothing in it.
    if (!result.succeeded)
        result.data = QList<PatientLite>{};
    co_return result;
}

QCoro::Task<ApiResult<int>> PatientRemoteDataSource::create(CreatePatientRequest request)
{
    // The exception is kept as a pointer so that, once the handler has ended, both its text and
    // the answer of leftUnanswered can be drawn from it.
    std::exception_ptr error;
    try {
        co_return co_await createUnguarded(std::move(request));
    } catch (...) {
        error = std::current_exception();
    }
    // Built by hand because a failed creation has its own data and status, -1 and 500. The values
    // are positional: messages, success flag, data, status, then what leftUnanswered says of the
    // error, so they must follow the order of ApiResult's members.
    co_return ApiResult<int>{{errorText(error)}, false, -1, 500, guard::leftUnanswered(error)};
}

QCoro::Task<ApiResult<int>> PatientRemoteDataSource::createUnguarded(CreatePatientRequest request)
{
    attachBearerToken();
    const OrderedJson body = request.toJson();
    const ApiReply reply = co_await client().post(patientrequests::create, body);
    co_return patientreplies::creation(reply);
}

QCoro::Task<PagedApiResult<PatientListItem>> PatientRemoteDataSource::getPage(int page, int size)
{
    // The caller expects a page even on failure, hence asEmptyPage where the other operations use
    // asFailure.
    co_return co_await guard::asEmptyPage(getPageUnguarded(page, size));
}

QCoro::Task<PagedApiResult<PatientListItem>> PatientRemoteDataSource::getPageUnguarded(int page, int size)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::page, {page, size});
    co_return replies::paged<PatientListItem>(reply, PatientListItem::fromJson);
}

QCoro::Task<ApiResult<bool>> PatientRemoteDataSource::archive(int patientId)
{
    co_return co_await guard::asFailure(archiveUnguarded(patientId));
}

QCoro::Task<ApiResult<bool>> PatientRemoteDataSource::archiveUnguarded(int patientId)
{
    attachBearerToken();
    // The explicit object() matters: it is sent as {}, whereas a default-constructed JSON value
    // would be null.
    const ApiReply reply =
        co_await client().put(patientrequests::archive, {patientId}, OrderedJson::object());
    // The envelope's success flag alone does not settle the outcome. A reply with "succeeded" true
    // and "data" false comes out as a failure saying that the patient was not archived; saving and
    // the lifestyle update follow the same rule.
    co_return patientreplies::archiving(reply);
}

QCoro::Task<ApiResult<bool>> PatientRemoteDataSource::save(SavePatientRequest request)
{
    co_return co_await guard::asFailure(saveUnguarded(std::move(request)));
}

QCoro::Task<ApiResult<bool>> PatientRemoteDataSource::saveUnguarded(SavePatientRequest request)
{
    attachBearerToken();
    // The body is a local of the coroutine, so it stays alive in its frame until the awaited post
    // has finished.
    const OrderedJson body = request.toJson();
    const ApiReply reply = co_await client().post(patientrequests::save, body);
    co_return patientreplies::saving(reply);
}

QCoro::Task<ApiResult<PatientDetails>> PatientRemoteDataSource::fetchPatientDetails(int patientId)
{
    co_return co_await guard::asFailure(detailsUnguarded(patientId));
}

QCoro::Task<ApiResult<PatientDetails>> PatientRemoteDataSource::detailsUnguarded(int patientId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::details, {patientId});
    // Parsing is all or nothing: one required field missing from the data raises out of
    // PatientDetails::fromJson, and the guard turns the whole reply into a failure.
    co_return readEnvelope<PatientDetails>(reply, PatientDetails::fromJson);
}

// With no twin and no guard, a network or parsing error leaves through the co_await, so whoever
// awaits this must be ready to catch it.
QCoro::Task<ApiResult<bool>> PatientRemoteDataSource::updatePatientLifestyle(UpdateLifestyleRequest request)
{
    attachBearerToken();
    const OrderedJson body = request.toJson();
    const ApiReply reply = co_await client().post(patientrequests::updateLifestyle, body);
    co_return patientreplies::lifestyleSaving(reply);
}
