#pragma once

#include "frame/net/RemoteDataSource.h"
#include "frame/auth/MedicalOfficeRegistration.h"
#include "frame/storage/LocalStorageService.h"

#include <QCoro/QCoroTask>
#include <QList>

// The practice's own calls: its staff and, through the same client, the
// practice record.
class MedicalOfficeRemoteDataSource : public RemoteDataSource
{
public:
    // The practitioners as the back-end lists them, in its order. A refusal
    // raises "Exception: " with the server's messages joined with ","; a
    // malformed row fails the whole list.
    QCoro::Task<QList<UserSummary>> getPractitioners();

    // Sign-up: the new practice with its first user, sent without a token
    // since nobody is signed in. The new office's id; a refusal raises
    // "Exception: " with the server's messages as a list.
    QCoro::Task<int> createMedicalOffice(MedicalOfficeRegistration registration);
};
