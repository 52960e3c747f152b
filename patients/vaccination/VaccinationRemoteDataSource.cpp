/*
 * Sends the vaccination requests and turns their outcome into an ApiResult. Each public method
 * starts its private counterpart, which as a rule attaches the token, sends the request and hands
 * the reply to the matching vaccinationreplies function. guardedVaccination awaits that work and
 * replaces an exception with a failed result carrying the operation's fallback.
 */
#include "patients/vaccination/VaccinationRemoteDataSource.h"

#include "frame/net/ApiClient.h"
#include "patients/Requests.h"
#include "patients/vaccination/VaccinationReplies.h"

namespace {

// Whatever went wrong: its text alone, status 500, the operation's fallback data.
template<typename T>
QCoro::Task<ApiResult<T>> guardedVaccination(QCoro::Task<ApiResult<T>> work, T fallback)
{
    // The exception is kept past the handler because both the message and the unanswered flag are
    // worked out from it below. Success returns from inside the try, so the last line is reached
    // by failures alone.
    std::exception_ptr error;
    try {
        co_return co_await std::move(work);
    } catch (...) {
        error = std::current_exception();
    }
    // No answer is no refusal: a creation left so is read back before it is sent again.
    co_return ApiResult<T>{{errorText(error)}, false, std::move(fallback), 500, guard::leftUnanswered(error)};
}

} // namespace

QCoro::Task<ApiResult<int>> VaccinationRemoteDataSource::saveInjection(VaccineInjection injection)
{
    // A QCoro task runs as soon as it is called and holds its exception until awaited, so an error
    // thrown before the request is sent also reaches the guard. The -1 names no injection.
    return guardedVaccination<int>(saveUnguarded(std::move(injection)), -1);
}

QCoro::Task<ApiResult<QList<VaccineInjection>>> VaccinationRemoteDataSource::fetchPatientInjections(int patientId)
{
    return guardedVaccination<QList<VaccineInjection>>(fetchUnguarded(patientId), {});
}

QCoro::Task<ApiResult<bool>> VaccinationRemoteDataSource::deleteInjection(int injectionId)
{
    // The fallback is false, so a failed call does not read as a deletion.
    return guardedVaccination<bool>(deleteUnguarded(injectionId), false);
}

QCoro::Task<ApiResult<QList<Vaccine>>> VaccinationRemoteDataSource::searchVaccines(QString text)
{
    return guardedVaccination<QList<Vaccine>>(searchUnguarded(std::move(text)), {});
}

QCoro::Task<ApiResult<int>> VaccinationRemoteDataSource::saveUnguarded(VaccineInjection injection)
{
    // This must come before the request; the methods repeat it, so none relies on an earlier call.
    attachBearerToken();
    const ApiReply reply = co_await client().post(patientrequests::saveInjection, injection.toJson());
    co_return vaccinationreplies::savedInjection(reply);
}

QCoro::Task<ApiResult<QList<VaccineInjection>>> VaccinationRemoteDataSource::fetchUnguarded(int patientId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::injections, {patientId});
    co_return vaccinationreplies::injections(reply);
}

QCoro::Task<ApiResult<bool>> VaccinationRemoteDataSource::deleteUnguarded(int injectionId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(patientrequests::deleteInjection, {injectionId});
    co_return vaccinationreplies::deletion(reply);
}

QCoro::Task<ApiResult<QList<Vaccine>>> VaccinationRemoteDataSource::searchUnguarded(QString text)
{
    // A text of dots alone would change the path: it matches nothing.
    if (isDotsOnly(text))
        co_return ApiResult<QList<Vaccine>>::success(QList<Vaccine>());
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::vaccines, {text});
    co_return vaccinationreplies::vaccines(reply);
}
