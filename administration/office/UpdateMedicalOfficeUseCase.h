#pragma once

#include "administration/office/MedicalOffice.h"
#include "frame/net/ApiResult.h"

#include <QCoro/QCoroTask>

class MedicalOfficeRepository;

// Saves the practice. Success carries true (the back-end's integer is of no
// use here); any error becomes [its text] with status 500.
class UpdateMedicalOfficeUseCase
{
public:
    UpdateMedicalOfficeUseCase();
    explicit UpdateMedicalOfficeUseCase(MedicalOfficeRepository &repository);
    virtual ~UpdateMedicalOfficeUseCase() = default;

    virtual QCoro::Task<ApiResult<bool>> call(MedicalOffice office);

private:
    QCoro::Task<ApiResult<bool>> update(MedicalOffice office);

    MedicalOfficeRepository &m_repository;
};
