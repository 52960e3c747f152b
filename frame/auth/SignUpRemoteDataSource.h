#pragma once

#include "frame/auth/MedicalOfficeRegistration.h"
#include "frame/net/RemoteDataSource.h"

#include <QCoro/QCoroTask>

// POST "/api/v1/medicalOffices/create": the new practice with its first user,
// sent without a token since nobody is signed in.
class SignUpRemoteDataSource : public RemoteDataSource
{
public:
    SignUpRemoteDataSource();
    virtual ~SignUpRemoteDataSource() = default;

    // The new office's id; a refusal raises "Exception: " with the server's
    // messages as a list.
    virtual QCoro::Task<int> createMedicalOffice(MedicalOfficeRegistration registration);
};
