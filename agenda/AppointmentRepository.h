/*
 * Stands between the appointment use cases and the network, as the owner of the data source that
 * does the work. The data source's operations on appointment types are not offered here.
 */
#pragma once

#include "agenda/AppointmentRemoteDataSource.h"

#include <memory>

// Forwards the appointment operations to its data source unchanged.
class AppointmentRepository
{
public:
    // Takes ownership of the source, which must not be null: the methods below use it unchecked.
    explicit AppointmentRepository(std::unique_ptr<AppointmentRemoteDataSource> source) : m_source(std::move(source)) {}

    // The returned task keeps working on the data source owned here, so the repository must live
    // until it finishes.
    QCoro::Task<ApiResult<qint64>> create(Appointment appointment) { return m_source->createAppointment(std::move(appointment)); }
    QCoro::Task<ApiResult<bool>> update(Appointment appointment) { return m_source->updateAppointment(std::move(appointment)); }
    QCoro::Task<ApiResult<bool>> remove(qint64 id) { return m_source->deleteAppointment(id); }
    QCoro::Task<ApiResult<Appointments>> inInterval(QDateTime dateMin, QDateTime dateMax, qint64 practitionerId,
                                                    QList<qint64> appointmentTypes)
    {
        return m_source->getAppointmentsInInterval(std::move(dateMin), std::move(dateMax), practitionerId,
                                                   std::move(appointmentTypes));
    }

private:
    std::unique_ptr<AppointmentRemoteDataSource> m_source;
};
