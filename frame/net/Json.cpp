/*
 * Turns reply bodies into checked values and values into request bodies. A reply goes through
 * parse, which refuses bad bodies before building a tree, and then through readers that look a key
 * up, check its type and convert it. The require readers raise on an absent key, the optional ones
 * give nullopt, and both share the same conversions, so a number obeys one set of rules
 * everywhere. Refusals are raised as JsonError, with a French text that names the key where one is
 * known.
 */
#include "frame/net/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

void to_json(Json &j, const QString &s)
{
    // Going through std::string stores plain UTF-8 text; assigning the QString itself would call
    // this function again without end.
    j = s.toStdString();
}

void to_json(OrderedJson &j, const QString &s)
{
    j = s.toStdString();
}

void from_json(const Json &j, QString &s)
{
    // No key is known at this point, so an error can only name the value by this general word.
    s = json::toString(j, "texte");
}

namespace json {

namespace {

[[noreturn]] void missing(const char *key)
{
    throw JsonError(QStringLiteral("Réponse du serveur incomplète\u00a0: la clé «\u00a0%1\u00a0» est absente.")
                        .arg(QString::fromUtf8(key)));
}

[[noreturn]] void wrongType(const char *what, const char *expected)
{
    // Both texts go in through one arg call, so a "%2" inside the name is not taken for a place to
    // fill.
    throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0%1\u00a0» devrait être %2.")
                        .arg(QString::fromUtf8(what), QString::fromUtf8(expected)));
}

[[noreturn]] void outOfRange(const char *what)
{
    throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0%1\u00a0» est un nombre hors des limites admises.")
                        .arg(QString::fromUtf8(what)));
}

