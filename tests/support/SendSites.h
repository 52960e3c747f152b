#pragma once

#include "tests/support/CodeSources.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Where the application's code sends its declared requests: each call of an
// ApiClient verb, found in the sources so that the checks that follow a
// request's reply from the function that sends it know where to start. What
// a request is comes from its declaration, named at the call; a call that
// names it through a parameter or a member takes what the declarations named
// in its file have in common, or else what its verb says.
namespace testing {

struct SendSite
{
    QByteArray method;  // GET, POST, PUT or DELETE
    QString path;       // the declared route, or the expression the call names
    QString where;      // "patients/PatientRemoteDataSource.cpp:136"
    bool writes = false;

    QString route() const { return QString::fromLatin1(method) + QLatin1Char(' ') + path; }
};

QList<SendSite> sendSites(const QList<CodeSource> &sources);

} // namespace testing
