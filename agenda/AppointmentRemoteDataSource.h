#pragma once

#include "agenda/Appointment.h"
#include "frame/net/RemoteDataSource.h"

// The agenda's requests: appointments and appointment types. Every operation
// catches what goes wrong on the way and hands it back as a failed result.
class AppointmentRemoteDataSource : public RemoteDataSource
{
public:
    // Each instance talks through a client of its own.
    AppointmentRemoteDataSource() { initApiClient(); }

    // POST "/api/v1/appointments"; the data is the new id.
    QCoro::Task<ApiResult<qint64>> createAppointment(Appointment appointment);
    // PUT "/api/v1/appointments".
    QCoro::Task<ApiResult<bool>> updateAppointment(Appointment appointment);
    // DELETE "/api/v1/appointments/<id>".
    QCoro::Task<ApiResult<bool>> deleteAppointment(qint64 id);
    // POST "/api/v1/appointments/medical-office/interval"; "succeeded" is not
    // read, and a failure carries status 500.
    QCoro::Task<ApiResult<Appointments>> getAppointmentsInInterval(QDateTime dateMin, QDateTime dateMax,
                                                                   qint64 practitionerId,
                                                                   QList<qint64> appointmentTypes);

    // GET "/api/v1/AppointmentTypes/<user id>", read as the interval query is.
    QCoro::Task<ApiResult<AppointmentTypes>> getAppointmentTypes(std::optional<qint64> userId);
    QCoro::Task<ApiResult<qint64>> createAppointmentType(AppointmentType type);
    QCoro::Task<ApiResult<bool>> updateAppointmentType(AppointmentType type);
    QCoro::Task<ApiResult<bool>> deleteAppointmentType(qint64 id);

    // The interval body: {"dateMin", "dateMax", "practitionerId", "appointmentTypes"}.
    static OrderedJson intervalBody(const QDateTime &dateMin, const QDateTime &dateMax, qint64 practitionerId,
                                    const QList<qint64> &appointmentTypes);
};
