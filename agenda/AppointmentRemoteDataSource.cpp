/*
 * Sends the agenda's requests and turns each outcome into an ApiResult. The operations share one
 * pattern: an inner coroutine attaches the bearer token, awaits the client and passes the reply to
 * appointmentreplies, and a wrapper around it turns exceptions into failed results. Writes use
 * guard::asFailure, while the two reads use the local wrappers, which set status 500. The inner
 * coroutines hold a plain pointer to the data source, so it must outlive the tasks it returns.
 */
#include "agenda/AppointmentRemoteDataSource.h"

#include "agenda/AppointmentReplies.h"
#include "agenda/Requests.h"
#include "frame/net/WriteOutcome.h"

namespace {

// Awaits the work and turns any exception from it into a failed result without data, whose single
// message is the error's text.
template<typename T>
QCoro::Task<ApiResult<T>> asListFailure(QCoro::Task<ApiResult<T>> work)
{
    std::exception_ptr error;
    try {
        // The await has to happen inside the try, because an exception from the task is rethrown
        // at this point. Returning the task without awaiting it would let the error past the
        // handler.
        co_return co_await std::move(work);
    } catch (...) {
        // Keeps the exception alive after the handler ends, so that errorText can still read it
        // below.
        error = std::current_exception();
    }
    co_return ApiResult<T>{{errorText(error)}, false, std::nullopt, 500};
}

// As asListFailure, with the server's own messages of a refused status where
// it wrote some: the calendar shows why it has no appointments to show.
QCoro::Task<ApiResult<Appointments>> asIntervalFailure(QCoro::Task<ApiResult<Appointments>> work)
{
    std::exception_ptr error;
    try {
        co_return co_await std::move(work);
    } catch (...) {
        error = std::current_exception();
    }
    QStringList messages;
    // Rethrows the kept exception to sort it by type. Only an ApiError can supply server messages;
    // anything else ends in the empty handler and leaves the list empty.
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &refused) {
        messages = refused.serverMessages();
    } catch (...) {
    }
    // A refusal without server messages gets the general error text, so the failure always has a
    // message to show. The 500 below is fixed and replaces the status the server answered with.
    if (messages.isEmpty())
        messages = {errorText(error)};
    co_return ApiResult<Appointments>{messages, false, std::nullopt, 500};
}

} // namespace

OrderedJson AppointmentRemoteDataSource::intervalBody(const QDateTime &dateMin, const QDateTime &dateMax,
                                                      qint64 practitionerId, const QList<qint64> &appointmentTypes)
{
    OrderedJson body = OrderedJson::object();
    body["dateMin"] = appointmentDateText(dateMin);
    body["dateMax"] = appointmentDateText(dateMax);
    body["practitionerId"] = practitionerId;
    // Starts as an array, so that an empty list of types is sent as [] and not as null. Types 1
    // and 3 give [1,3].
    OrderedJson types = OrderedJson::array();
    for (qint64 id : appointmentTypes)
        types.push_back(id);
    body["appointmentTypes"] = std::move(types);
    return body;
}

QCoro::Task<ApiResult<qint64>> AppointmentRemoteDataSource::createAppointment(Appointment appointment)
{
    // The lambda captures nothing and takes all it needs as parameters. A coroutine copies its
    // parameters into its own frame, whereas captures would stay in the lambda object, which is
    // gone once createAppointment returns, possibly before the reply arrives.
    auto work = [](AppointmentRemoteDataSource *self, Appointment a) -> QCoro::Task<ApiResult<qint64>> {
        self->attachBearerToken();
        const ApiReply reply = co_await self->client().post(agendarequests::createAppointment, a.toJson());
        co_return appointmentreplies::creation(reply, QStringLiteral("Le serveur n'a pas enregistré le rendez-vous."));
    };
    // The appointment is moved along from caller to inner coroutine, so it must not be used here
    // after this call.
    return guard::asFailure(work(this, std::move(appointment)));
}

QCoro::Task<ApiResult<bool>> AppointmentRemoteDataSource::updateAppointment(Appointment appointment)
{
    auto work = [](AppointmentRemoteDataSource *self, Appointment a) -> QCoro::Task<ApiResult<bool>> {
        self->attachBearerToken();
        const ApiReply reply = co_await self->client().put(agendarequests::updateAppointment, a.toJson());
        // The French sentence is handed over as the notDone text, for the case where the server
        // made no change.
        co_return appointmentreplies::change(reply, QStringLiteral("Le serveur n'a pas modifié le rendez-vous."));
    };
    return guard::asFailure(work(this, std::move(appointment)));
}

