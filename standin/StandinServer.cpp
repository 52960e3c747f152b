/*
 * Answers HTTP requests on the local machine from a table of routes, and can be told to break
 * chosen routes. handleRequest records the request, has match choose a route, then looks for an
 * arranged failure, which may answer in place of the handler, delay or hold its answer, or damage
 * its body. Otherwise the token and roles are checked, the handler runs, and texts may be marked
 * and collected before respond writes the reply. Held replies wait in a queue shared by respond,
 * releaseHeld, releaseNewest and the destructor. Routes are registered in the constructor; start
 * must succeed before baseUrl gives a usable port.
 */
#include "standin/StandinServer.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QTimer>

#include <set>

namespace standin {

// When a header was sent twice, the first one received is returned.
std::optional<QByteArray> RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

Json RecordedRequest::json() const
{
    // An empty body gives null, whereas a malformed one gives a discarded value: the last argument
    // of parse turns exceptions off. Callers must check is_discarded() before reading, as
    // handleRequest does.
    if (body.isEmpty())
        return nullptr;
    return Json::parse(body.toStdString(), nullptr, false);
}

QList<QByteArray> RecordedRequest::headerNames() const
{
    QList<QByteArray> names;
    for (const auto &header : headers)
        names.append(header.first.toLower());
    return names;
}

int Request::intParam(const QString &name) const
{
    // Gives 0 both for a parameter the pattern doesn't have and for a segment that isn't a number.
    return params.value(name).toInt();
}

// `code` goes into the envelope alone; the HTTP status stays 200 whatever it is.
Response ok(OrderedJson data, int code)
{
    OrderedJson body;
    body["succeeded"] = true;
    body["code"] = code;
    body["messages"] = OrderedJson::array();
    body["data"] = std::move(data);
    return {200, body};
}

Response okWithoutData()
{
    return ok(nullptr);
}

// With the defaults, a refusal travels as HTTP 200 and is told apart by "succeeded" false and
// "code" 400. httpError passes the same number for both instead.
Response refused(const QStringList &messages, int code, int httpStatus)
{
    OrderedJson body;
    body["succeeded"] = false;
    body["code"] = code;
    OrderedJson list = OrderedJson::array();
    for (const QString &m : messages)
        list.push_back(m.toStdString());
    body["messages"] = list;
    body["data"] = nullptr;
    return {httpStatus, body};
}

Response httpError(int status, const QString &message)
{
    return refused({message}, status, status);
}

Response paged(const OrderedJson &items, int page, int pageSize, int totalCount)
{
    // Rounds up, so 21 items in pages of 10 give (21 + 9) / 10 = 3 pages. A page size of 0 or less
    // gives 0 pages rather than a division by zero.
    const int totalPages = pageSize > 0 ? (totalCount + pageSize - 1) / pageSize : 0;
    OrderedJson body;
    body["succeeded"] = true;
    body["messages"] = OrderedJson::array();
    body["data"] = items;
    body["currentPage"] = page;
    body["totalPages"] = totalPages;
    body["totalCount"] = totalCount;
    body["pageSize"] = pageSize;
    body["hasPreviousPage"] = page > 1;
    body["hasNextPage"] = page < totalPages;
    return {200, body};
}

namespace {

// Empty parts are dropped, so leading, trailing and doubled slashes don't count as segments.
QStringList splitPath(const QString &path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    // Statuses not listed still need some phrase to complete the status line.
    default: return "Status";
    }
}

// Walks a dotted key path ("data.user.id") to the parent object of its last key.
OrderedJson *parentOf(OrderedJson &root, const QString &path, std::string &last)
{
    // For "data.0.title" the loop goes through "data" and item 0, then `last` is "title" and the
    // item is returned. A missing key or an index out of range gives nullptr. The last part must
    // be a key of an object, so a path ending in a list index gives nullptr too.
    const QStringList parts = path.split(QLatin1Char('.'));
    OrderedJson *node = &root;
    for (int i = 0; i < parts.size() - 1; ++i) {
        // A number walks into a list ("data.0.title").
        bool isIndex = false;
        const int index = parts[i].toInt(&isIndex);
        if (isIndex && node->is_array()) {
            if (index < 0 || size_t(index) >= node->size())
                return nullptr;
            node = &(*node)[size_t(index)];
            continue;
        }
        // A number reaches this point when the node isn't a list; it is then looked up as an
        // ordinary key.
        const std::string key = parts[i].toStdString();
        if (!node->is_object() || !node->contains(key))
            return nullptr;
        node = &(*node)[key];
    }
    last = parts.last().toStdString();
    return node->is_object() && node->contains(last) ? node : nullptr;
}

// The result differs in JSON type from what it replaces: a boolean becomes the text "true", while
// null, lists and objects become the boolean true.
OrderedJson otherType(const OrderedJson &value)
{
    if (value.is_string())
        return 12345;
    if (value.is_number())
        return "pas un nombre";
    if (value.is_boolean())
        return "true";
    return true;
}

} // namespace

