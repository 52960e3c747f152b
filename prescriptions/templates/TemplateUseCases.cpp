#include "prescriptions/templates/TemplateUseCases.h"

#include "prescriptions/templates/TemplateRepository.h"
#include "prescriptions/templates/TemplateResource.h"
#include "frame/services/ServiceLocator.h"

namespace {

QString unknownTemplateKindText()
{
    return QStringLiteral("Type de document inconnu");
}

} // namespace

GetDocumentTemplatesUseCase::GetDocumentTemplatesUseCase()
    : m_repository(serviceLocator().get<TemplateRepository>())
{
}

GetDocumentTemplatesUseCase::GetDocumentTemplatesUseCase(TemplateRepository &repository)
    : m_repository(repository)
{
}

QCoro::Task<ApiResult<QList<DocumentTemplate>>> GetDocumentTemplatesUseCase::call()
{
    return m_repository.getDocumentTemplates();
}

CreatePrescriptionTemplateUseCase::CreatePrescriptionTemplateUseCase()
    : m_repository(serviceLocator().get<TemplateRepository>())
{
}

CreatePrescriptionTemplateUseCase::CreatePrescriptionTemplateUseCase(TemplateRepository &repository)
    : m_repository(repository)
{
}

QCoro::Task<ApiResult<>> CreatePrescriptionTemplateUseCase::call(CreatePrescriptionTemplateParams params)
{
    const std::optional<QString> resource = templateResourceOf(params.documentType);
    if (!resource)
        co_return ApiResult<>{{QStringLiteral("Type de document inconnu")}, false, std::nullopt, 500};
    PrescriptionTemplate item;
    item.title = params.title;
    item.model = params.model;
    item.prescription = params.prescription;
    co_return co_await m_repository.createPrescriptionTemplate(item, *resource);
}

UpdatePrescriptionTemplateUseCase::UpdatePrescriptionTemplateUseCase()
    : m_repository(serviceLocator().get<TemplateRepository>())
{
}

UpdatePrescriptionTemplateUseCase::UpdatePrescriptionTemplateUseCase(TemplateRepository &repository)
    : m_repository(repository)
{
}

QCoro::Task<ApiResult<bool>> UpdatePrescriptionTemplateUseCase::call(UpdatePrescriptionTemplateParams params)
{
    const std::optional<QString> resource = templateResourceOf(params.documentType);
    if (!resource)
        co_return ApiResult<bool>::failure(unknownTemplateKindText());
    co_return co_await m_repository.updatePrescriptionTemplate(params.id, params.title, params.model,
                                                              params.prescription, *resource);
}

DeletePrescriptionTemplateUseCase::DeletePrescriptionTemplateUseCase()
    : m_repository(serviceLocator().get<TemplateRepository>())
{
}

DeletePrescriptionTemplateUseCase::DeletePrescriptionTemplateUseCase(TemplateRepository &repository)
    : m_repository(repository)
{
}

QCoro::Task<ApiResult<bool>> DeletePrescriptionTemplateUseCase::call(DeletePrescriptionTemplateParams params)
{
    const std::optional<QString> resource = templateResourceOf(params.documentType);
    if (!resource)
        co_return ApiResult<bool>::failure(unknownTemplateKindText());
    co_return co_await m_repository.deletePrescriptionTemplate(params.id, *resource);
}
