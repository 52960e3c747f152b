/*
 * Finds the client's requests by pattern matching over the C++ sources and compares them with
 * lists of routes. The sources are read once, their comments blanked, and kept as one sorted list.
 * clientRequests searches that list for client calls, cuts out the path argument and hands it to
 * resolve, which turns literals into text and passes identifiers to resolveIdentifier; the two
 * call each other until a literal, a `*` or the depth limit ends the search. maySend matches a
 * resolved path with a route segment by segment, and both reads and requestTableMismatches are
 * built on it.
 */
#include "tests/support/ClientRequests.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace testing {

namespace {

// The folders whose code runs in the application.
const QStringList codeFolders = {QStringLiteral("frame"),       QStringLiteral("patients"),
                                 QStringLiteral("consultations"), QStringLiteral("prescriptions"),
                                 QStringLiteral("agenda"),      QStringLiteral("invoicing"),
                                 QStringLiteral("administration"), QStringLiteral("app"),
                                 QStringLiteral("host")};

// A source with its comments blanked (lines kept, so positions still give
// line numbers), and string literals left as they stand.
QString withoutComments(const QString &text)
{
    // Only the code state can open a comment, so a `//` between quotes stays: in `"/a//b"; // c`
    // the pair inside the literal is kept and the last one is blanked.
    QString out = text;
    enum { code, line, block, string, character } state = code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (state) {
        case code:
            if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                state = line;
                // Only the first slash is blanked here; the second is met on the next turn,
                // already in the line state, and blanked there.
                out[i] = QLatin1Char(' ');
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = block;
                out[i] = QLatin1Char(' ');
            } else if (c == QLatin1Char('"')) {
                state = string;
            } else if (c == QLatin1Char('\'')) {
                state = character;
            }
            break;
        case line:
            if (c == QLatin1Char('\n'))
                state = code;
            else
                out[i] = QLatin1Char(' ');
            break;
        case block:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                out[i] = out[i + 1] = QLatin1Char(' ');
                ++i;
                state = code;
            } else if (c != QLatin1Char('\n')) {
                out[i] = QLatin1Char(' ');
            }
            break;
        case string:
        case character:
            // An escaped character is stepped over, so the quote in `\"` does not end the literal.
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char(state == string ? '"' : '\''))
                state = code;
            break;
        }
    }
    return out;
}

struct Source
{
    QString name; // relative to the checkout
    QString text; // comments blanked
};

QList<Source> sources()
{
    // Built on the first call and kept until the process ends, so later edits to the files are not
    // seen. Returning it by value is cheap, as QList shares its data until a copy is changed.
    static const QList<Source> all = [] {
        QList<Source> found;
        const QString root = QStringLiteral(VELMOR_SOURCE_DIR);
        for (const QString &folder : codeFolders) {
            QDirIterator it(root + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                // With a root of `/src`, the file `/src/frame/a.cpp` is named `frame/a.cpp`: the
                // added 1 drops the slash after the root.
                found.append({path.mid(root.size() + 1), withoutComments(QString::fromUtf8(file.readAll()))});
            }
        }
        // QDirIterator promises no order, so without the sort the requests and the failure
        // messages could change order from one machine to another.
        std::sort(found.begin(), found.end(), [](const Source &a, const Source &b) { return a.name < b.name; });
        return found;
    }();
    return all;
}

int lineAt(const QString &text, qsizetype position)
{
    return int(text.left(position).count(QLatin1Char('\n'))) + 1;
}

