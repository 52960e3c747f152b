/*
 * Answers text lookups from a registry held for the whole run: one table per language code, plus
 * the name of the current locale. load() builds a table the first time its language is asked for
 * and makes the locale current. Every accessor then goes through lookupMessage(), which finds the
 * table, then the key, and calls the function stored there. Accessors and table entries of the
 * fixed texts grow from the same macro list, so both carry the same keys and texts.
 */
#include "frame/text/MessageCatalogue.h"

#include <QHash>

#include <functional>

namespace {

using Message = std::function<QString(const QVariantList &)>;
using Table = QHash<QString, Message>;

Message fixed(const char *text)
{
    const QString value = QString::fromUtf8(text);
    return [value](const QVariantList &) { return value; };
}

struct Registry
{
    QHash<QString, Table> tables;
    // Keeps the country ("fr_FR") while the tables are keyed by language alone ("fr"); empty while
    // nothing is loaded.
    QString current;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

// The texts, built once: every key but numberOfAppointments is a fixed text.
Table buildTable()
{
    Table table;
#define VELMOR_MESSAGE_ADD(key, text) table.insert(QStringLiteral(#key), fixed(text));
#define VELMOR_MESSAGE_SKIP(key)
    VELMOR_MESSAGES(VELMOR_MESSAGE_ADD, VELMOR_MESSAGE_SKIP)
#undef VELMOR_MESSAGE_SKIP
#undef VELMOR_MESSAGE_ADD
    table.insert(QStringLiteral("numberOfAppointments"), [](const QVariantList &arguments) {
        return (arguments.isEmpty() ? QString() : arguments.first().toString()) + QStringLiteral(" rendez-vous");
    });
    return table;
}

// Tries the full name, then the part before the first underscore: "fr_FR" misses, "fr" hits. The
// pointer leads into the registry, so it must not be kept across a load() or unloadAll().
const Table *currentTable()
{
    Registry &r = registry();
    auto it = r.tables.constFind(r.current);
    if (it == r.tables.constEnd())
        it = r.tables.constFind(r.current.section(QLatin1Char('_'), 0, 0));
    return it == r.tables.constEnd() ? nullptr : &*it;
}

} // namespace

QString lookupMessage(const QString &defaultText, const QString &key, const QVariantList &arguments)
{
    const Table *table = currentTable();
    if (!table)
        return defaultText;
    auto it = table->constFind(key);
    // Calling an empty std::function would throw, so an empty entry counts as a missing key.
    if (it == table->constEnd() || !*it)
        return defaultText;
    return (*it)(arguments);
}

QStringList messageKeys()
{
    // Read from the macro list, because a QHash keeps no order.
    QStringList keys;
#define VELMOR_MESSAGE_KEY(key, text) keys.append(QStringLiteral(#key));
#define VELMOR_FUNCTION_KEY(key) keys.append(QStringLiteral(#key));
    VELMOR_MESSAGES(VELMOR_MESSAGE_KEY, VELMOR_FUNCTION_KEY)
#undef VELMOR_FUNCTION_KEY
#undef VELMOR_MESSAGE_KEY
    return keys;
}

#define VELMOR_MESSAGE_DEFINE(key, text)                                                                      \
    QString MessageCatalogue::key() { return lookupMessage(QString::fromUtf8(text), QStringLiteral(#key)); }
#define VELMOR_MESSAGE_SKIP(key)
VELMOR_MESSAGES(VELMOR_MESSAGE_DEFINE, VELMOR_MESSAGE_SKIP)
#undef VELMOR_MESSAGE_SKIP
#undef VELMOR_MESSAGE_DEFINE

QString MessageCatalogue::numberOfAppointments(int count)
{
    // A count of 3 gives "3 rendez-vous" both from this default and from the table's function.
    return lookupMessage(QString::number(count) + QStringLiteral(" rendez-vous"),
                         QStringLiteral("numberOfAppointments"), {count});
}

bool MessageCatalogue::isSupported(const QLocale &locale)
{
    const QString language = QLocale::languageToCode(locale.language());
    return language == QLatin1String("fr") || language == QLatin1String("en");
}

QString MessageCatalogue::localeName(const QString &language, const QString &country)
{
    QString name = language.toLower();
    if (!country.isEmpty())
        name += QLatin1Char('_') + country.toUpper();
    return name.replace(QLatin1Char('-'), QLatin1Char('_'));
}

bool MessageCatalogue::load(const QLocale &locale)
{
    const QString language = QLocale::languageToCode(locale.language());
    const QString country = locale.territory() == QLocale::AnyTerritory ? QString()
                                                                         : QLocale::territoryToCode(locale.territory());
    const QString name = localeName(language, country);
    const QString languageOnly = name.section(QLatin1Char('_'), 0, 0);
    if (languageOnly != QLatin1String("fr") && languageOnly != QLatin1String("en"))
        return false;
    Registry &r = registry();
    // Going from "fr_FR" to "fr_BE" finds "fr" already there and only changes the current name.
    if (!r.tables.contains(languageOnly))
        r.tables.insert(languageOnly, buildTable());
    r.current = name;
    return true;
}

QString MessageCatalogue::currentLocaleName()
{
    return registry().current;
}

void MessageCatalogue::unloadAll()
{
    registry() = Registry{};
}
