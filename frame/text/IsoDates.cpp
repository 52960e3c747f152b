/*
 * Parses ISO 8601 dates and times by character position. dayAt() and digits() do the reading;
 * readMoment() builds on them and returns the fields with their offset, or nothing if a part is
 * malformed. localDateTime() turns that result into local time, while readIsoDateTime() keeps the
 * zone given in the text and passes unusual forms on to Qt. pinLocalZone() stands apart and only
 * touches the process environment.
 */
#include "frame/text/IsoDates.h"

#include <QTimeZone>

namespace isodates {

namespace {

// Reads count ASCII digits at pos; -1 if any is not one.
int digits(QStringView text, qsizetype pos, int count)
{
    // Callers may pass a position near or past the end: they get -1, which they treat as
    // malformed, instead of a read outside the view.
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + int(c - u'0');
    }
    return value;
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

QDate dayAt(QStringView text)
{
    // Only the first ten characters are read, so a full timestamp may be passed; readDay() insists
    // on exactly ten.
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day);
}

} // namespace

QDate readDay(QStringView text)
{
    return text.size() == 10 ? dayAt(text) : QDate();
}

std::optional<Moment> readMoment(QStringView text)
{
    text = text.trimmed();
    // Sixteen characters is the shortest form, "yyyy-MM-ddTHH:mm", and keeps the fixed positions
    // up to 15 inside the text.
    if (text.size() < 16 || (text[10] != u'T' && text[10] != u' '))
        return std::nullopt;
    Moment m;
    m.date = dayAt(text);
    if (!m.date.isValid())
        return std::nullopt;
    const int hour = digits(text, 11, 2);
    if (hour < 0 || text[13] != u':')
        return std::nullopt;
    const int minute = digits(text, 14, 2);
    if (minute < 0)
        return std::nullopt;
    qsizetype pos = 16;
    int second = 0;
    int msec = 0;
    if (pos < text.size() && text[pos] == u':') {
        second = digits(text, pos + 1, 2);
        if (second < 0)
            return std::nullopt;
        pos += 3;
        if (pos < text.size() && (text[pos] == u'.' || text[pos] == u',')) {
            ++pos;
            // Marks where the fraction starts: ".5" gives 500, as missing digits count as zero,
            // and ".1234567" gives 123.
            const qsizetype first = pos;
            while (pos < text.size() && isDigit(text[pos]))
                ++pos;
            if (pos == first)
                return std::nullopt;
            // Milliseconds are the first three digits; later ones are dropped.
            for (qsizetype i = first; i < first + 3; ++i)
                msec = msec * 10 + (i < pos ? int(text[i].unicode() - u'0') : 0);
        }
    }
    // Ranges are checked here: hour 24 or second 60 makes the time invalid.
    m.time = QTime(hour, minute, second, msec);
    if (!m.time.isValid())
        return std::nullopt;
    if (pos == text.size())
        return m;
    const QChar sign = text[pos];
    if (sign == u'Z') {
        if (pos + 1 != text.size())
            return std::nullopt;
        m.zoned = true;
        return m;
    }
    if (sign != u'+' && sign != u'-')
        return std::nullopt;
    const int offsetHours = digits(text, pos + 1, 2);
    qsizetype minutesAt = pos + 3;
    // The colon is optional: "+05:30" and "+0530" both give 5 * 3600 + 30 * 60 = 19800 seconds.
    // Hours alone, as in "+05", are refused.
    if (minutesAt < text.size() && text[minutesAt] == u':')
        ++minutesAt;
    const int offsetMinutes = digits(text, minutesAt, 2);
    if (offsetHours < 0 || offsetMinutes < 0 || minutesAt + 2 != text.size())
        return std::nullopt;
    const int offset = offsetHours * 3600 + offsetMinutes * 60;
    // No zone lies further from UTC: such a moment would lose its offset
    // and be shown at another time.
    if (offset > 14 * 3600)
        return std::nullopt;
    m.zoned = true;
    m.offsetSeconds = sign == u'-' ? -offset : offset;
    return m;
}

QDateTime localDateTime(const Moment &moment)
{
    // Without a zone the fields are taken as local time already; with one, they are converted from
    // that offset.
    if (!moment.zoned)
        return QDateTime(moment.date, moment.time);
    return QDateTime(moment.date, moment.time, Qt::OffsetFromUTC, moment.offsetSeconds).toLocalTime();
}

QDateTime readIsoDateTime(QStringView text)
{
    // The forms the back-ends write: yyyy-MM-ddTHH:mm:ss, then ".zzz" or
    // nothing, then "Z", "±HH:mm" or nothing. Qt reads them to the same value.
    const qsizetype size = text.size();
    // Only the shape is tested here; readMoment() checks the values. In
    // "2024-03-05T10:20:30.123+01:00" pos goes from 19 to 23, and the offset fills the last six
    // characters with its colon at 26.
    const bool usual = size >= 19 && isDigit(text[0]) && text[10] == u'T' && text[16] == u':'
        && [&] {
               qsizetype pos = 19;
               if (pos < size && text[pos] == u'.') {
                   if (digits(text, pos + 1, 3) < 0 || (pos + 4 < size && isDigit(text[pos + 4])))
                       return false;
                   pos += 4;
               }
               if (pos == size)
                   return true;
               if (text[pos] == u'Z')
                   return pos + 1 == size;
               return (text[pos] == u'+' || text[pos] == u'-') && pos + 6 == size && text[pos + 3] == u':';
           }();
    if (usual) {
        if (const std::optional<Moment> m = readMoment(text)) {
            if (!m->zoned)
                return QDateTime(m->date, m->time);
            if (text[size - 1] == u'Z')
                return QDateTime(m->date, m->time, Qt::UTC);
            return QDateTime(m->date, m->time, Qt::OffsetFromUTC, m->offsetSeconds);
        }
    }
    // Reached by unusual texts and by usual ones readMoment() refused; the result is invalid if Qt
    // cannot read them either.
    const QString copy = text.toString();
    QDateTime moment = QDateTime::fromString(copy, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(copy, Qt::ISODate);
    return moment;
}

void pinLocalZone()
{
#if defined(Q_OS_LINUX)
    // With TZ unset, glibc checks /etc/localtime again on conversions to local time; naming the
    // file avoids that. A TZ already set is kept.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
}

} // namespace isodates
