#pragma once

#include "agenda/Appointment.h"
#include "agenda/calendar/CalendarTiles.h"

#include <QPainter>
#include <QRectF>
#include <QStringList>

// How an appointment looks on the calendar: a rounded box in its type's
// colour with its start time ("9:05") and the patient's name, or the
// description when there is no patient, on at most four lines.
namespace appointmenttile {

void paint(QPainter &painter, const QRectF &bounds, const Appointment &appointment, bool compact);
// As a view asks for it; a dragged copy is see-through and shows the times
// it would take where it is dropped.
void paint(QPainter &painter, const QRectF &bounds, const Appointment &appointment, const TileLook &look);
// The text after the time.
QString title(const Appointment &appointment);
// "9:05": the hour without leading zero.
QString startText(const Appointment &appointment);
// The text colour that reads on a tile of this colour: white or near black.
QColor textColor(const QColor &background);
// The name laid out over `width`, its first line after `firstIndent`, on at
// most `maxLines` lines: a word wider than its line, and what the last line
// cannot hold, end with an ellipsis.
QStringList nameLines(const QString &name, double width, double firstIndent, int maxLines);

} // namespace appointmenttile
