/*
 * Creates an appointment through creation::createOnce, giving it the steps to send one and to look
 * for one that may already have arrived. The search reads the agendas concerned around the slot
 * and compares what it finds with what was sent. Its three answers matter: found carries the
 * stored id, nothing means that every agenda was read without a match, and failed means that the
 * question stays open.
 */
#include "agenda/AppointmentCreation.h"

#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/ControlLookups.h"

namespace appointmentcreation {

namespace {

// What the back-end keeps of what was sent, whatever it adds (a type read
// whole, a practice, a status).
bool isWhatWasSent(const Appointment &stored, const Appointment &sent)
{
    // Compares dates by whole seconds, so a fraction lost or rounded within the same second does
    // not hide a match. Place, notes, status, practice and practitioner are left out of the
    // comparison, and two appointments alike in the rest count as the same.
    return stored.patientId == sent.patientId && stored.startDate.toSecsSinceEpoch() == sent.startDate.toSecsSinceEpoch()
        && stored.endDate.toSecsSinceEpoch() == sent.endDate.toSecsSinceEpoch()
        && stored.appointmentTypeId == sent.appointmentTypeId && stored.description == sent.description
        && stored.isAllDay == sent.isAllDay;
}

} // namespace

QCoro::Task<creation::ReadBack<qint64>> findArrived(Appointment sent)
{
    using Found = creation::ReadBack<qint64>;
    // Sent without a practitioner, it is filed under one the back-end chose:
    // every agenda of the practice is read for that slot.
    QList<qint64> agendas;
    // An id of 0 or below is treated like no practitioner at all.
    if (sent.practitionerId && *sent.practitionerId > 0) {
        agendas = {*sent.practitionerId};
    } else {
        const ControlLookups::Practitioners load = ControlLookups::practitioners();
        std::optional<QList<UserSummary>> practitioners;
        // A failure to load the practitioners leaves the optional empty, which the check below
        // tells apart from a list that loaded but has no entries.
        try {
            QCoro::Task<QList<UserSummary>> loading = load();
            practitioners = co_await std::move(loading);
        } catch (...) {
        }
        if (!practitioners)
            co_return Found::failed();
        for (const UserSummary &practitioner : *practitioners)
            agendas.append(practitioner.userId);
    }
    for (const qint64 practitionerId : agendas) {
        AppointmentIntervalQuery query;
        // Widens the slot by a second at each end: 09:30:00 to 09:45:00 is asked for as 09:29:59
        // to 09:45:01. The appointment then lies inside the interval even if the back-end excludes
        // its bounds.
        query.dateMin = sent.startDate.addSecs(-1);
        query.dateMax = sent.endDate.addSecs(1);
        query.practitionerId = practitionerId;
        query.appointmentTypes = {sent.appointmentTypeId};
        const ApiResult<Appointments> read =
            co_await serviceLocator().get<GetAppointmentsInInterval>().call(std::move(query));
        // One unread agenda ends the search as failed. Going on could end in "nothing", which
        // would claim an absence that was not checked.
        if (!read.succeeded || !read.data)
            co_return Found::failed();
        for (const Appointment &stored : *read.data)
            if (isWhatWasSent(stored, sent))
                co_return Found::found(stored.id);
    }
    co_return Found::nothing();
}

QCoro::Task<ApiResult<qint64>> create(Appointment appointment)
{
    // Patient 42 with practitioner 7 gives "42:7", and without a practitioner "42:0". The colon
    // keeps patient 1 with practitioner 23 apart from patient 12 with practitioner 3. The key has
    // to be built before the appointment is moved into createOnce.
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
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const creation::Wording texts{
        QStringLiteral("Le rendez-vous a peut-être déjà été enregistré\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                       "nouvel envoi, l'application vérifiera s'il est arrivé, sans en créer un second."),
        QStringLiteral("Le rendez-vous envoyé plus tôt était bien arrivé\u00a0: il a été repris, sans en créer un second."),
        QStringLiteral("Le rendez-vous a peut-être déjà été enregistré"),
    };
    return texts;
}

} // namespace appointmentcreation