StandinServer::StandinServer(QObject *parent)
    : QAbstractHttpServer(parent)
{
    registerAllRoutes(*this);
}

StandinServer::~StandinServer()
{
    // Sockets left without an answer are closed at once, so their clients don't go on waiting. The
    // QPointer is null when the socket has already been deleted.
    for (const auto &socket : std::as_const(m_heldSockets))
        if (socket)
            socket->abort();
    for (const auto &held : std::as_const(m_heldAnswers))
        if (held.first)
            held.first->abort();
}

quint16 StandinServer::start(quint16 port)
{
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

QString StandinServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void StandinServer::route(const QByteArray &method, const QString &pattern, Access access, Handler handler,
                          QStringList roles)
{
    Route route;
    route.method = method;
    route.pattern = pattern;
    route.segments = splitPath(pattern);
    // Counts the fixed segments for match to rank by: "/patients/:id/notes" has 2.
    for (const QString &s : std::as_const(route.segments))
        if (!s.startsWith(QLatin1Char(':')))
            ++route.literals;
    route.access = access;
    route.roles = std::move(roles);
    route.handler = std::move(handler);
    m_routes.append(std::move(route));
}

QStringList StandinServer::routeList() const
{
    QStringList list;
    for (const Route &route : m_routes)
        list.append(QString::fromLatin1(route.method) + QLatin1Char(' ') + route.pattern);
    return list;
}

void StandinServer::fail(const QByteArray &method, const QString &pattern, Failure failure)
{
    // Read before `failure` is moved from. The signal goes out after the append, so a slot
    // connected directly finds the failure already in place.
    const bool held = failure.held;
    m_failures.append({QString::fromLatin1(method) + QLatin1Char(' ') + pattern, std::move(failure)});
    if (held)
        Q_EMIT holdArranged();
}

QList<RecordedRequest> StandinServer::requestsTo(const QString &pathPrefix) const
{
    QList<RecordedRequest> found;
    // This is a plain text prefix: "/patients/1" also finds "/patients/12".
    for (const RecordedRequest &r : m_requests)
        if (QUrl::fromPercentEncoding(r.rawPath).startsWith(pathPrefix))
            found.append(r);
    return found;
}

QString StandinServer::tokenFor(const QString &userName)
{
    // An unknown user name gives an empty string.
    const User *user = m_practice.findUser(userName);
    return user ? m_practice.issueToken(*user) : QString();
}

// The pointer refers into m_routes, so registering another route can leave it dangling; use it
// before then.
const StandinServer::Route *StandinServer::match(const QByteArray &method, const QStringList &segments,
                                                 QHash<QString, QString> &params) const
{
    const Route *best = nullptr;
    for (const Route &route : m_routes) {
        if (route.method != method || route.segments.size() != segments.size())
            continue;
        bool matches = true;
        for (int i = 0; i < segments.size() && matches; ++i) {
            const QString &p = route.segments[i];
            // Segments are decoded after the split, so an encoded slash stays inside its segment
            // instead of making two.
            if (!p.startsWith(QLatin1Char(':')) && p != QUrl::fromPercentEncoding(segments[i].toUtf8()))
                matches = false;
        }
        // For "/patients/search", a pattern "/patients/search" (2 literals) beats "/patients/:id"
        // (1). On a tie the route registered first stays, as the comparison is strict.
        if (matches && (!best || route.literals > best->literals))
            best = &route;
    }
    // Parameters are filled in once the winner is known, so a pattern that matched but lost leaves
    // none behind. mid(1) drops the colon from the name.
    if (best) {
        for (int i = 0; i < segments.size(); ++i)
            if (best->segments[i].startsWith(QLatin1Char(':')))
                params.insert(best->segments[i].mid(1), QUrl::fromPercentEncoding(segments[i].toUtf8()));
    }
    return best;
}

int StandinServer::heldCount() const
{
    return int(m_heldAnswers.size());
}

int StandinServer::releaseHeld(int count)
{
    int sent = 0;
    // A negative count empties the queue, and 0 sends nothing. An answer whose socket has gone is
    // taken out and counted as well, without a write.
    while (!m_heldAnswers.isEmpty() && (count < 0 || sent < count)) {
        const auto [socket, bytes] = m_heldAnswers.takeFirst();
        if (socket)
            socket->write(bytes);
        ++sent;
    }
    return sent;
}

bool StandinServer::releaseNewest()
{
    if (m_heldAnswers.isEmpty())
        return false;
    const auto [socket, bytes] = m_heldAnswers.takeLast();
    if (socket)
        socket->write(bytes);
    return true;
}

namespace {

// Values that the client reads as something other than a text.
bool isMachineKey(const std::string &key)
{
    static const std::set<std::string> keys{"gender", "role", "token", "refreshToken", "contentType",
                                            "fileContent", "pdf", "color", "colour"};
    if (keys.count(key))
        return true;
    // Catches keys such as "titleColor"; the size test asks for at least one character before the
    // suffix.
    return key.size() > 5 && key.compare(key.size() - 5, 5, "Color") == 0;
}

bool isWrittenText(const std::string &value)
{
    // Both patterns are anchored at the start alone, so a date followed by a time, as in
    // "2024-05-01T10:00", counts as a date.
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
    static const QRegularExpression time(QStringLiteral("^\\d{1,2}:\\d{2}"));
    const QString text = QString::fromStdString(value);
    if (text.isEmpty() || text.startsWith(QLatin1Char('#')) || date.match(text).hasMatch() || time.match(text).hasMatch())
        return false;
    // Base64 and other long runs without a blank are data, not words.
    if (text.size() > 200 && !text.contains(QLatin1Char(' ')))
        return false;
    // At least one letter is required, which leaves out numbers sent as strings, such as "12345".
    for (QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

void markIn(OrderedJson &value, const std::string &key, const std::string &open, const std::string &close)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            markIn(it.value(), it.key(), open, close);
    } else if (value.is_array()) {
        // Items take the key of their list, so strings in a list under "color" are left alone like
        // a single one.
        for (OrderedJson &item : value)
            markIn(item, key, open, close);
    } else if (value.is_string() && !isMachineKey(key)) {
        const std::string text = value.get<std::string>();
        if (isWrittenText(text))
            value = open + text + close;
    }
}

// Walks the tree by the same rules as markIn, so both pick out the same strings; change the two
// together.
void collectIn(const OrderedJson &value, const std::string &key, QSet<QString> &into)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            collectIn(it.value(), it.key(), into);
    } else if (value.is_array()) {
        for (const OrderedJson &item : value)
            collectIn(item, key, into);
    } else if (value.is_string() && !isMachineKey(key)) {
        const std::string text = value.get<std::string>();
        if (isWrittenText(text))
            into.insert(QString::fromStdString(text));
    }
}

} // namespace

