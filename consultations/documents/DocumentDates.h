#pragma once

#include "frame/net/Json.h"

#include <QDateTime>

#include <optional>

// The date-times of text prescriptions and letters: "2025-03-14 09:05:07.250",
// local time; a time kept in UTC ends in "Z", one read with an offset keeps it
// ("+01:00"); an absent one is the text "null".
namespace documentDates {

QString spacedText(const QDateTime &value);
QString spacedTextOrNull(const std::optional<QDateTime> &value);
// Absent, null or the text "null" give nothing; another text must be a date-time.
std::optional<QDateTime> readSpaced(const Json &object, const char *key);

} // namespace documentDates
