/*
 * Owns the data source and passes the template calls on to it. The methods return the data
 * source's task as it is, without awaiting it, so results and raised errors reach the caller
 * untouched.
 */
#include "prescriptions/templates/TemplateRepository.h"

// Delegates to the other constructor, so that the client is set up in one place.
TemplateRepository::TemplateRepository()
    : TemplateRepository(std::make_unique<TemplateRemoteDataSource>())
{
}

TemplateRepository::TemplateRepository(std::unique_ptr<TemplateRemoteDataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
    // Needed before the first request, whichever constructor was used. The source must not be
    // null: it is dereferenced here without a test.
    m_dataSource->initApiClient();
}

TemplateRepository::~TemplateRepository() = default;

QCoro::Task<ApiResult<QList<DocumentTemplate>>> TemplateRepository::getDocumentTemplates()
{
    return m_dataSource->getDocumentTemplates();
}

QCoro::Task<ApiResult<>> TemplateRepository::createPrescriptionTemplate(PrescriptionTemplate item, QString resource)
{
    return m_dataSource->createPrescriptionTemplate(std::move(item), std::move(resource));
}

QCoro::Task<ApiResult<bool>> TemplateRepository::updatePrescriptionTemplate(qint64 id, QString title, QString model,
                                                                           QString prescription, QString resource)
{
    return m_dataSource->updatePrescriptionTemplate(id, std::move(title), std::move(model), std::move(prescription),
                                                    std::move(resource));
}

QCoro::Task<ApiResult<bool>> TemplateRepository::deletePrescriptionTemplate(qint64 id, QString resource)
{
    return m_dataSource->deletePrescriptionTemplate(id, std::move(resource));
}
