#pragma once

#include "frame/auth/MedicalOfficeRegistration.h"
#include "frame/net/ApiResult.h"
#include "frame/net/Creation.h"

#include <QCoro/QCoroTask>

class AccountRepository;

// Signs a new practice up with its first user. The required values are
// checked first, in order, each with its own French message, and nothing is
// sent while one is absent. Never raises: success carries true, failure one message.
class CreateMedicalOfficeWithOwner
{
public:
    explicit CreateMedicalOfficeWithOwner(AccountRepository &repository) : m_repository(repository) {}
    virtual ~CreateMedicalOfficeWithOwner() = default;

    virtual QCoro::Task<ApiResult<bool>> call(MedicalOfficeRegistration registration);

    // The message of the first absent required value, or "" when none is.
    static QString firstMissing(const MedicalOfficeRegistration &registration);

    // Once: after a time-out, the first user's sign-in says whether the
    // practice arrived; it is adopted then, never refused as a name taken.
    static QCoro::Task<creation::ReadBack<bool>> findArrived(AccountRepository &repository,
                                                             MedicalOfficeRegistration sent);
    static const creation::Wording &wording();

private:
    AccountRepository &m_repository;
};
