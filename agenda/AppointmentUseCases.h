/*
 * Gives each appointment operation a class of its own, whose call() takes one parameter struct by
 * value and returns the repository's task directly. The classes keep nothing but a reference to
 * the repository, so the repository must outlive them and whatever work it still has running for
 * them.
 */
#pragma once

#include "agenda/AppointmentRepository.h"

struct CreateAppointmentParams
{
    Appointment appointment;
};
struct UpdateAppointmentParams
{
    Appointment appointment;
};
struct DeleteAppointmentParams
{
    qint64 id = 0;
};
struct AppointmentIntervalQuery
{
    QDateTime dateMin;
    QDateTime dateMax;
    qint64 practitionerId = 0;
    QList<qint64> appointmentTypes;
};

// The four appointment use cases hand the repository's result back unchanged:
// the data source already turned every error into a failed result.
class CreateAppointment
{
public:
    explicit CreateAppointment(AppointmentRepository &repository) : m_repository(repository) {}
    // Not a coroutine itself: params is destroyed when call() returns, possibly before the task
    // has finished, so the repository's side must own the appointment it goes on using.
    QCoro::Task<ApiResult<qint64>> call(CreateAppointmentParams params) { return m_repository.create(std::move(params.appointment)); }

private:
    AppointmentRepository &m_repository;
};

class UpdateAppointment
{
public:
    explicit UpdateAppointment(AppointmentRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<bool>> call(UpdateAppointmentParams params) { return m_repository.update(std::move(params.appointment)); }

private:
    AppointmentRepository &m_repository;
};

class DeleteAppointment
{
public:
    explicit DeleteAppointment(AppointmentRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<bool>> call(DeleteAppointmentParams params) { return m_repository.remove(params.id); }

private:
    AppointmentRepository &m_repository;
};

class GetAppointmentsInInterval
{
public:
    explicit GetAppointmentsInInterval(AppointmentRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<Appointments>> call(AppointmentIntervalQuery query)
    {
        // The dates and the type list are moved because query is this call's own copy; the
        // caller's query is left as it was.
        return m_repository.inInterval(std::move(query.dateMin), std::move(query.dateMax), query.practitionerId,
                                       std::move(query.appointmentTypes));
    }

private:
    AppointmentRepository &m_repository;
};
