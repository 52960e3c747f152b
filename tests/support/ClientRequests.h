#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The requests the client's own code sends, read from its sources: every
// call of an ApiClient verb, its path followed back to the texts it is made
// of (a local variable, a parameter given by the callers in the same file, a
// member set by its constructor's callers). What the code fills in at run
// time (an id, a typed text, a resource chosen by the caller) is a `*`.
// The route tables hold every one of these against their rows, so a request
// added later fails them until it has its row.
namespace testing {

struct ClientRequest
{
    QByteArray method; // GET, POST, PUT or DELETE
    QString path;      // "/api/v1/patients/*/details"
    QString where;     // "patients/PatientRemoteDataSource.cpp:136"

    QString route() const { return QString::fromLatin1(method) + QLatin1Char(' ') + path; }
};

// Every request found; a call whose path cannot be followed back to a text
// starting "/api/v1/" is given with an empty path, for the table to refuse.
QList<ClientRequest> clientRequests();

// Whether `route`, "METHOD /pattern" as the stand-in and the tables write it
// (":name" for what is filled in), is one that `request` may send.
bool maySend(const ClientRequest &request, const QString &route);

// The requests sent with a write's verb that change nothing on the back-end:
// a search, a file made on demand, a sign-in, an answer of the assistant.
// The reads' table holds these with the GETs; the writes' table leaves them.
const QStringList &readsSentAsWrites();

// Whether `request` reads: a GET, or one of readsSentAsWrites.
bool reads(const ClientRequest &request);

// The requests of `requests` that no route of `listed` covers, each named
// with where it is sent from; and the routes of `listed` that are neither
// served (`served`) nor sent by any of `requests`.
QStringList requestTableMismatches(const QList<ClientRequest> &requests, const QStringList &listed,
                                   const QStringList &served);

// A source of the code the application runs, as the tables read it: named
// from the checkout ("patients/record/TodoTasksCard.cpp"), its comments
// blanked with its lines kept.
struct CodeSource
{
    QString name;
    QString text;
};
QList<CodeSource> codeSources();

} // namespace testing
