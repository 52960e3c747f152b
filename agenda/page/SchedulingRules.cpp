/*
 * Turns the raw times of a drop, a resize or a tap into the times to store, working only from its
 * arguments and the loaded list. A start that falls into another appointment is pushed to that
 * one's end; a start that hits nothing is rounded up to the quarter hour. An end that falls into
 * one is pulled back to its start. The length rules come last, since a push or a pull can leave
 * the end at or before the start.
 */
#include "agenda/page/SchedulingRules.h"

namespace scheduling {

namespace {

bool isCandidate(const Appointment &o, std::optional<qint64> practitionerId, const QDateTime &t)
{
    // An unset practitioner on either side matches nothing, so such an appointment neither blocks
    // nor is blocked.
    return o.practitionerId && practitionerId && *o.practitionerId == *practitionerId
        && o.startDate.date() == t.date();
}

} // namespace

QDateTime snapUpToQuarterHour(const QDateTime &t)
{
    const int r = t.time().minute() % quarterHourMinutes;
    if (r == 0)
        return t;
    // 10:52 gives r = 7, so 8 minutes are added and the result is 11:00.
    return t.addSecs(qint64(quarterHourMinutes - r) * 60);
}

std::optional<QDateTime> findConflictEndForStart(const Appointments &loaded, std::optional<qint64> practitionerId,
                                                 const QDateTime &t, qint64 movingId)
{
    for (const Appointment &o : loaded)
        if (isCandidate(o, practitionerId, t) && o.id != movingId && o.startDate.addSecs(-60 * marginMinutes) < t
            && t < o.endDate)
            return o.endDate;
    return std::nullopt;
}

std::optional<QDateTime> findConflictEndForTap(const Appointments &loaded, std::optional<qint64> practitionerId,
                                               const QDateTime &t)
{
    for (const Appointment &o : loaded)
        if (isCandidate(o, practitionerId, t) && o.startDate.addSecs(-60 * marginMinutes) < t && t < o.endDate)
            return o.endDate;
    return std::nullopt;
}

std::optional<QDateTime> findConflictStartForEnd(const Appointments &loaded, std::optional<qint64> practitionerId,
                                                 const QDateTime &t, qint64 movingId)
{
    // Both bounds are strict: against 10:00 to 10:30, an end at 10:00 is free, while one at 10:30
    // is still below 10:31 and is pulled to 10:00.
    for (const Appointment &o : loaded)
        if (isCandidate(o, practitionerId, t) && o.id != movingId && o.startDate < t
            && t < o.endDate.addSecs(60 * marginMinutes))
            return o.startDate;
    return std::nullopt;
}

Times moved(const Appointments &loaded, std::optional<qint64> practitionerId, const Appointment &moving,
            const QDateTime &dropTime)
{
    const qint64 lengthMs = moving.startDate.msecsTo(moving.endDate);
    QDateTime start = findConflictEndForStart(loaded, practitionerId, dropTime, moving.id)
                          .value_or(snapUpToQuarterHour(dropTime));
    QDateTime end = start.addMSecs(lengthMs);
    if (auto pulled = findConflictStartForEnd(loaded, practitionerId, end, moving.id))
        end = *pulled;
    // A start rounded to 10:15 with an end pulled to 10:10 would run backwards; the end then
    // becomes 10:30.
    if (start >= end)
        end = start.addSecs(60 * minimumMinutes);
    return {start, end};
}

Times resized(const Appointments &loaded, std::optional<qint64> practitionerId, const Appointment &resizing,
              const QDateTime &newStart, const QDateTime &newEnd)
{
    QDateTime start = newStart;
    // An edge that was not dragged keeps its stored time, neither tested nor rounded.
    if (start != resizing.startDate)
        start = findConflictEndForStart(loaded, practitionerId, start, resizing.id).value_or(snapUpToQuarterHour(start));
    QDateTime end = newEnd;
    if (end != resizing.endDate)
        end = findConflictStartForEnd(loaded, practitionerId, end, resizing.id).value_or(snapUpToQuarterHour(end));
    if (start >= end)
        end = start.addSecs(60 * minimumMinutes);
    const qint64 minutes = start.secsTo(end) / 60;
    // 38 minutes give (38 + 2) / 5 = 8 units, so 40; 37 give 7 units, so 35. A gap under 3 minutes
    // gives 0 units, which the floor below lifts to 5.
    const qint64 units = (minutes + resizeUnitMinutes / 2) / resizeUnitMinutes; // rounded to the nearest
    qint64 length = units * resizeUnitMinutes;
    if (length < resizeUnitMinutes)
        length = resizeUnitMinutes;
    return {start, start.addSecs(length * 60)};
}

Times tapped(const Appointments &loaded, std::optional<qint64> practitionerId, const QDateTime &tapTime)
{
    const QDateTime start = findConflictEndForTap(loaded, practitionerId, tapTime).value_or(snapUpToQuarterHour(tapTime));
    return {start, start.addSecs(60 * tappedLengthMinutes)};
}

} // namespace scheduling
