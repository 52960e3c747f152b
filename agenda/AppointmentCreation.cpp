#include "agenda/AppointmentCreation.h"

#include "frame/services/ServiceLocator.h"

namespace appointmentcreation {

namespace {

// What the back-end keeps of what was sent, whatever it adds (a type read
// whole, a practice, a status).
bool isWhatWasSent(const Appointment &stored, const Appointment &sent)
{
    return stored.patientId == sent.patientId && stored.startDate.toSecsSinceEpoch() == sent.startDate.toSecsSinceEpoch()
        && stored.endDate.toSecsSinceEpoch() == sent.endDate.toSecsSinceEpoch()
        && stored.appointmentTypeId == sent.appointmentTypeId && stored.description == sent.description
        && stored.isAllDay == sent.isAllDay;
}

} // namespace

QCoro::Task<creation::ReadBack<qint64>> findArrived(Appointment sent)
{
    using Found = creation::ReadBack<qint64>;
    // Without a practitioner there is no day to read: the back-end files it
    // under whoever it chooses, so it is sent as new.
    if (!sent.practitionerId || *sent.practitionerId <= 0)
        co_return Found::nothing();
    AppointmentIntervalQuery query;
    query.dateMin = sent.startDate.addSecs(-1);
    query.dateMax = sent.endDate.addSecs(1);
    query.practitionerId = *sent.practitionerId;
    query.appointmentTypes = {sent.appointmentTypeId};
    const ApiResult<Appointments> read = co_await serviceLocator().get<GetAppointmentsInInterval>().call(std::move(query));
    if (!read.succeeded || !read.data)
        co_return Found::failed();
    for (const Appointment &stored : *read.data)
        if (isWhatWasSent(stored, sent))
            co_return Found::found(stored.id);
    co_return Found::nothing();
}

QCoro::Task<ApiResult<qint64>> create(Appointment appointment)
{
    const QString owner = QString::number(appointment.patientId) + QLatin1Char(':')
        + QString::number(appointment.practitionerId.value_or(0));
    auto memory = creation::memoryFor<Appointment>(QStringLiteral("POST /api/v1/appointments"), owner);
    creation::Steps<Appointment, qint64> steps;
    steps.findArrived = [](Appointment sent) { return findArrived(std::move(sent)); };
    steps.create = [](Appointment a) {
        return serviceLocator().get<CreateAppointment>().call(CreateAppointmentParams{std::move(a)});
    };
    steps.wording = wording();
    QCoro::Task<ApiResult<qint64>> creating = creation::createOnce(memory, std::move(appointment), std::move(steps));
    co_return co_await std::move(creating);
}

const creation::Wording &wording()
{
    static const creation::Wording texts{
        QStringLiteral("Le rendez-vous a peut-être déjà été enregistré\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                       "nouvel envoi, l'application vérifiera s'il est arrivé, sans en créer un second."),
        QStringLiteral("Le rendez-vous envoyé plus tôt était bien arrivé\u00a0: il a été repris, sans en créer un second."),
        QStringLiteral("Le rendez-vous a peut-être déjà été enregistré"),
    };
    return texts;
}

} // namespace appointmentcreation
