#include "frame/text/Formats.h"

#include <QRandomGenerator>

#include <algorithm>
#include <bitset>

namespace {

QString pad2(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString formatDate(const QDate &date)
{
    return pad2(date.day()) + QLatin1Char('/') + pad2(date.month()) + QLatin1Char('/')
        + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString formatDate(const QDateTime &dateTime)
{
    return formatDate(dateTime.date());
}

QString formatTime(const QTime &time)
{
    return pad2(time.hour()) + QLatin1Char(':') + pad2(time.minute());
}

QString formatTime(const QDateTime &dateTime)
{
    return formatTime(dateTime.time());
}

QString formatIsoDate(const QDate &date)
{
    return QString::number(date.year()) + QLatin1Char('-') + pad2(date.month()) + QLatin1Char('-') + pad2(date.day());
}

QString formatIsoDate(const QDateTime &dateTime)
{
    return formatIsoDate(dateTime.date());
}

QString generateLocalId()
{
    // Two identifiers can only meet within one millisecond (the millisecond
    // part has a fixed length), so the tails drawn in the current millisecond
    // are remembered; the clock never goes backwards here.
    static qint64 lastMs = 0;
    static std::bitset<1000> usedTails;
    qint64 now = std::max(QDateTime::currentMSecsSinceEpoch(), lastMs);
    if (now != lastMs) {
        lastMs = now;
        usedTails.reset();
    }
    if (usedTails.all()) {
        lastMs = ++now;
        usedTails.reset();
    }
    quint32 tail = QRandomGenerator::global()->bounded(1000u);
    while (usedTails.test(tail))
        tail = (tail + 1) % 1000u;
    usedTails.set(tail);
    return QString::number(now) + QString::number(tail);
}
