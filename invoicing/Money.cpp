/*
 * Converts amounts between typed text, doubles in dirhams and whole centimes, and says why an
 * amount cannot be sent. `read` may return an infinite value, which `problem` then refuses.
 */
#include "invoicing/Money.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

QString DhAmount::text() const
{
    // The bound keeps the cast in range and stays under 2^53, below which a double holds every
    // integer exactly.
    if (whole && std::isfinite(value) && std::fabs(value) < 9.0e15)
        return QString::number(qint64(value));
    if (!std::isfinite(value))
        return QString::number(value);
    // Even the longest fixed form of a double stays under 350 characters, so the conversion cannot
    // run out of room.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString out = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (!out.contains(QLatin1Char('.')))
        out += QStringLiteral(".0");
    return out;
}

namespace money {

qint64 toCentimes(double dirhams)
{
    if (!std::isfinite(dirhams))
        return 0;
    return std::llround(dirhams * 100.0);
}

std::optional<DhAmount> read(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:(\\d+)(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    // The amounts are shown grouped by thousands ("1 250,00"): the groups' blanks are no part of the number.
    QString cleaned = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
    // "1 250,00" grouped with a no-break space becomes "1250.00"; an ordinary space inside the
    // number stays and makes the match fail.
    cleaned.remove(QChar(0x202F)).remove(QChar(0x00A0));
    const QRegularExpressionMatch match = number.match(cleaned);
    if (!match.hasMatch())
        return std::nullopt;
    const QByteArray latin = cleaned.toLatin1();
    double value = 0;
    const char *begin = latin.constData();
    // `std::from_chars` does not accept a leading plus sign.
    if (*begin == '+')
        ++begin;
    const auto parsed = std::from_chars(begin, latin.constData() + latin.size(), value);
    // For a number too large, such as 1e999, `from_chars` leaves `value` untouched, so infinity is
    // set by hand.
    if (parsed.ec == std::errc::result_out_of_range)
        value = cleaned.startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
    else if (parsed.ec != std::errc())
        return std::nullopt;
    // Only plain digits stay whole; a point or an exponent makes a fraction.
    const bool whole = match.captured(2).isEmpty() && match.captured(3).isEmpty() && !cleaned.contains(QLatin1Char('.'));
    return DhAmount{value, whole};
}

std::optional<QString> problem(double dirhams)
{
    // Tested first because NaN fails both comparisons below and would pass as sendable. The
    // largest amount itself is allowed.
    if (!std::isfinite(dirhams))
        return invalidMessage;
    if (dirhams < 0)
        return negativeMessage;
    if (dirhams > largestAmount)
        return tooLargeMessage;
    return std::nullopt;
}

} // namespace money
