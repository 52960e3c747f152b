#pragma once

#include "standin/StandinServer.h"

#include <optional>

namespace standin {

// Lenient readers of request bodies, for routes that answer a missing or
// mistyped key with their own refusal rather than a reader error.

// The text at `key`, or "" when absent or not a text.
QString textOf(const Json &body, const char *key);
// The text at `key`, or nothing when absent, empty or not a text.
std::optional<QString> optionalTextOf(const Json &body, const char *key);
// The number at `key` as an integer, or nothing when absent or not a number.
std::optional<int> intOf(const Json &body, const char *key);
// A text as the UTF-8 the JSON values hold.
std::string utf8(const QString &text);
// Whether `key` holds a whole number.
bool isInt(const Json &body, const char *key);
// A text as searches compare it: lower case, accents dropped ("Échographie"
// and "echo" meet).
QString searchKey(const QString &text);

} // namespace standin
