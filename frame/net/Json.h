#pragma once

#include "frame/core/AppError.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Only the names: a header that declares readers and writers needs no more.
// Files that read or write values include <nlohmann/json.hpp> (the shared
// precompiled header carries it too).
#include <nlohmann/json_fwd.hpp>

#include <optional>

// The wire format. Replies are read with `Json` through the strict readers
// below; bodies we send are written as `OrderedJson` so that their keys keep
// the order the back-end documents.
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Lets nlohmann read and write QString directly: `OrderedJson{{"name", someQString}}`.
void to_json(Json &j, const QString &s);
void to_json(OrderedJson &j, const QString &s);
void from_json(const Json &j, QString &s);

// A value of the wrong type or a missing key in a reply.
class JsonError : public AppError
{
public:
    using AppError::AppError;
};

namespace json {

// The most a reply may hold: deeper nesting or a larger body is refused
// before anything is built from it, since copying or writing out a deep tree
// recurses and would overflow the stack.
inline constexpr int maxDepth = 64;
inline constexpr qsizetype maxBodyBytes = qsizetype(32) * 1024 * 1024;

// Parses a reply body. Invalid JSON, nesting deeper than maxDepth and bodies
// over maxBodyBytes raise JsonError.
Json parse(const QByteArray &bytes);
// The text of a refused body, shared with the client that stops a download
// once it outgrows the limit.
QString unreadableText();
QString tooLargeText();
QByteArray dump(const OrderedJson &value);

const Json &requireObject(const Json &value, const char *what = "réponse");
const Json &require(const Json &object, const char *key);
// A whole number written as 5.0 still counts as an integer. A number outside
// the target type's range is refused, never wrapped or truncated.
qint64 requireInt64(const Json &object, const char *key);
int requireInt(const Json &object, const char *key);
double requireNumber(const Json &object, const char *key);
bool requireBool(const Json &object, const char *key);
QString requireString(const Json &object, const char *key);
QStringList requireStringList(const Json &object, const char *key);
const Json &requireArray(const Json &object, const char *key);
const Json &requireObject(const Json &object, const char *key, std::nullptr_t);

// Absent keys and null read as std::nullopt; a present value of another type raises.
std::optional<qint64> optionalInt64(const Json &object, const char *key);
std::optional<int> optionalInt(const Json &object, const char *key);
std::optional<double> optionalNumber(const Json &object, const char *key);
std::optional<bool> optionalBool(const Json &object, const char *key);
std::optional<QString> optionalString(const Json &object, const char *key);

// Conversions of single values, with the same rules.
bool isInteger(const Json &value);
qint64 toInt64(const Json &value, const char *what);
int toInt(const Json &value, const char *what);
QString toString(const Json &value, const char *what);

// Nullable writers: an absent value is written as null.
OrderedJson orNull(const std::optional<QString> &value);
OrderedJson orNull(const std::optional<int> &value);
OrderedJson orNull(const std::optional<qint64> &value);
OrderedJson orNull(const std::optional<double> &value);
OrderedJson orNull(const std::optional<bool> &value);

} // namespace json
