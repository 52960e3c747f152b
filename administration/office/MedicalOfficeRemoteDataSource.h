#pragma once

#include "frame/net/RemoteDataSource.h"
#include "frame/storage/LocalStorageService.h"

#include <QCoro/QCoroTask>
#include <QList>

// The practice's own calls: its staff. The sign-up of a new practice is the
// frame's (frame/auth).
class MedicalOfficeRemoteDataSource : public RemoteDataSource
{
public:
    // The practitioners as the back-end lists them, in its order. A refusal
    // raises "Exception: " with the server's messages joined with ","; a
    // malformed row fails the whole list.
    QCoro::Task<QList<UserSummary>> getPractitioners();
};