QCoro::Task<ApiResult<bool>> AppointmentRemoteDataSource::deleteAppointment(qint64 id)
{
    auto work = [](AppointmentRemoteDataSource *self, qint64 id) -> QCoro::Task<ApiResult<bool>> {
        self->attachBearerToken();
        // The id travels as a path argument; this request has no body.
        const ApiReply reply = co_await self->client().del(agendarequests::deleteAppointment, {id});
        co_return appointmentreplies::change(reply, QStringLiteral("Le serveur n'a pas supprimé le rendez-vous."));
    };
    return guard::asFailure(work(this, id));
}

QCoro::Task<ApiResult<Appointments>> AppointmentRemoteDataSource::getAppointmentsInInterval(
    QDateTime dateMin, QDateTime dateMax, qint64 practitionerId, QList<qint64> appointmentTypes)
{
    // Takes the finished body by value, so the coroutine owns it for as long as the request is
    // under way.
    auto work = [](AppointmentRemoteDataSource *self, OrderedJson body) -> QCoro::Task<ApiResult<Appointments>> {
        self->attachBearerToken();
        const ApiReply reply =
            co_await self->client().post(agendarequests::interval, body);
        co_return appointmentreplies::interval(reply);
    };
    // intervalBody runs before the coroutine and outside asIntervalFailure, so only errors from
    // the request and its reading become failed results.
    return asIntervalFailure(work(this, intervalBody(dateMin, dateMax, practitionerId, appointmentTypes)));
}

QCoro::Task<ApiResult<AppointmentTypes>> AppointmentRemoteDataSource::getAppointmentTypes(std::optional<qint64> userId)
{
    auto work = [](AppointmentRemoteDataSource *self, std::optional<qint64> userId) -> QCoro::Task<ApiResult<AppointmentTypes>> {
        // Thrown inside the coroutine so that asListFailure reports it like any other error. No
        // token is attached and no request sent, since the path needs a user id.
        if (!userId)
            throw AppError(QStringLiteral("aucun praticien n'est associé au rendez-vous"));
        self->attachBearerToken();
        const ApiReply reply = co_await self->client().get(agendarequests::appointmentTypes, {*userId});
        co_return appointmentreplies::types(reply);
    };
    return asListFailure(work(this, userId));
}

QCoro::Task<ApiResult<qint64>> AppointmentRemoteDataSource::createAppointmentType(AppointmentType type)
{
    auto work = [](AppointmentRemoteDataSource *self, AppointmentType t) -> QCoro::Task<ApiResult<qint64>> {
        self->attachBearerToken();
        const ApiReply reply = co_await self->client().post(agendarequests::createAppointmentType, t.toJson());
        // Read like a new appointment: the data of the result is the id of the created type.
        co_return appointmentreplies::creation(
            reply, QStringLiteral("Le serveur n'a pas enregistré le type de rendez-vous."));
    };
    return guard::asFailure(work(this, std::move(type)));
}

QCoro::Task<ApiResult<bool>> AppointmentRemoteDataSource::updateAppointmentType(AppointmentType type)
{
    auto work = [](AppointmentRemoteDataSource *self, AppointmentType t) -> QCoro::Task<ApiResult<bool>> {
        self->attachBearerToken();
        const ApiReply reply = co_await self->client().put(agendarequests::updateAppointmentType, t.toJson());
        co_return appointmentreplies::change(
            reply, QStringLiteral("Le serveur n'a pas modifié le type de rendez-vous."));
    };
    // The type's own id, part of its JSON, tells the back-end which one to change; the path
    // carries none.
    return guard::asFailure(work(this, std::move(type)));
}

QCoro::Task<ApiResult<bool>> AppointmentRemoteDataSource::deleteAppointmentType(qint64 id)
{
    auto work = [](AppointmentRemoteDataSource *self, qint64 id) -> QCoro::Task<ApiResult<bool>> {
        self->attachBearerToken();
        const ApiReply reply = co_await self->client().del(agendarequests::deleteAppointmentType, {id});
        co_return appointmentreplies::change(
            reply, QStringLiteral("Le serveur n'a pas supprimé le type de rendez-vous."));
    };
    // Nothing here looks at appointments that still use the type; that is left to the back-end's
    // answer.
    return guard::asFailure(work(this, id));
}
