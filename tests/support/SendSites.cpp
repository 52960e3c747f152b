/*
 * Finds, by regular expression, the places in the sources that send a declared request. A first
 * pass over all the sources indexes the request declarations by qualified name, because a call may
 * stand in another source than its declaration. A second pass matches the verb calls and looks up
 * their first argument in that index. A call whose argument is not in the index is kept only when
 * it is made on `client`, and its write flag is then inferred.
 */
#include "tests/support/SendSites.h"

#include <QHash>
#include <QRegularExpression>

namespace testing {

namespace {

struct Declared
{
    QByteArray method;
    QString path;
    // Set from the declared Returns kind, not from the verb: a Verb::post whose kind is none of
    // the three tested below stays false.
    bool writes = false;
};

QByteArray methodOf(const QString &verb)
{
    if (verb == QLatin1String("get"))
        return "GET";
    if (verb == QLatin1String("put"))
        return "PUT";
    if (verb == QLatin1String("del"))
        return "DELETE";
    // Both `post` and `postMultipart` end here, as does a verb not tested above.
    return "POST";
}

// Every "const ApiRequest name(Verb::…, "/api/v1/…", Returns::…" of the
// sources, by its qualified name.
QHash<QString, Declared> declarations(const QList<CodeSource> &sources)
{
    static const QRegularExpression declaration(QStringLiteral(
        R"re(\bconst\s+ApiRequest\s+(\w+)\s*\(\s*Verb::(\w+)\s*,\s*"([^"]+)"\s*,\s*Returns::(\w+))re"));
    static const QRegularExpression space(QStringLiteral(R"(\bnamespace\s+(\w+)\s*\{)"));
    QHash<QString, Declared> found;
    for (const CodeSource &source : sources) {
        for (auto it = declaration.globalMatch(source.text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            QString qualifier;
            // Each match overwrites the one before, so the last name opened ahead of the
            // declaration wins: `namespace a {` then `namespace b {` gives `b`.
            for (auto ns = space.globalMatch(source.text.left(match.capturedStart())); ns.hasNext();)
                qualifier = ns.next().captured(1);
            const QString returns = match.captured(4);
            const Declared d{methodOf(match.captured(2)), match.captured(3),
                             returns == QLatin1String("done") || returns == QLatin1String("newId") ||
                                 returns == QLatin1String("written")};
            found.insert(qualifier + QStringLiteral("::") + match.captured(1), d);
        }
    }
    return found;
}

} // namespace

QList<SendSite> sendSites(const QList<CodeSource> &sources)
{
    const QHash<QString, Declared> declared = declarations(sources);
    // The argument stops at the first comma or parenthesis and needs at least one character, so a
    // plain `pointer.get()` does not match.
    static const QRegularExpression call(
        QStringLiteral(R"((\bclient\(\)\s*\.|\bclient\s*\.|\.|->)\s*(get|post|put|del|postMultipart)\s*\(\s*([^,()]+))"));
    static const QRegularExpression named(QStringLiteral(R"(\b(\w+requests)::(\w+)\b)"));
    QList<SendSite> sites;
    for (const CodeSource &source : sources) {
        // What the declarations this file names have in common, for a call
        // that names its request indirectly.
        int writesNamed = 0;
        int readsNamed = 0;
        for (auto it = named.globalMatch(source.text); it.hasNext();) {
            const auto d = declared.constFind(it.next().captured(0));
            if (d != declared.cend())
                ++(d->writes ? writesNamed : readsNamed);
        }
        for (auto it = call.globalMatch(source.text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString expression = match.captured(3).trimmed();
            const bool onClient = match.captured(1).contains(QLatin1String("client"));
            SendSite site;
            // Counted up to where the match starts, so a call broken after `client()` reports the
            // line of `client()`.
            site.where = source.name + QLatin1Char(':') +
                         QString::number(source.text.left(match.capturedStart()).count(QLatin1Char('\n')) + 1);
            const auto d = declared.constFind(expression);
            // Whatever names the client, a call given a declared request sends it.
            if (d == declared.cend() && !onClient)
                continue;
            if (d != declared.cend()) {
                site.method = d->method;
                site.path = d->path;
                site.writes = d->writes;
            } else {
                site.method = methodOf(match.captured(2));
                site.path = expression;
                // Only a file that names one kind decides: two writes and no read give true. One
                // of each, or none, leaves it to the verb.
                if (writesNamed > 0 && readsNamed == 0)
                    site.writes = true;
                else if (readsNamed > 0 && writesNamed == 0)
                    site.writes = false;
                else
                    site.writes = site.method != "GET";
            }
            sites.append(site);
        }
    }
    return sites;
}

} // namespace testing