// Gives null for an absent key but raises when the parent is no object. A key that holds JSON null
// is found, so callers must tell the two apart. The pointer leads into the parent and lasts no
// longer than it.
const Json *find(const Json &object, const char *key)
{
    if (!object.is_object())
        wrongType(key, "dans un objet");
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

QString unreadableText()
{
    return QStringLiteral("Réponse du serveur illisible\u00a0: le contenu n'est pas du JSON valide.");
}

QString tooLargeText()
{
    return QStringLiteral("Réponse du serveur illisible\u00a0: le contenu dépasse %1 Mo.").arg(maxBodyBytes / (1024 * 1024));
}

namespace {

// Walks the body once for its bracket depth. nlohmann's parser is iterative,
// but a callback to stop it makes it walk the parent array each time an object
// closes: a reply of many objects then costs the square of its length. Only
// quotes and backslashes matter to know whether a bracket is inside a text.
// A stray closing bracket ends the walk: the body is not JSON, and the parse
// that follows says so before reaching any depth.
bool nestsDeeperThan(const QByteArray &bytes, int limit)
{
    // Counts the brackets open at this point, not all those seen: [[],[]] peaks at 2. Square and
    // curly brackets share the count, because only depth matters here; whether they match is left
    // to the parser.
    int depth = 0;
    bool inText = false;
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    for (; p != end; ++p) {
        const char c = *p;
        if (inText) {
            // In the text "a\"]" the backslash makes the walk skip the quote, so the bracket after
            // it is still text and leaves the depth alone.
            if (c == '\\') {
                // The escaped character, a quote included, is part of the text.
                if (++p == end)
                    break;
            } else if (c == '"') {
                inText = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inText = true;
            break;
        case '[':
        case '{':
            // The limit itself is allowed: with 64, the 64th open bracket passes and the 65th ends
            // the walk.
            if (++depth > limit)
                return true;
            break;
        case ']':
        case '}':
            if (--depth < 0)
                return false;
            break;
        default:
            break;
        }
    }
    // A body cut short, with brackets or a text left open, also ends here; the parser refuses it.
    return false;
}

} // namespace

Json parse(const QByteArray &bytes)
{
    // Checked first, so the depth walk never runs over more than 32 MiB. A body of exactly
    // 33554432 bytes still passes.
    if (bytes.size() > maxBodyBytes)
        throw JsonError(tooLargeText());
    // Refused before any tree exists: copying or dumping a deep tree recurses.
    if (nestsDeeperThan(bytes, maxDepth))
        throw JsonError(QStringLiteral("Réponse du serveur illisible\u00a0: le contenu est imbriqué sur plus de %1 niveaux.")
                            .arg(maxDepth));
    // The last argument turns nlohmann's own exceptions off: bad input comes back as a discarded
    // value, which becomes a JsonError like the other refusals.
    Json value = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (value.is_discarded())
        throw JsonError(unreadableText());
    return value;
}

QByteArray dump(const OrderedJson &value)
{
    const std::string text = value.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

const Json &requireObject(const Json &value, const char *what)
{
    if (!value.is_object())
        wrongType(what, "un objet JSON");
    return value;
}

// The reference leads into the parent, which must outlive it. A null value passes here as present;
// the typed readers refuse it by its type.
const Json &require(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value)
        missing(key);
    return *value;
}

bool isInteger(const Json &value)
{
    if (value.is_number_integer())
        return true;
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The bound lies below 2^53 (9007199254740992), so a whole double under it is exact and
        // converts without loss. 5.0 passes, 5.5 fails the floor test, and 9.0e15 itself is
        // refused.
        return std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15;
    }
    return false;
}

qint64 toInt64(const Json &value, const char *what)
{
    // Must come before the test for integers below, which is also true of unsigned values and
    // would let a large one wrap.
    if (value.is_number_unsigned()) {
        // 18446744073709551615 must not come back as -1.
        const quint64 v = value.get<quint64>();
        if (v > quint64(std::numeric_limits<qint64>::max()))
            outOfRange(what);
        return qint64(v);
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    // Only a float can still pass here, so 5.0 gives 5.
    if (isInteger(value))
        return qint64(value.get<double>());
    // 1e16 is whole but past the bound of isInteger, so it is reported as out of range; 5.5 falls
    // through to the wrong type.
    if (value.is_number_float())
        // A whole number too large for a double to hold exactly.
        if (const double d = value.get<double>(); std::isfinite(d) && std::floor(d) == d)
            outOfRange(what);
    wrongType(what, "un nombre entier");
}

QString toString(const Json &value, const char *what)
{
    if (!value.is_string())
        wrongType(what, "un texte");
    return QString::fromStdString(value.get_ref<const std::string &>());
}

qint64 requireInt64(const Json &object, const char *key)
{
    return toInt64(require(object, key), key);
}

int toInt(const Json &value, const char *what)
{
    // Read at 64 bits first, so that the range test sees the full number before it is narrowed.
    const qint64 v = toInt64(value, what);
    // 4294967301 must not come back as 5.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        outOfRange(what);
    return int(v);
}

int requireInt(const Json &object, const char *key)
{
    return toInt(require(object, key), key);
}

double requireNumber(const Json &object, const char *key)
{
    const Json &value = require(object, key);
    // Accepts integers too: 5 reads as 5.0.
    if (!value.is_number())
        wrongType(key, "un nombre");
    return value.get<double>();
}

bool requireBool(const Json &object, const char *key)
{
    const Json &value = require(object, key);
    if (!value.is_boolean())
        wrongType(key, "un booléen");
    return value.get<bool>();
}

QString requireString(const Json &object, const char *key)
{
    return toString(require(object, key), key);
}

QStringList requireStringList(const Json &object, const char *key)
{
    const Json &value = requireArray(object, key);
    // Items are checked one by one under the list's key: a single null or number among them
    // raises, and no partial list is returned.
    QStringList list;
    list.reserve(qsizetype(value.size()));
    for (const Json &item : value)
        list.append(toString(item, key));
    return list;
}

const Json &requireArray(const Json &object, const char *key)
{
    const Json &value = require(object, key);
    if (!value.is_array())
        wrongType(key, "une liste");
    return value;
}

// The unnamed last parameter only sets this overload apart from the one that checks a value
// itself, whose other parameters have the same types. Callers pass nullptr to look a key up.
const Json &requireObject(const Json &object, const char *key, std::nullptr_t)
{
    const Json &value = require(object, key);
    if (!value.is_object())
        wrongType(key, "un objet JSON");
    return value;
}

// Only the key may be missing: a parent that is not an object still raises, through find.
std::optional<qint64> optionalInt64(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    return toInt64(*value, key);
}

std::optional<int> optionalInt(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    return toInt(*value, key);
}

std::optional<double> optionalNumber(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_number())
        wrongType(key, "un nombre");
    return value->get<double>();
}

std::optional<bool> optionalBool(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_boolean())
        wrongType(key, "un booléen");
    return value->get<bool>();
}

std::optional<QString> optionalString(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    return toString(*value, key);
}

OrderedJson orNull(const std::optional<QString> &value)
{
    // Both arms are spelled out as OrderedJson because the conditional needs one common type. The
    // key is thus still sent, with null.
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

OrderedJson orNull(const std::optional<int> &value)
{
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

OrderedJson orNull(const std::optional<qint64> &value)
{
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

OrderedJson orNull(const std::optional<double> &value)
{
    // nlohmann also writes a NaN or an infinity as null, so such a value reads like an absent one.
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

OrderedJson orNull(const std::optional<bool> &value)
{
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

} // namespace json
