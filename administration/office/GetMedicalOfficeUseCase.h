#pragma once

#include "administration/office/MedicalOffice.h"
#include "frame/net/ApiResult.h"

#include <QCoro/QCoroTask>

class MedicalOfficeRepository;

// The signed-in user's practice, for the office form and the invoice header.
// It catches nothing: a transport or reading error reaches the caller raised.
class GetMedicalOfficeUseCase
{
public:
    GetMedicalOfficeUseCase();
    explicit GetMedicalOfficeUseCase(MedicalOfficeRepository &repository);
    virtual ~GetMedicalOfficeUseCase() = default;

    virtual QCoro::Task<ApiResult<MedicalOffice>> call();

private:
    MedicalOfficeRepository &m_repository;
};
