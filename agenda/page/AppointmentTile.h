#pragma once

#include "agenda/Appointment.h"

#include <QPainter>
#include <QRectF>

// How an appointment looks on the calendar: a rounded box in its type's
// colour with its start time ("9:05") and the patient's name, or the
// description when there is no patient, on at most four lines.
namespace appointmenttile {

void paint(QPainter &painter, const QRectF &bounds, const Appointment &appointment, bool compact);
// The text after the time.
QString title(const Appointment &appointment);
// "9:05": the hour without leading zero.
QString startText(const Appointment &appointment);

} // namespace appointmenttile
