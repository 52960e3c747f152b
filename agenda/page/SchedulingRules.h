#pragma once

#include "agenda/Appointment.h"

#include <QDateTime>

#include <optional>

// How the raw times of a tap, a drag or a resize become the stored times:
// up to the quarter hour, out of another appointment of the same practitioner
// on the same day, at least a quarter of an hour long, resized lengths by five
// minutes. The rules read the loaded list in its order; the first conflict
// found decides, and a pushed or pulled time is not tested again.
namespace scheduling {

inline constexpr int quarterHourMinutes = 15;
inline constexpr int marginMinutes = 1;
inline constexpr int minimumMinutes = 15;
inline constexpr int resizeUnitMinutes = 5;
inline constexpr int tappedLengthMinutes = 30;

QDateTime snapUpToQuarterHour(const QDateTime &t);

// The end of the first appointment that a start at t would fall into
// (o.start - 1 min < t < o.end), not counting the moving one.
std::optional<QDateTime> findConflictEndForStart(const Appointments &loaded, std::optional<qint64> practitionerId,
                                                 const QDateTime &t, qint64 movingId);
// The same for a tap: no appointment is left out.
std::optional<QDateTime> findConflictEndForTap(const Appointments &loaded, std::optional<qint64> practitionerId,
                                               const QDateTime &t);
// The start of the first appointment that an end at t would fall into
// (o.start < t < o.end + 1 min), not counting the moving one.
std::optional<QDateTime> findConflictStartForEnd(const Appointments &loaded, std::optional<qint64> practitionerId,
                                                 const QDateTime &t, qint64 movingId);

struct Times
{
    QDateTime start;
    QDateTime end;
    bool operator==(const Times &) const = default;
};

// A drop of `moving` at `dropTime`.
Times moved(const Appointments &loaded, std::optional<qint64> practitionerId, const Appointment &moving,
            const QDateTime &dropTime);
// A resize of `resizing` to the reported start and end.
Times resized(const Appointments &loaded, std::optional<qint64> practitionerId, const Appointment &resizing,
              const QDateTime &newStart, const QDateTime &newEnd);
// The start and end of an appointment created by a tap.
Times tapped(const Appointments &loaded, std::optional<qint64> practitionerId, const QDateTime &tapTime);

} // namespace scheduling
