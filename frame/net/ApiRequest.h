#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <concepts>

// The requests the client sends, each declared once where its subsystem
// keeps its data sources: its method, its route, what it returns and the
// screen that shows it, or why none does. ApiClient sends nothing else, so
// the tables that hold every request iterate these declarations and a
// request added later is in them by construction.

enum class Verb { get, post, put, del };

// What a reply carries back. The first kinds are read, the last ones answer
// a write.
enum class Returns {
    record,      // one record, or a screen's data read whole
    list,        // a list or a page of records
    suggestions, // what matches a text being typed
    file,        // a document made when asked for
    answer,      // an answer worked out when asked for (sign-in, assistant, dictation)
    done,        // a write: whether it was done
    newId,       // a write: the identifier of what it saved
    written,     // a write: what it saved, described
};

// Why no screen of its own waits on a read.
enum class Unshown {
    none,
    // Suggestions asked for as a text is typed, shown by a search field that
    // says its search is on its way and what failed.
    typedSearch,
    // An answer that goes into a view already showing, or opens one only
    // once it is here, or reads back what a creation left.
    feedsAnotherView,
    // Asked for by a person's action, and waited on where it was asked (a
    // button that turns, a conversation that says its answer is coming).
    onDemand,
};

// Which screens show a read, by the names their table rows give them, or why none does.
struct Shown
{
    std::array<const char *, 4> screens{};
    Unshown why = Unshown::none;
    const char *where = nullptr;
};

consteval Shown onScreen(const char *first, const char *second = nullptr, const char *third = nullptr,
                         const char *fourth = nullptr)
{
    return Shown{{first, second, third, fourth}, Unshown::none, nullptr};
}

consteval Shown unshown(Unshown why, const char *where)
{
    if (why == Unshown::none || !where || !*where)
        throw "a read shown on no screen says why, and where it is shown instead";
    return Shown{{}, why, where};
}

// A route written in the source: "/api/v1/" then segments, each a literal or
// a ":name" filled in when sent. Checked as the code is compiled, so a route
// made of run-time text cannot be declared.
class RoutePattern
{
public:
    consteval RoutePattern(const char *text)
        : m_text(text)
    {
        const char prefix[] = "/api/v1/";
        for (int i = 0; prefix[i]; ++i)
            if (text[i] != prefix[i])
                throw "a route starts with /api/v1/";
        bool segmentStart = true;
        bool inParameter = false;
        for (const char *c = text; *c; ++c) {
            if (*c == '/') {
                if (inParameter && segmentStart)
                    throw "a parameter has a name";
                if (segmentStart && c != text)
                    throw "a route has no empty segment";
                segmentStart = true;
                inParameter = false;
                continue;
            }
            if (*c == '?' || *c == '#' || *c == '%' || *c == ' ' || *c < ' ' || *c > '~')
                throw "a route's literal segments are plain text";
            if (*c == ':' && !segmentStart)
                throw "a parameter takes a whole segment";
            if (*c == ':')
                inParameter = true;
            if (segmentStart && *c == '.' && (c[1] == '/' || !c[1] || (c[1] == '.' && (c[2] == '/' || !c[2]))))
                throw "a route has no dot segment";
            segmentStart = false;
        }
        if (inParameter && segmentStart)
            throw "a parameter has a name";
    }

    const char *text() const { return m_text; }

private:
    const char *m_text;
};

class ApiRequest
{
public:
    // A read: the screens that show it, or why none does.
    ApiRequest(Verb verb, RoutePattern pattern, Returns returns, Shown shown);
    // A write (or, for the tables to refuse, a read that says nothing of where it is shown).
    ApiRequest(Verb verb, RoutePattern pattern, Returns returns);
    ~ApiRequest();
    ApiRequest(const ApiRequest &) = delete;
    ApiRequest &operator=(const ApiRequest &) = delete;

    Verb verb() const { return m_verb; }
    QByteArray method() const;
    // As written: "/api/v1/patients/:id/details".
    QString pattern() const { return QString::fromLatin1(m_pattern); }
    // "GET /api/v1/patients/:id/details".
    QString route() const;
    Returns returns() const { return m_returns; }
    bool writes() const;
    const Shown &shown() const { return m_shown; }
    // The screens named by shown(), in order.
    QStringList screens() const;
    // The names of the ":name" segments, in order.
    QStringList parameters() const;

    // The path with each parameter replaced by its value, already one
    // encoded segment; raises when the values do not fit the parameters.
    QString pathWith(const QStringList &segments) const;

    // Whether `route`, "METHOD /pattern", is this request: the same method,
    // the same literal segments in the same places, a parameter where this
    // one has one (whatever its name). A literal matches only itself.
    bool isRoute(const QString &route) const;

    // Every request declared in the program, ordered by route.
    static QList<const ApiRequest *> declared();

private:
    Verb m_verb;
    const char *m_pattern;
    Returns m_returns;
    Shown m_shown;
};

// A text that the user typed, as one percent-encoded path segment: "/", "?",
// "#", "%" and blanks stay part of the text.
QString pathSegment(const QString &text);

// A value filling one parameter of a declared request: a text, encoded as one
// segment, or a number.
class PathValue
{
public:
    PathValue(const QString &text)
        : m_segment(pathSegment(text))
    {
    }
    template<std::integral T>
    PathValue(T number)
        : m_segment(QString::number(number))
    {
    }

    const QString &segment() const { return m_segment; }

private:
    QString m_segment;
};

// The values of a request's parameters, in order: `{id}`, `{patientId, page, size}`.
// Written as constructors rather than a list of any length: GCC 12 cannot
// keep a braced list's array in a coroutine's frame.
class PathValues
{
public:
    PathValues() = default;
    PathValues(PathValue first) { add(first); }
    PathValues(PathValue first, PathValue second)
    {
        add(first);
        add(second);
    }
    PathValues(PathValue first, PathValue second, PathValue third)
    {
        add(first);
        add(second);
        add(third);
    }

    const QStringList &segments() const { return m_segments; }

private:
    void add(const PathValue &value) { m_segments << value.segment(); }

    QStringList m_segments;
};
