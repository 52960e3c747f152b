#include "agenda/AppointmentRemoteDataSource.h"

namespace {

qint64 readId(const Json &data)
{
    return json::toInt64(data, "data");
}

bool readBool(const Json &data)
{
    if (!data.is_boolean())
        throw JsonError(QStringLiteral("Réponse du serveur invalide : « data » devrait être un booléen."));
    return data.get<bool>();
}

// Success with status 200; a refusal carries the server's messages.
template<typename T, typename Parse>
ApiResult<T> readEnvelope(const ApiReply &reply, Parse parse)
{
    ApiResult<T> result = replies::envelope<T>(reply, parse);
    if (result.succeeded)
        result.statusCode = 200;
    return result;
}

template<typename T>
QCoro::Task<ApiResult<T>> asListFailure(QCoro::Task<ApiResult<T>> work)
{
    std::exception_ptr error;
    try {
        co_return co_await std::move(work);
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<T>{{errorText(error)}, false, std::nullopt, 500};
}

} // namespace

OrderedJson AppointmentRemoteDataSource::intervalBody(const QDateTime &dateMin, const QDateTime &dateMax,
                                                      qint64 practitionerId, const QList<qint64> &appointmentTypes)
{
    OrderedJson body = OrderedJson::object();
    body["dateMin"] = appointmentDateText(dateMin);
    body["dateMax"] = appointmentDateText(dateMax);
    body["practitionerId"] = practitionerId;
    OrderedJson types = OrderedJson::array();
    for (qint64 id : appointmentTypes)
        types.push_back(id);
    body["appointmentTypes"] = std::move(types);
    return body;
}

QCoro::Task<ApiResult<qint64>> AppointmentRemoteDataSource::createAppointment(Appointment appointment)
{
    auto work = [](AppointmentRemoteDataSource *self, Appointment a) -> QCoro::Task<ApiResult<qint64>> {
        self->attachBearerToken();
        const ApiReply reply = co_await self->client().post(QStringLiteral("/api/v1/appointments"), a.toJson());
        co_return readEnvelope<qint64>(reply, readId);
    };
    return guard::asFailure(work(this, std::move(appointment)));
}

QCoro::Task<ApiResult<bool>> AppointmentRemoteDataSource::updateAppointment(Appointment appointment)
{
    auto work = [](AppointmentRemoteDataSource *self, Appointment a) -> QCoro::Task<ApiResult<bool>> {
        self->attachBearerToken();
        const ApiReply reply = co_await self->client().put(QStringLiteral("/api/v1/appointments"), a.toJson());
        co_return readEnvelope<bool>(reply, readBool);
    };
    return guard::asFailure(work(this, std::move(appointment)));
}

QCoro::Task<ApiResult<bool>> AppointmentRemoteDataSource::deleteAppointment(qint64 id)
{
    auto work = [](AppointmentRemoteDataSource *self, qint64 id) -> QCoro::Task<ApiResult<bool>> {
        self->attachBearerToken();
        const ApiReply reply = co_await self->client().del(QStringLiteral("/api/v1/appointments/%1").arg(id));
        co_return readEnvelope<bool>(reply, readBool);
    };
    return guard::asFailure(work(this, id));
}

QCoro::Task<ApiResult<Appointments>> AppointmentRemoteDataSource::getAppointmentsInInterval(
    QDateTime dateMin, QDateTime dateMax, qint64 practitionerId, QList<qint64> appointmentTypes)
{
    auto work = [](AppointmentRemoteDataSource *self, OrderedJson body) -> QCoro::Task<ApiResult<Appointments>> {
        self->attachBearerToken();
        const ApiReply reply =
            co_await self->client().post(QStringLiteral("/api/v1/appointments/medical-office/interval"), body);
        ApiResult<Appointments> result = replies::dataOnly<Appointments>(
            reply, [](const Json &data) { return replies::list<Appointment>(data, &Appointment::fromJson); });
        result.statusCode = 200;
        co_return result;
    };
    return asListFailure(work(this, intervalBody(dateMin, dateMax, practitionerId, appointmentTypes)));
}

QCoro::Task<ApiResult<AppointmentTypes>> AppointmentRemoteDataSource::getAppointmentTypes(std::optional<qint64> userId)
{
    auto work = [](AppointmentRemoteDataSource *self, std::optional<qint64> userId) -> QCoro::Task<ApiResult<AppointmentTypes>> {
        if (!userId)
            throw AppError(QStringLiteral("aucun praticien n'est associé au rendez-vous"));
        self->attachBearerToken();
        const ApiReply reply = co_await self->client().get(QStringLiteral("/api/v1/AppointmentTypes/%1").arg(*userId));
        ApiResult<AppointmentTypes> result = replies::dataOnly<AppointmentTypes>(
            reply, [](const Json &data) { return replies::list<AppointmentType>(data, &AppointmentType::fromJson); });
        result.statusCode = 200;
        co_return result;
    };
    return asListFailure(work(this, userId));
}

QCoro::Task<ApiResult<qint64>> AppointmentRemoteDataSource::createAppointmentType(AppointmentType type)
{
    auto work = [](AppointmentRemoteDataSource *self, AppointmentType t) -> QCoro::Task<ApiResult<qint64>> {
        self->attachBearerToken();
        const ApiReply reply = co_await self->client().post(QStringLiteral("/api/v1/AppointmentTypes"), t.toJson());
        co_return readEnvelope<qint64>(reply, readId);
    };
    return guard::asFailure(work(this, std::move(type)));
}

QCoro::Task<ApiResult<bool>> AppointmentRemoteDataSource::updateAppointmentType(AppointmentType type)
{
    auto work = [](AppointmentRemoteDataSource *self, AppointmentType t) -> QCoro::Task<ApiResult<bool>> {
        self->attachBearerToken();
        const ApiReply reply = co_await self->client().put(QStringLiteral("/api/v1/AppointmentTypes"), t.toJson());
        co_return readEnvelope<bool>(reply, readBool);
    };
    return guard::asFailure(work(this, std::move(type)));
}

QCoro::Task<ApiResult<bool>> AppointmentRemoteDataSource::deleteAppointmentType(qint64 id)
{
    auto work = [](AppointmentRemoteDataSource *self, qint64 id) -> QCoro::Task<ApiResult<bool>> {
        self->attachBearerToken();
        const ApiReply reply = co_await self->client().del(QStringLiteral("/api/v1/AppointmentTypes/%1").arg(id));
        co_return readEnvelope<bool>(reply, readBool);
    };
    return guard::asFailure(work(this, id));
}
