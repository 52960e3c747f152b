#pragma once

#include "patients/tracking/TrackingDataValue.h"

#include <optional>

// The two rules the tracking values of a consultation obey, as pure
// functions over a list of values.
namespace tracking {

// A decimal number with a point as separator and at least one digit: "-",
// "." and "72,5" do not read.
std::optional<double> readDecimal(const QString &text);
// A whole number: "175" reads, "175.5" does not.
std::optional<int> readWhole(const QString &text);

// The first row whose description, lower-cased and not trimmed, is the word;
// -1 when there is none.
int rowOf(const TrackingDataValues &values, const QString &lowerCaseWord);
inline int weightRow(const TrackingDataValues &values) { return rowOf(values, QStringLiteral("poids")); }
inline int heightRow(const TrackingDataValues &values) { return rowOf(values, QStringLiteral("taille")); }
inline int bmiRow(const TrackingDataValues &values) { return rowOf(values, QStringLiteral("imc")); }

// weight ÷ (height in metres)², with two digits after the point; nothing when
// a text does not read, or when the weight or the height is 0 or below.
std::optional<QString> bmiText(const QString &weight, const QString &height);
// The BMI text of the list's weight and height rows, when both are there and read.
std::optional<QString> bmiTextOf(const TrackingDataValues &values);

// The refusal of a value for this description, or nothing when it may be added.
std::optional<QString> duplicateRefusal(const TrackingDataValues &values, const QString &description);

} // namespace tracking
