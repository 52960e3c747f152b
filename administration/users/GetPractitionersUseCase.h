#pragma once

#include "frame/storage/LocalStorageService.h"

#include <QCoro/QCoroTask>
#include <QList>

class MedicalOfficeRepository;

// The practice's practitioners. Errors reach the caller unchanged: the
// practitioner picker shows them as its own loading error.
class GetPractitionersUseCase
{
public:
    GetPractitionersUseCase();
    explicit GetPractitionersUseCase(MedicalOfficeRepository &repository);
    virtual ~GetPractitionersUseCase() = default;

    virtual QCoro::Task<QList<UserSummary>> call();

private:
    MedicalOfficeRepository &m_repository;
};
