/*
 * Reads single values from JSON request bodies, giving an empty result instead of an error when
 * the key or type is wrong, and converts texts for output and search.
 */
#include "standin/Body.h"

namespace standin {

QString textOf(const Json &body, const char *key)
{
    if (!body.is_object())
        return {};
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

std::optional<QString> optionalTextOf(const Json &body, const char *key)
{
    const QString value = textOf(body, key);
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

std::optional<int> intOf(const Json &body, const char *key)
{
    if (!body.is_object())
        return std::nullopt;
    auto it = body.find(key);
    if (it == body.end() || !it->is_number())
        return std::nullopt;
    // The fraction is cut off, so 2.9 gives 2, while isInt refuses such a number.
    return int(it->get<double>());
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

bool isInt(const Json &body, const char *key)
{
    return body.is_object() && body.contains(key) && body[key].is_number_integer();
}

QString searchKey(const QString &text)
{
    // Splits é into e and a combining accent, which the loop then drops.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c.toLower();
    return out;
}

} // namespace standin
