/*
 * Passes each call on to the one data source the repository owns and returns that source's task as
 * it is, without a coroutine of its own, so errors reach whoever awaits it.
 */
#include "administration/office/MedicalOfficeRepository.h"

MedicalOfficeRepository::MedicalOfficeRepository()
    : MedicalOfficeRepository(std::make_unique<MedicalOfficeRemoteDataSource>())
{
}

MedicalOfficeRepository::MedicalOfficeRepository(std::unique_ptr<MedicalOfficeRemoteDataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
    // Done once here, before any forwarded call can reach the source; dataSource must not be null.
    m_dataSource->initApiClient();
}

MedicalOfficeRepository::~MedicalOfficeRepository() = default;

QCoro::Task<ApiResult<MedicalOffice>> MedicalOfficeRepository::getMedicalOffice()
{
    return m_dataSource->getMedicalOffice();
}

QCoro::Task<int> MedicalOfficeRepository::updateMedicalOffice(MedicalOffice office)
{
    return m_dataSource->updateMedicalOffice(std::move(office));
}

QCoro::Task<QList<UserSummary>> MedicalOfficeRepository::getUsers()
{
    return m_dataSource->getUsers();
}

QCoro::Task<QList<UserSummary>> MedicalOfficeRepository::getPractitioners()
{
    return m_dataSource->getPractitioners();
}
