#include "patients/vaccination/VaccinationRemoteDataSource.h"

#include "frame/net/ApiClient.h"
#include "frame/net/WriteOutcome.h"

namespace {

// The copy form: "code" and "messages" always; "data" read only on success,
// else the operation's own empty value.
template<typename T, typename Parse>
ApiResult<T> readVaccinationReply(const ApiReply &reply, Parse parse, std::optional<T> whenRefused)
{
    ApiResult<T> result = replies::envelopeCopy<T>(reply, parse);
    if (!result.succeeded)
        result.data = std::move(whenRefused);
    return result;
}

// Whatever went wrong: its text alone, status 500, the operation's fallback data.
template<typename T>
QCoro::Task<ApiResult<T>> guardedVaccination(QCoro::Task<ApiResult<T>> work, T fallback)
{
    std::exception_ptr error;
    try {
        co_return co_await std::move(work);
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<T>{{errorText(error)}, false, std::move(fallback), 500};
}

} // namespace

QCoro::Task<ApiResult<int>> VaccinationRemoteDataSource::saveInjection(VaccineInjection injection)
{
    return guardedVaccination<int>(saveUnguarded(std::move(injection)), -1);
}

QCoro::Task<ApiResult<QList<VaccineInjection>>> VaccinationRemoteDataSource::fetchPatientInjections(int patientId)
{
    return guardedVaccination<QList<VaccineInjection>>(fetchUnguarded(patientId), {});
}

QCoro::Task<ApiResult<bool>> VaccinationRemoteDataSource::deleteInjection(int injectionId)
{
    return guardedVaccination<bool>(deleteUnguarded(injectionId), false);
}

QCoro::Task<ApiResult<QList<Vaccine>>> VaccinationRemoteDataSource::searchVaccines(QString text)
{
    return guardedVaccination<QList<Vaccine>>(searchUnguarded(std::move(text)), {});
}

QCoro::Task<ApiResult<int>> VaccinationRemoteDataSource::saveUnguarded(VaccineInjection injection)
{
    attachBearerToken();
    const ApiReply reply = co_await client().post(QStringLiteral("/api/v1/vaccineInjections/injection"),
                                                  injection.toJson());
    // A creation or an update answers the injection's identifier; 0 or -1
    // names none, so nothing was saved, whichever of the two it was.
    co_return writeoutcome::newIdOutcome(writeoutcome::envelopeCopyOf<int>(reply), reply.body,
                                         QStringLiteral("L'injection n'a pas été enregistrée."));
}

QCoro::Task<ApiResult<QList<VaccineInjection>>> VaccinationRemoteDataSource::fetchUnguarded(int patientId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/vaccineInjections/patient/%1").arg(patientId));
    co_return readVaccinationReply<QList<VaccineInjection>>(
        reply, [](const Json &data) { return replies::list<VaccineInjection>(data, &VaccineInjection::fromJson); },
        QList<VaccineInjection>());
}

QCoro::Task<ApiResult<bool>> VaccinationRemoteDataSource::deleteUnguarded(int injectionId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(QStringLiteral("/api/v1/vaccineInjections/injection/%1").arg(injectionId));
    // A "data" other than true says that nothing was deleted.
    ApiResult<bool> outcome = writeoutcome::flagOutcome(writeoutcome::envelopeCopyOf<bool>(reply), reply.body,
                                                        QStringLiteral("L'injection n'a pas été supprimée."));
    if (!outcome.succeeded)
        outcome.data = false;
    co_return outcome;
}

QCoro::Task<ApiResult<QList<Vaccine>>> VaccinationRemoteDataSource::searchUnguarded(QString text)
{
    // A text of dots alone would change the path: it matches nothing.
    if (isDotsOnly(text))
        co_return ApiResult<QList<Vaccine>>::success(QList<Vaccine>());
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/vaccines/autocomplete/") + pathSegment(text));
    co_return readVaccinationReply<QList<Vaccine>>(
        reply, [](const Json &data) { return replies::list<Vaccine>(data, &Vaccine::fromJson); }, QList<Vaccine>());
}
