#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Amounts in dirhams as the forms hold them. A value remembers whether it
// was whole, so that a typed 150 shows as 150 and an act's price as 150.0.
struct DhAmount
{
    double value = 0;
    bool whole = true;

    static DhAmount integer(qint64 v) { return {double(v), true}; }
    static DhAmount fraction(double v) { return {v, false}; }

    // "150", "150.0", "22.5": a whole value without decimals, any other with a
    // point and at least one decimal.
    QString text() const;

    bool operator==(const DhAmount &) const = default;
};

namespace money {

inline constexpr double largestAmount = 1'000'000.0;

inline const QString negativeMessage = QStringLiteral("Le montant ne peut pas être négatif.");
inline const QString invalidMessage = QStringLiteral("Le montant saisi n'est pas valide.");
inline const QString tooLargeMessage = QStringLiteral("Le montant ne peut pas dépasser 1\u202f000\u202f000 DH.");

// Dirhams to whole centimes, rounded to the nearest: 0.29 is 29 centimes
// although 0.29 × 100 is 28.999… in double precision. A value that is not
// finite gives 0; such a value is refused before it is ever sent.
qint64 toCentimes(double dirhams);

// The text a user typed: every "," becomes ".", blanks around and the
// no-break spaces that group thousands are ignored;
// an optional sign, digits, an optional point and decimals, an optional
// exponent. nullopt when the text is not such a number (the empty text too).
std::optional<DhAmount> read(const QString &text);

// Why an amount cannot be sent: negative, not finite, or above 1 000 000 DH.
std::optional<QString> problem(double dirhams);

} // namespace money