void StandinServer::respond(QTcpSocket *socket, int status, const QByteArray &body, int delayMs,
                            const QByteArray &extraHeaders, bool held)
{
    // The whole reply is built up front, so releasing or delaying it later is a plain write.
    // `extraHeaders` must end each header with "\r\n", since the next header follows directly.
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    bytes += extraHeaders;
    bytes += "Content-Type: application/json; charset=utf-8\r\n";
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    bytes += "Connection: keep-alive\r\n\r\n";
    bytes += body;
    // Holding comes before the delay: a held answer ignores `delayMs` and waits for its release.
    if (held) {
        m_heldAnswers.append({QPointer<QTcpSocket>(socket), bytes});
        return;
    }
    if (delayMs <= 0) {
        socket->write(bytes);
        return;
    }
    // The client may disconnect during the wait, which the guarded pointer detects. With `this` as
    // context, the timer doesn't fire once the server is destroyed.
    QPointer<QTcpSocket> guarded(socket);
    QTimer::singleShot(delayMs, this, [guarded, bytes] {
        if (guarded)
            guarded->write(bytes);
    });
}

bool StandinServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    RecordedRequest recorded;
    // The enumerator's key is a name like "Get"; upper-cased, it compares equal to the method
    // given to route().
    recorded.method = QHttpServerRequest::staticMetaObject.enumerator(
                              QHttpServerRequest::staticMetaObject.indexOfEnumerator("Method"))
                          .valueToKey(int(request.method()));
    recorded.method = recorded.method.toUpper();
    recorded.rawPath = request.url().path(QUrl::FullyEncoded).toUtf8();
    recorded.headers = request.headers();
    recorded.body = request.body();
    // Recorded before routing, so requests that match no route or are made to fail show up in
    // requests() too.
    m_requests.append(recorded);

    // Split while still encoded; match decodes the segments one by one.
    const QStringList segments = QString::fromUtf8(recorded.rawPath).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QHash<QString, QString> params;
    const Route *route = match(recorded.method, segments, params);
    if (!route) {
        const Response r = httpError(404, QStringLiteral("Ressource introuvable"));
        respond(socket, r.status, QByteArray::fromStdString(r.body.dump()), 0);
        return true;
    }

    Request req;
    req.method = recorded.method;
    req.path = QUrl::fromPercentEncoding(recorded.rawPath);
    req.params = params;
    req.body = recorded.json();
    req.rawBody = recorded.body;
    req.contentType = recorded.header("content-type").value_or(QByteArray());
    // A body that isn't JSON reaches the handler as null, the same as an empty one; rawBody still
    // has its bytes.
    if (req.body.is_discarded())
        req.body = nullptr;

    // A failure set by a test comes first: it stands for a server that breaks.
    const QString key = QString::fromLatin1(route->method) + QLatin1Char(' ') + route->pattern;
    std::optional<Failure> failure;
    // The first failure arranged that still applies is taken. One with times 1 drops to 0 when
    // used and is skipped from then on, so a second failure on the same route takes over at the
    // next request. A negative count is left as it is and doesn't run out.
    for (auto &[failureKey, f] : m_failures) {
        if (failureKey == key && f.times != 0 && (f.onlyPath.isEmpty() || f.onlyPath == req.path)) {
            if (f.times > 0)
                --f.times;
            failure = f;
            break;
        }
    }
    // From here the order decides when several fields are set: silent, status, malformed body,
    // redirect, nesting, then replacement body. These answer before the token check and without
    // running the handler. A failure with just a delay, a hold or a key to change goes on to the
    // normal answer.
    if (failure && failure->silent) {
        m_heldSockets.append(socket);
        return true;
    }
    const int delay = failure ? failure->delayMs : 0;
    const bool held = failure && failure->held;
    if (failure && failure->status) {
        const Response r = httpError(failure->status, QStringLiteral("Erreur simulée du serveur"));
        // A 204 carries no body, as a real server sends it.
        respond(socket, r.status, r.status == 204 ? QByteArray() : QByteArray::fromStdString(r.body.dump()), delay, {},
                held);
        return true;
    }
    if (failure && failure->malformedBody) {
        respond(socket, 200, "{\"succeeded\": tru", delay, {}, held);
        return true;
    }
    if (failure && !failure->redirectTo.isEmpty()) {
        // A server (or something between us and it) sending the client elsewhere.
        respond(socket, 302, QByteArray(), delay, "Location: " + failure->redirectTo.toUtf8() + "\r\n", held);
        return true;
    }
    if (failure && failure->nestedDepth > 0) {
        // Written by hand: building such a tree would recurse as deep.
        const QByteArray data = QByteArray(failure->nestedDepth, '[') + QByteArray(failure->nestedDepth, ']');
        respond(socket, 200, "{\"succeeded\":true,\"code\":200,\"messages\":[],\"data\":" + data + "}", delay, {},
                held);
        return true;
    }
    if (failure && failure->body) {
        respond(socket, 200, QByteArray::fromStdString(failure->body->dump()), delay, {}, held);
        return true;
    }

    Response response;
    if (route->access == Access::SignedIn) {
        const std::optional<QByteArray> authorization = recorded.header("authorization");
        // The scheme must be written exactly "Bearer "; mid(7) skips those seven characters.
        // Otherwise the token is empty and the request gets a 401.
        const QString token = authorization && authorization->startsWith("Bearer ")
            ? QString::fromUtf8(authorization->mid(7))
            : QString();
        req.user = token.isEmpty() ? nullptr : m_practice.userForToken(token);
        if (!req.user)
            response = httpError(401, QStringLiteral("Authentification requise"));
        else if (!route->roles.isEmpty() && !route->roles.contains(req.user->role))
            response = httpError(403, QStringLiteral("Accès refusé"));
        else
            response = route->handler(req);
    } else {
        response = route->handler(req);
    }

    // Applied to whatever answer came out, a 401 or 403 included. Those have null "data", so a
    // path below it finds no parent and changes nothing. Removal comes first, so a key both
    // removed and mistyped is simply absent.
    if (failure && !failure->removeKey.isEmpty()) {
        std::string last;
        if (OrderedJson *parent = parentOf(response.body, failure->removeKey, last))
            parent->erase(last);
    }
    if (failure && !failure->mistypeKey.isEmpty()) {
        std::string last;
        if (OrderedJson *parent = parentOf(response.body, failure->mistypeKey, last))
            (*parent)[last] = otherType((*parent)[last]);
    }
    // An empty opening mark switches marking off, even with a closing mark set.
    if (!m_markOpen.empty() && response.body.is_object() && response.body.contains("data"))
        markIn(response.body["data"], "data", m_markOpen, m_markClose);
    // Runs after marking, so with marks on the set holds the texts as sent, marks included. Unlike
    // marking, it covers the whole body, "messages" too.
    if (m_recordTexts)
        collectIn(response.body, "", m_sentTexts);
    const QByteArray body = response.status == 204 ? QByteArray() : QByteArray::fromStdString(response.body.dump());
    respond(socket, response.status, body, delay, {}, held);
    return true;
}

// Replies already held or delayed keep their old texts, as their bytes are built by then.
void StandinServer::markTexts(const QString &open, const QString &close)
{
    m_markOpen = open.toStdString();
    m_markClose = close.toStdString();
}

void StandinServer::recordSentTexts(bool on)
{
    m_recordTexts = on;
    // Cleared when switching off as well, so read sentTexts() before that.
    m_sentTexts.clear();
}

void StandinServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    const Response r = httpError(404, QStringLiteral("Ressource introuvable"));
    respond(socket, r.status, QByteArray::fromStdString(r.body.dump()), 0);
}

} // namespace standin
