#pragma once

#include <QFile>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QXmlStreamReader>

#include <optional>

// Reads the flat property lists the macOS bundle is described with: one
// dictionary of keys to texts and booleans. Anything else (a nested value, a
// number, a key without a value, a second key of the same name) is an error,
// so that a mistake in a template cannot pass for a valid file.
struct PropertyList
{
    QMap<QString, QVariant> values; // QString or bool
    std::optional<QString> error;
};

inline PropertyList readPropertyList(const QString &path)
{
    PropertyList list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        list.error = QStringLiteral("cannot open ") + path;
        return list;
    }
    QXmlStreamReader xml(&file);
    auto fail = [&list](const QString &text) {
        list.values.clear();
        list.error = text;
        return list;
    };
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("plist"))
        return fail(QStringLiteral("no plist element"));
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("dict"))
        return fail(QStringLiteral("no dictionary"));
    std::optional<QString> pendingKey;
    while (xml.readNextStartElement()) {
        const QString element = xml.name().toString();
        if (element == QLatin1String("key")) {
            if (pendingKey)
                return fail(QStringLiteral("key without a value: ") + *pendingKey);
            pendingKey = xml.readElementText();
            if (list.values.contains(*pendingKey))
                return fail(QStringLiteral("key given twice: ") + *pendingKey);
            continue;
        }
        if (!pendingKey)
            return fail(QStringLiteral("value without a key: ") + element);
        if (element == QLatin1String("string")) {
            list.values.insert(*pendingKey, xml.readElementText());
        } else if (element == QLatin1String("true") || element == QLatin1String("false")) {
            list.values.insert(*pendingKey, element == QLatin1String("true"));
            xml.skipCurrentElement();
        } else {
            return fail(QStringLiteral("unsupported value <%1> for %2").arg(element, *pendingKey));
        }
        pendingKey.reset();
    }
    if (pendingKey)
        return fail(QStringLiteral("key without a value: ") + *pendingKey);
    if (xml.hasError())
        return fail(xml.errorString());
    return list;
}
