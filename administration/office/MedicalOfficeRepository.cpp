#include "administration/office/MedicalOfficeRepository.h"

MedicalOfficeRepository::MedicalOfficeRepository()
    : MedicalOfficeRepository(std::make_unique<MedicalOfficeRemoteDataSource>())
{
}

MedicalOfficeRepository::MedicalOfficeRepository(std::unique_ptr<MedicalOfficeRemoteDataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
    m_dataSource->initApiClient();
}

MedicalOfficeRepository::~MedicalOfficeRepository() = default;

QCoro::Task<QList<UserSummary>> MedicalOfficeRepository::getPractitioners()
{
    return m_dataSource->getPractitioners();
}
