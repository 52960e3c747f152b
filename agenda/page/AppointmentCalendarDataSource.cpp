/*
 * Keeps the page's appointments and hands them to the calendar as items addressed by index. The
 * changing operations alter the list first and emit afterwards, so a listener that reads back sees
 * the new state.
 */
#include "agenda/page/AppointmentCalendarDataSource.h"

CalendarItem AppointmentCalendarDataSource::item(int index) const
{
    // The index must lie within the list; at() does not accept one outside it.
    const Appointment &a = m_appointments.at(index);
    return {a.id, a.startDate, a.endDate, a.description, a.isAllDay, appointmentColor(a), a.notes, a.place};
}

int AppointmentCalendarDataSource::indexOfAppointment(qint64 id) const
{
    for (int i = 0; i < m_appointments.size(); ++i)
        if (m_appointments[i].id == id)
            return i;
    return -1;
}

Appointment AppointmentCalendarDataSource::fromMovedItem(int index, const CalendarItem &moved) const
{
    // Works on a copy: the stored record stays unchanged until the caller puts the result back.
    Appointment a = m_appointments.at(index);
    a.id = moved.id;
    a.startDate = moved.start;
    a.endDate = moved.end;
    return a;
}

void AppointmentCalendarDataSource::reset(Appointments appointments)
{
    m_appointments = std::move(appointments);
    Q_EMIT itemsReset();
}

void AppointmentCalendarDataSource::append(const Appointment &appointment)
{
    m_appointments.append(appointment);
    // Sends the new record's index: appending to three records announces 3.
    Q_EMIT itemsAdded({int(m_appointments.size()) - 1});
}

void AppointmentCalendarDataSource::removeId(qint64 id)
{
    // An id that is not in the list sends no notice.
    if (m_appointments.removeIf([id](const Appointment &a) { return a.id == id; }) > 0)
        Q_EMIT itemsRemoved({id});
}

void AppointmentCalendarDataSource::replaceInPlace(const Appointment &appointment)
{
    const int index = indexOfAppointment(appointment.id);
    if (index < 0)
        return;
    m_appointments[index] = appointment;
    Q_EMIT itemsReset();
}
