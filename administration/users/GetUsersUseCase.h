#pragma once

#include "frame/net/ApiResult.h"
#include "frame/storage/LocalStorageService.h"

#include <QCoro/QCoroTask>
#include <QList>

class MedicalOfficeRepository;

// The practice's staff for the users table. Any error, a refusal included,
// becomes a failure carrying its text.
class GetUsersUseCase
{
public:
    GetUsersUseCase();
    explicit GetUsersUseCase(MedicalOfficeRepository &repository);
    virtual ~GetUsersUseCase() = default;

    virtual QCoro::Task<ApiResult<QList<UserSummary>>> call();

private:
    MedicalOfficeRepository &m_repository;
};
