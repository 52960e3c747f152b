/*
 * Carries the administration's template calls to the repository. The writes first turn the
 * document kind into its path word and fail without sending anything when it has none; the listing
 * needs no kind. Creation goes further: it hands createOnce a way to send the template and a way
 * to look for it in the stored list. Each use case keeps a reference to the repository, which must
 * outlive it and its running tasks.
 */
#include "prescriptions/templates/TemplateUseCases.h"

#include "prescriptions/templates/TemplateRepository.h"
#include "prescriptions/templates/TemplateResource.h"
#include "frame/net/RemoteDataSource.h"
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

// Reads the whole list again and looks for the template sent. Static, with the repository passed
// in, so that it does not depend on a use case still being alive.
QCoro::Task<creation::ReadBack<NoValue>> CreatePrescriptionTemplateUseCase::findArrived(
    TemplateRepository &repository, CreatePrescriptionTemplateParams sent)
{
    using Found = creation::ReadBack<NoValue>;
    std::optional<ApiResult<QList<DocumentTemplate>>> read;
    try {
        read = co_await repository.getDocumentTemplates();
    } catch (...) {
    }
    // Not being able to read the list is kept apart from reading it and finding nothing: failed()
    // leaves open whether the template arrived, nothing() says it is not there.
    if (!read || !read->succeeded || !read->data)
        co_return Found::failed();
    // Titles are compared without their outer spaces, so "Bilan " matches a stored "Bilan", but
    // "bilan" does not. Category and content must be identical, otherwise another template of the
    // same title would pass for this one.
    for (const DocumentTemplate &stored : *read->data)
        if (stored.documentType == sent.documentType && stored.title.trimmed() == sent.title.trimmed()
            && stored.model == sent.model && stored.prescription == sent.prescription)
            co_return Found::found(NoValue{});
    co_return Found::nothing();
}

const creation::Wording &CreatePrescriptionTemplateUseCase::wording()
{
    // Built on the first call and kept for the run, so the returned reference stays valid. The
    // texts fill the fields of Wording by position: their order matters.
    static const creation::Wording texts{
        QStringLiteral("Le modèle a peut-être déjà été enregistré\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                       "nouvel envoi, l'application vérifiera s'il est arrivé, sans en créer un second."),
        QStringLiteral("Le modèle envoyé plus tôt était bien arrivé\u00a0: il a été repris, sans en créer un second."),
        QStringLiteral("Le modèle a peut-être déjà été enregistré"),
    };
    return texts;
}

QCoro::Task<ApiResult<>> CreatePrescriptionTemplateUseCase::call(CreatePrescriptionTemplateParams params)
{
    const std::optional<QString> resource = templateResourceOf(params.documentType);
    if (!resource)
        co_return ApiResult<>{{QStringLiteral("Type de document inconnu")}, false, std::nullopt, 500};
    // The steps capture the repository's address and not `this`, so they can run without the use
    // case itself.
    TemplateRepository *repository = &m_repository;
    creation::Steps<CreatePrescriptionTemplateParams, NoValue> steps;
    steps.findArrived = [repository](CreatePrescriptionTemplateParams sent) {
        return findArrived(*repository, std::move(sent));
    };
    steps.create = [repository, resource = *resource](CreatePrescriptionTemplateParams sent) {
        PrescriptionTemplate item;
        item.title = sent.title;
        item.model = sent.model;
        item.prescription = sent.prescription;
        return guard::unansweredAsFailure(repository->createPrescriptionTemplate(item, resource));
    };
    steps.wording = wording();
    // The memory is keyed by path and title, trimmed and case-folded: " Bilan " and "bilan" share
    // one, while the same title under another kind has its own. The title must be read before
    // params is moved on the next statement.
    const auto memory = creation::memoryFor<CreatePrescriptionTemplateParams>(
        QStringLiteral("POST /api/v1/") + *resource + QStringLiteral("/create"), params.title.trimmed().toCaseFolded());
    QCoro::Task<ApiResult<>> creating = creation::createOnce(memory, std::move(params), std::move(steps));
    co_return co_await std::move(creating);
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
    // Settled before the repository is called, because the path cannot be built without the word.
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
