#pragma once

#include "frame/net/ApiRequest.h"

#include <QList>
#include <QString>
#include <QStringList>

// The requests the application declares (frame/net/ApiRequest.h), as the
// route tables iterate them: a request added later is in them by
// construction, and a route matches a declaration only with the same
// literal segments in the same places.
namespace testing {

// Every declared request that reads (a GET, or a search, a file, an answer
// sent with a write's verb), and every one that writes.
QList<const ApiRequest *> declaredReads();
QList<const ApiRequest *> declaredWrites();

// The declaration that `route`, "METHOD /pattern", is; none when no
// declaration has its method and its literal segments.
const ApiRequest *declarationOf(const QString &route);

// Where the stand-in's routes (`served`, "METHOD /pattern") and the
// declarations disagree: a declared request it does not serve, a route it
// serves that nothing declares, two declarations of one route. A route whose
// last segment is a text may be served without it too, for an empty text.
QStringList servedMismatches(const QStringList &served);

} // namespace testing
