#pragma once

#include "agenda/Appointment.h"
#include "agenda/calendar/CalendarController.h"

// The calendar's data source over the page's list of appointments. The page
// changes the list through these operations, each of which sends its notice.
class AppointmentCalendarDataSource : public CalendarDataSource
{
    Q_OBJECT

public:
    using CalendarDataSource::CalendarDataSource;

    int count() const override { return int(m_appointments.size()); }
    CalendarItem item(int index) const override;

    const Appointments &appointments() const { return m_appointments; }
    const Appointment &at(int index) const { return m_appointments.at(index); }
    int indexOfAppointment(qint64 id) const;

    // The appointment an item was made from, with the moved item's id and times.
    Appointment fromMovedItem(int index, const CalendarItem &moved) const;

    void reset(Appointments appointments);   // notice: reset
    void append(const Appointment &appointment); // notice: added
    // Removes the records with this id; notice: removed.
    void removeId(qint64 id);
    // Puts a record in place of the one with its id, where it stands; notice: reset.
    void replaceInPlace(const Appointment &appointment);

private:
    Appointments m_appointments;
};
