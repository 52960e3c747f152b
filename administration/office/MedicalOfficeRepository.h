#pragma once

#include "administration/office/MedicalOfficeRemoteDataSource.h"

#include <memory>

// One data source and one client for the whole run; every call is forwarded
// unchanged.
class MedicalOfficeRepository
{
public:
    MedicalOfficeRepository();
    explicit MedicalOfficeRepository(std::unique_ptr<MedicalOfficeRemoteDataSource> dataSource);
    virtual ~MedicalOfficeRepository();

    virtual QCoro::Task<ApiResult<MedicalOffice>> getMedicalOffice();
    virtual QCoro::Task<int> updateMedicalOffice(MedicalOffice office);
    virtual QCoro::Task<QList<UserSummary>> getUsers();
    virtual QCoro::Task<QList<UserSummary>> getPractitioners();

private:
    std::unique_ptr<MedicalOfficeRemoteDataSource> m_dataSource;
};
