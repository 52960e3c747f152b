/*
 * Turns dates, times, numbers and amounts into text, and makes local identifiers. The QDateTime
 * overloads reduce to the QDate and QTime versions, and the number functions share grouped() for
 * the thousands. Separators are written in the code rather than taken from the system locale. Only
 * generateLocalId() carries state that changes from one call to the next.
 */
#include "frame/text/Formats.h"

#include <QLocale>
#include <QRegularExpression>
#include <QRandomGenerator>

#include <algorithm>
#include <bitset>
#include <cmath>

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
    // The digit writer below has room for four year digits and no sign, so other years take the
    // padded path.
    if (year < 0 || year > 9999)
        return pad2(day) + QLatin1Char('/') + pad2(month) + QLatin1Char('/')
            + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    // Written digit by digit: lists of thousands of patients format a date per row.
    QString text(10, QLatin1Char('/'));
    // The text starts as ten slashes, so positions 2 and 5 are already right and are skipped.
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

namespace {

// Digits with the group separator every three from the right; a leading sign kept.
QString grouped(const QString &digits)
{
    const bool negative = digits.startsWith(QLatin1Char('-'));
    const QString bare = negative ? digits.mid(1) : digits;
    QString out;
    for (qsizetype i = 0; i < bare.size(); ++i) {
        // Looks at how many digits are still to come: in "1250" three remain at i = 1, so the
        // separator goes before the 2.
        if (i > 0 && (bare.size() - i) % 3 == 0)
            out += QChar(0x202F);
        out += bare[i];
    }
    return negative ? QLatin1Char('-') + out : out;
}

} // namespace

QString formatNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // QString::number() writes a point whatever the locale; 1250.5 with two decimals becomes
    // "1250.50", then "1 250,50".
    const QString fixed = QString::number(value, 'f', decimals);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    if (point < 0)
        return grouped(fixed);
    return grouped(fixed.left(point)) + QLatin1Char(',') + fixed.mid(point + 1);
}

QString formatWhole(qint64 value)
{
    return grouped(QString::number(value));
}

QString formatDecimalText(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d+))?$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = decimal.match(trimmed);
    if (!match.hasMatch())
        return text;
    // Works on the text without a double in between, so "72.50" keeps its last zero and long
    // decimals are not rounded.
    const QString whole = grouped(match.captured(2));
    const QString fraction = match.captured(3);
    return match.captured(1) + whole + (fraction.isEmpty() ? QString() : QLatin1Char(',') + fraction);
}

QString formatAmount(double amount)
{
    return formatNumber(amount, 2);
}

QString formatWholeAmount(qint64 amount)
{
    return formatWhole(amount) + QStringLiteral(",00");
}

QString generateLocalId()
{
    // Two identifiers can only meet within one millisecond (the millisecond
    // part has a fixed length), so the tails drawn in the current millisecond
    // are remembered; the clock never goes backwards here.
    static qint64 lastMs = 0;
    static std::bitset<1000> usedTails;
    // If the clock steps back, lastMs is used again and the remembered tails still apply.
    qint64 now = std::max(QDateTime::currentMSecsSinceEpoch(), lastMs);
    if (now != lastMs) {
        lastMs = now;
        usedTails.reset();
    }
    // After 1000 identifiers in one millisecond the stamp moves one ahead; std::max holds it there
    // until the clock catches up.
    if (usedTails.all()) {
        lastMs = ++now;
        usedTails.reset();
    }
    quint32 tail = QRandomGenerator::global()->bounded(1000u);
    // At least one tail is free here, so the search ends; it wraps from 999 to 0.
    while (usedTails.test(tail))
        tail = (tail + 1) % 1000u;
    usedTails.set(tail);
    return QString::number(now) + QString::number(tail);
}
