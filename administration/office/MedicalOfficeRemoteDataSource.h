#pragma once

#include "administration/office/MedicalOffice.h"
#include "frame/net/RemoteDataSource.h"
#include "frame/storage/LocalStorageService.h"

#include <QCoro/QCoroTask>
#include <QList>

// The practice's own calls: the practice record and its staff. The sign-up
// of a new practice is the frame's (frame/auth).
class MedicalOfficeRemoteDataSource : public RemoteDataSource
{
public:
    virtual ~MedicalOfficeRemoteDataSource() = default;

    // The signed-in user's practice. A success without data carries no
    // office; a refusal is one message, the server's joined with ",". Errors
    // of the transport or of the reading are raised.
    virtual QCoro::Task<ApiResult<MedicalOffice>> getMedicalOffice();

    // Writes the whole record back; the back-end answers an integer. A
    // refusal raises "Exception: " with the server's messages as a list; any
    // other `data` raises the reading error. The token is attached here too:
    // the save must go out as the user signed in now, whatever an earlier call
    // of this client carried.
    virtual QCoro::Task<int> updateMedicalOffice(MedicalOffice office);

    // The practice's staff in the back-end's order. A refusal raises
    // "Exception: " with the server's messages joined with ","; a malformed
    // row fails the whole list.
    virtual QCoro::Task<QList<UserSummary>> getUsers();

    // The practitioners as the back-end lists them, in its order; the same
    // rules as getUsers.
    virtual QCoro::Task<QList<UserSummary>> getPractitioners();
};