// The arguments of the call whose "(" is at `open`, split at the commas of
// its own level; `end` is set after its ")".
QStringList argumentsAt(const QString &text, qsizetype open, qsizetype *end = nullptr)
{
    QStringList arguments;
    QString current;
    // The three kinds of bracket share one depth, and the outermost one is not copied. `(a, g(b,
    // c))` gives `a` and `g(b, c)`, since the second comma is met at depth 2.
    int depth = 0;
    bool inString = false;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside a string, commas and brackets are plain text; an escape is copied as two
        // characters so that `\"` does not end the string.
        if (inString) {
            current += c;
            if (c == QLatin1Char('\\') && i + 1 < text.size())
                current += text[++i];
            else if (c == QLatin1Char('"'))
                inString = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            inString = true;
            current += c;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[')) {
            if (depth++ > 0)
                current += c;
        } else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) {
            if (--depth == 0) {
                // An empty last argument is dropped, so `()` gives an empty list. Callers must
                // check the size before they index it.
                if (!current.trimmed().isEmpty())
                    arguments << current.trimmed();
                if (end)
                    *end = i + 1;
                return arguments;
            }
            current += c;
        } else if (c == QLatin1Char(',') && depth == 1) {
            arguments << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // Reached when the text ends before the bracket closes: the arguments completed so far are
    // returned and `end` is left as it was.
    return arguments;
}

// The parts of an expression joined by "+" at its own level.
QStringList termsOf(const QString &expression)
{
    // `"/a/" + f(x + 1) + "/b"` gives three terms, because the inner plus is met at depth 1.
    QStringList terms;
    QString current;
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < expression.size(); ++i) {
        const QChar c = expression[i];
        if (inString) {
            current += c;
            if (c == QLatin1Char('\\') && i + 1 < expression.size())
                current += expression[++i];
            else if (c == QLatin1Char('"'))
                inString = false;
            continue;
        }
        if (c == QLatin1Char('"'))
            inString = true;
        else if (c == QLatin1Char('(') || c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']'))
            --depth;
        if (c == QLatin1Char('+') && depth == 0 && !inString) {
            terms << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // The last term has no plus after it. It is added even when empty, so an empty expression
    // gives one empty term, which resolve turns into `*`.
    terms << current.trimmed();
    return terms;
}

// Where the function holding `position` starts, and its definition's name
// and parameters: the last definition written at the start of a line.
struct Enclosing
{
    qsizetype start = 0;
    QString name;
    QStringList parameters;
};

Enclosing enclosingAt(const QString &text, qsizetype position)
{
    // A letter must stand in the line's first column, which keeps indented calls from passing for
    // definitions. `void Card::load(int id)` gives the name `load` and the parameter `int id`.
    static const QRegularExpression definition(QStringLiteral(R"(^[A-Za-z][^\n;]*?\b(\w+)::(~?\w+)\s*\()"),
                                               QRegularExpression::MultilineOption);
    Enclosing found;
    // The last match before the position wins. Cutting the tail off leaves the offsets valid in
    // the whole text, from which the parameters are then read. With no match, `start` stays 0 and
    // the caller searches from the top of the file.
    for (auto it = definition.globalMatch(text.left(position)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.start = match.capturedStart();
        found.name = match.captured(2);
        found.parameters = argumentsAt(text, match.capturedEnd() - 1);
    }
    return found;
}

QString lastIdentifierOf(const QString &declaration)
{
    // The name is the last word before the default value or the end: `const QString &id =
    // QString()` gives `id`.
    static const QRegularExpression identifier(QStringLiteral(R"((\w+)\s*(=.*)?$)"));
    const QRegularExpressionMatch match = identifier.match(declaration.trimmed());
    return match.hasMatch() ? match.captured(1) : QString();
}

// Declared ahead because resolveIdentifier and resolve call each other.
QStringList resolve(const QString &expression, const Source &source, qsizetype position, int depth);

// What an identifier used at `position` holds, each way the code can give it.
QStringList resolveIdentifier(const QString &name, const Source &source, qsizetype position, int depth)
{
    // The order of the three searches follows scope: a local assignment hides a parameter, and a
    // parameter hides a member. The first kind that is found decides, even when its own search
    // then yields nothing.
    const QString &text = source.text;
    const Enclosing function = enclosingAt(text, position);
    // A local variable: its last assignment before the use.
    const QRegularExpression assigned(QStringLiteral(R"(\b%1\s*=(?!=)\s*([^;]+);)").arg(name));
    QString lastAssigned;
    qsizetype assignedAt = -1;
    for (auto it = assigned.globalMatch(text.mid(function.start, position - function.start)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        lastAssigned = match.captured(1);
        // The right-hand side becomes the new place of use. In `path = path + "/x";` the inner
        // `path` is therefore looked up among earlier assignments, and this one is not found
        // again.
        assignedAt = function.start + match.capturedStart(1);
    }
    if (assignedAt >= 0)
        return resolve(lastAssigned, source, assignedAt, depth + 1);
    // A parameter: what the callers in the same file give it.
    for (int k = 0; k < function.parameters.size(); ++k) {
        if (lastIdentifierOf(function.parameters[k]) != name)
            continue;
        QStringList given;
        // The look-behind refuses a colon or a word character before the name, so neither
        // `Card::load(` nor `reload(` counts as a call of `load`.
        const QRegularExpression call(QStringLiteral(R"((?<![:\w])%1\s*\()").arg(function.name));
        for (auto it = call.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QStringList arguments = argumentsAt(text, match.capturedEnd() - 1);
            // Calls inside the function itself are left out, as they would explain the parameter
            // by itself. A call that passes too few arguments to reach this one adds nothing.
            if (k < arguments.size() && enclosingAt(text, match.capturedStart()).start != function.start)
                given << resolve(arguments[k], source, match.capturedStart(), depth + 1);
        }
        return given;
    }
    // A member: what its constructor's callers give it, in the class's files.
    const QString base = source.name.section(QLatin1Char('.'), 0, -2);
    // `patients/Card.cpp` and `patients/Card.h` share the base `patients/Card`, so the constructor
    // is found in whichever of the two defines it.
    for (const Source &file : sources()) {
        if (file.name.section(QLatin1Char('.'), 0, -2) != base)
            continue;
        // Captures the constructor's name, its parameters and the identifier that sets the member:
        // `Card(QString base) : m_base(std::move(base))` gives `Card`, `QString base` and `base`.
        const QRegularExpression initialised(
            QStringLiteral(R"(\b(\w+)\s*\(([^()]*)\)\s*:\s*(?:[^{;]*,\s*)?%1\((?:std::move\()?(\w+)\)?\))").arg(name));
        const QRegularExpressionMatch match = initialised.match(file.text);
        if (!match.hasMatch())
            continue;
        const QString constructor = match.captured(1);
        const QStringList parameters = argumentsAt(file.text, match.capturedStart(2) - 1);
        // The index of that parameter, used below to pick the same argument from the constructor's
        // calls.
        const int k = int(std::find_if(parameters.begin(), parameters.end(),
                                       [&](const QString &p) { return lastIdentifierOf(p) == match.captured(3); })
                          - parameters.begin());
        QStringList given;
        for (const Source &caller : sources()) {
            const QRegularExpression call(QStringLiteral(R"((?<![~\w])%1\s*\()").arg(constructor));
            for (auto it = call.globalMatch(caller.text); it.hasNext();) {
                const QRegularExpressionMatch use = it.next();
                // The constructor's own definition also looks like a call to this pattern and is
                // skipped by its position.
                if (use.capturedStart() == match.capturedStart(1) && caller.name == file.name)
                    continue;
                const QStringList arguments = argumentsAt(caller.text, use.capturedEnd() - 1);
                // Only an argument holding a quote is followed. A declaration such as
                // `Card(QString base);` matches the pattern too, and this test keeps its parameter
                // from being taken for a value.
                if (k < arguments.size() && arguments[k].contains(QLatin1Char('"')))
                    given << resolve(arguments[k], caller, use.capturedStart(), depth + 1);
            }
        }
        return given;
    }
    return {};
}

// The texts an expression can make, with `*` for what is filled in.
QStringList resolve(const QString &expression, const Source &source, qsizetype position, int depth)
{
    // This pattern is not anchored at its end: in `QStringLiteral("/a/%1").arg(id)` the `.arg`
    // part is ignored and `%1` becomes `*`. The character and identifier patterns must match the
    // whole term.
    static const QRegularExpression literal(
        QStringLiteral(R"(^(?:QStringLiteral|QLatin1String|QString::fromLatin1|QString::fromUtf8|u)?\(?\s*"((?:[^"\\]|\\.)*)\"\s*\)?)"));
    static const QRegularExpression character(QStringLiteral(R"(^QLatin1Char\('(.)'\)$)"));
    static const QRegularExpression identifier(QStringLiteral(R"(^(?:std::move\()?(\w+)\)?$)"));
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    // Each hop through an identifier adds one to the depth. The limit ends chains that lead back
    // to themselves, such as two functions passing each other the same parameter.
    if (depth > 6)
        return {QStringLiteral("*")};
    // Starts with one empty text and not an empty list, since the combinations below would
    // otherwise stay empty.
    QStringList made{QString()};
    for (const QString &term : termsOf(expression)) {
        QStringList parts;
        if (const QRegularExpressionMatch m = literal.match(term); m.hasMatch()) {
            parts << m.captured(1).replace(placeholder, QStringLiteral("*"));
        } else if (const QRegularExpressionMatch m = character.match(term); m.hasMatch()) {
            parts << m.captured(1);
        } else if (const QRegularExpressionMatch m = identifier.match(term); m.hasMatch()) {
            parts = resolveIdentifier(m.captured(1), source, position, depth);
            if (parts.isEmpty())
                parts << QStringLiteral("*");
        } else {
            parts << QStringLiteral("*");
        }
        // Joins every text made so far with every value of this term: `"/a/" + kind + "/b"`, with
        // `kind` being `x` or `y`, gives `/a/x/b` and `/a/y/b`. A term without values would empty
        // the list, hence the `*` above.
        QStringList next;
        for (const QString &before : std::as_const(made))
            for (const QString &part : std::as_const(parts))
                next << before + part;
        made = next;
    }
    made.removeDuplicates();
    return made;
}

QString tidied(QString path)
{
    static const QRegularExpression stars(QStringLiteral("\\*+"));
    path.replace(stars, QStringLiteral("*"));
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QList<ClientRequest> clientRequests()
{
    static const QHash<QString, QByteArray> verbs{{QStringLiteral("get"), "GET"},
                                                  {QStringLiteral("post"), "POST"},
                                                  {QStringLiteral("put"), "PUT"},
                                                  {QStringLiteral("del"), "DELETE"},
                                                  {QStringLiteral("postMultipart"), "POST"}};
    // The bracket required after the verb makes `postMultipart(` match as a whole and not as
    // `post`.
    static const QRegularExpression call(
        QStringLiteral(R"(\bclient(?:\(\))?\s*\.\s*(get|post|put|del|postMultipart|postAudioTranscription)\s*\()"));
    static const QRegularExpression wrapper(
        QStringLiteral(R"(ApiClient::postAudioTranscription\([^)]*\)\s*\{[^}]*?\bpostMultipart\s*\()"));
    QList<ClientRequest> found;
    for (const Source &source : sources()) {
        for (auto it = call.globalMatch(source.text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString where = source.name + QLatin1Char(':') + QString::number(lineAt(source.text, match.capturedStart()));
            QStringList paths;
            if (match.captured(1) == QLatin1String("postAudioTranscription")) {
                // The client's own wrapper names its path.
                for (const Source &client : sources())
                    if (const QRegularExpressionMatch inner = wrapper.match(client.text); inner.hasMatch())
                        paths = resolve(argumentsAt(client.text, inner.capturedEnd() - 1).value(0), client,
                                        inner.capturedStart(), 0);
            } else {
                const QStringList arguments = argumentsAt(source.text, match.capturedEnd() - 1);
                if (!arguments.isEmpty())
                    paths = resolve(arguments.first(), source, match.capturedStart(), 0);
            }
            // postAudioTranscription has no entry in `verbs` and gets its POST from the default.
            const QByteArray method = verbs.value(match.captured(1), "POST");
            bool any = false;
            for (const QString &path : std::as_const(paths))
                if (path.startsWith(QLatin1String("/api/v1/"))) {
                    // A path with several possible texts gives one entry for each, all with the
                    // same `where`.
                    found.append({method, tidied(path), where});
                    any = true;
                }
            if (!any)
                found.append({method, QString(), where});
        }
    }
    return found;
}

bool maySend(const ClientRequest &request, const QString &route)
{
    const QString method = route.section(QLatin1Char(' '), 0, 0);
    if (request.path.isEmpty() || method.toLatin1() != request.method)
        return false;
    const QStringList sent = request.path.split(QLatin1Char('/'));
    const QStringList pattern = tidied(route.section(QLatin1Char(' '), 1)).split(QLatin1Char('/'));
    if (sent.size() != pattern.size())
        return false;
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QString &part = sent[i];
        // Either side can be the open one. A sent `*` also meets a literal segment such as
        // `search`, because the value filled in could be that word.
        if (part == QLatin1String("*") || pattern[i].startsWith(QLatin1Char(':')))
            continue;
        if (part.contains(QLatin1Char('*'))) {
            // A partly filled segment: `file-*` becomes `file\-[^/]*`, which matches `file-list`
            // but, being anchored, not `my-file-list`. Escaping comes first, so that the segment's
            // other characters stay literal; it turns `*` into the `\*` replaced here.
            const QRegularExpression glob(QRegularExpression::anchoredPattern(
                QRegularExpression::escape(part).replace(QStringLiteral("\\*"), QStringLiteral("[^/]*"))));
            if (!glob.match(pattern[i]).hasMatch())
                return false;
        } else if (part != pattern[i]) {
            return false;
        }
    }
    return true;
}

const QStringList &readsSentAsWrites()
{
    // These rows are matched through maySend, so a segment that is filled in must start with `:`.
    static const QStringList routes = {
        QStringLiteral("POST /api/v1/accounts/login"),
        QStringLiteral("POST /api/v1/consultations/search-documents"),
        QStringLiteral("POST /api/v1/consultations/document/:id/generate-pdf"),
        QStringLiteral("POST /api/v1/medicalPrescriptions/:id/generate-pdf"),
        QStringLiteral("POST /api/v1/invoices/get-invoices"),
        QStringLiteral("POST /api/v1/invoices/generate-invoice-file"),
        QStringLiteral("POST /api/v1/invoices/generate-health-care-file"),
        QStringLiteral("POST /api/v1/appointments/medical-office/interval"),
        QStringLiteral("POST /api/v1/AssistantAi/chat"),
        QStringLiteral("POST /api/v1/AssistantAi/generate-document"),
        QStringLiteral("POST /api/v1/AssistantAi/analyse-external-document"),
        QStringLiteral("POST /api/v1/AudioTranscriptions/transcribe"),
    };
    return routes;
}

bool reads(const ClientRequest &request)
{
    if (request.method == "GET")
        return true;
    // The rows are all POST, so a PUT, a DELETE or a POST with an empty path ends at false.
    for (const QString &route : readsSentAsWrites())
        if (maySend(request, route))
            return true;
    return false;
}

QStringList requestTableMismatches(const QList<ClientRequest> &requests, const QStringList &listed,
                                   const QStringList &served)
{
    QStringList wrong;
    for (const ClientRequest &request : requests) {
        // Tested first because maySend refuses an empty path, and the request would otherwise be
        // reported as missing from the table.
        if (request.path.isEmpty()) {
            wrong << QStringLiteral("a request whose path the table cannot read: ") + request.where;
            continue;
        }
        const bool covered = std::any_of(listed.begin(), listed.end(),
                                         [&](const QString &route) { return maySend(request, route); });
        if (!covered)
            wrong << QStringLiteral("sent by the client, not in the table: %1 (%2)").arg(request.route(), request.where);
    }
    for (const QString &route : listed) {
        const bool sent = std::any_of(requests.begin(), requests.end(),
                                      [&](const ClientRequest &request) { return maySend(request, route); });
        // `served` is compared as exact text, parameter names included: `:id` and `:patientId`
        // differ here, though maySend treats them alike.
        if (!sent && !served.contains(route))
            wrong << QStringLiteral("neither sent nor served: ") + route;
    }
    return wrong;
}

QList<CodeSource> codeSources()
{
    // Taken from the list that clientRequests searches, so a line counted in these texts agrees
    // with a request's `where`.
    QList<CodeSource> found;
    for (const Source &source : sources())
        found.append({source.name, source.text});
    return found;
}

} // namespace testing
