#include "frame/text/Formats.h"

#include <QLocale>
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
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (year < 0 || year > 9999)
        return pad2(day) + QLatin1Char('/') + pad2(month) + QLatin1Char('/')
            + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    // Written digit by digit: lists of thousands of patients format a date per row.
    QString text(10, QLatin1Char('/'));
    QChar *out = text.data();
    const auto digit = [](int value) { return QChar(u'0' + value); };
    out[0] = digit(day / 10);
    out[1] = digit(day % 10);
    out[3] = digit(month / 10);
    out[4] = digit(month % 10);
    out[6] = digit(year / 1000);
    out[7] = digit(year / 100 % 10);
    out[8] = digit(year / 10 % 10);
    out[9] = digit(year % 10);
    return text;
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

QString formatAmount(double amount)
{
    return QLocale(QLocale::French).toString(amount, 'f', 2);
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
