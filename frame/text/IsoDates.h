#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringView>
#include <QTime>

#include <optional>

// The one way replies' dates are read. Digits are read in place: a reply of
// thousands of rows reads a date per row, and neither a regular expression nor
// a format string is cheap at that rate.
namespace isodates {

// Exactly "yyyy-MM-dd" with ASCII digits and a date that exists; an invalid
// QDate otherwise. The form formatIsoDate writes.
QDate readDay(QStringView text);

// A moment as written on the wire: yyyy-MM-dd, "T" or a blank,
// HH:mm[:ss[.fraction]] (a comma also separates the fraction, of which
// milliseconds are kept), then "Z", "±HH:mm", "±HHmm" or nothing. Blanks
// around it are ignored. Nothing when the text has another shape, or names a
// day, a time or an offset (beyond ±14 h) that does not exist.
struct Moment
{
    QDate date;
    QTime time;
    bool zoned = false;     // "Z" or an offset was written
    int offsetSeconds = 0;  // ahead of UTC, when zoned
};
std::optional<Moment> readMoment(QStringView text);

// The moment on this machine's clock: a zoned moment is converted, a moment
// without a zone is taken as local as it stands.
QDateTime localDateTime(const Moment &moment);

// What QDateTime::fromString gives for Qt::ISODateWithMs, else Qt::ISODate:
// the zone kept as written (UTC for "Z", an offset, or local time). An
// invalid QDateTime where neither reads it. The usual forms are read in place
// and yield the same value; other forms go to Qt's reader.
QDateTime readIsoDateTime(QStringView text);

// glibc stats the zone file at every local conversion while TZ is unset;
// pointing TZ at that same file makes it read the zone once for the run.
// Called once at start, before any thread runs: it changes the environment.
void pinLocalZone();

} // namespace isodates
