/*
 * Creates a medication template without making a second one when an earlier request went
 * unanswered. call() refuses an incomplete template, then gives creation::createOnce() the step
 * that posts it and the step that looks for it by name. Errors thrown by either step are caught
 * and turned into results.
 */
#include "prescriptions/medication/MedicationUseCases.h"

QCoro::Task<ApiResult<qint64>> CreateMedicationTemplateUseCase::call(MedicationTemplate medicationTemplate)
{
    // Checked before the lines, so a template lacking both is told about its name only.
    if (medicationTemplate.model.trimmed().isEmpty())
        co_return ApiResult<qint64>::failureWithData(QStringLiteral("Veuillez choisir le nom du modèle"), -1);
    if (medicationTemplate.lines.isEmpty())
        co_return ApiResult<qint64>::failureWithData(
            QStringLiteral("Veuillez ajouter au moins une ligne de prescription"), -1);
    // The steps capture the repository rather than this use case, so it is the repository that
    // must outlive them.
    MedicationTemplateRepository *repository = &m_repository;
    creation::Steps<MedicationTemplate, qint64> steps;
    steps.findArrived = [repository](MedicationTemplate sent) { return findArrived(*repository, std::move(sent)); };
    // A thrown error becomes a failure carrying -1, with unanswered recording whether the request
    // may still have taken effect.
    steps.create = [repository](MedicationTemplate sent) -> QCoro::Task<ApiResult<qint64>> {
        std::exception_ptr error;
        try {
            co_return co_await repository->createMedicationTemplate(std::move(sent));
        } catch (...) {
            error = std::current_exception();
        }
        ApiResult<qint64> failed = ApiResult<qint64>::failureWithData(errorText(error), -1);
        failed.unanswered = guard::leftUnanswered(error);
        co_return failed;
    };
    steps.wording = wording();
    // The name is the template's own: the back-end keeps one of each.
    const auto memory = creation::memoryFor<MedicationTemplate>(QStringLiteral("POST /api/v1/ModelMedicalPrescriptions/create"),
                                                                medicationTemplate.model.trimmed().toCaseFolded());
    // The memory key above uses the name trimmed and case-folded, so " Grippe " and "grippe" are
    // one creation. It has to be computed before the template is moved away here.
    QCoro::Task<ApiResult<qint64>> creating = creation::createOnce(memory, std::move(medicationTemplate), std::move(steps));
    ApiResult<qint64> result = co_await std::move(creating);
    // Fills in -1 only where a failure came back without data.
    if (!result.succeeded && !result.data)
        result.data = -1;
    co_return result;
}

QCoro::Task<creation::ReadBack<qint64>> CreateMedicationTemplateUseCase::findArrived(
    MedicationTemplateRepository &repository, MedicationTemplate sent)
{
    using Found = creation::ReadBack<qint64>;
    const QString name = sent.model.trimmed();
    std::optional<ApiResult<PrescriptionTemplates>> read;
    try {
        read = co_await repository.searchMedicationTemplates(name);
    } catch (...) {
    }
    // A search that failed proves nothing, so it is kept apart from one that succeeded without a
    // match.
    if (!read || !read->succeeded || !read->data)
        co_return Found::failed();
    // The title must equal the whole name, ignoring case and outer spaces: "grippe " matches
    // "Grippe", "Grippe enfant" does not. The first match with a positive id wins.
    for (const PrescriptionTemplate &found : *read->data)
        if (found.id > 0 && found.title.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            co_return Found::found(found.id);
    co_return Found::nothing();
}

const creation::Wording &CreateMedicationTemplateUseCase::wording()
{
    static const creation::Wording texts{
        QStringLiteral("Le modèle a peut-être déjà été enregistré\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                       "nouvel envoi, l'application vérifiera s'il est arrivé, sans en créer un second."),
        QStringLiteral("Le modèle envoyé plus tôt était bien arrivé\u00a0: il a été repris, sans en créer un second."),
        QStringLiteral("Le modèle a peut-être déjà été enregistré"),
    };
    return texts;
}
