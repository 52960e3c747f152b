/*
 * Checks the antecedent operations before they reach the repositories, and makes a creation
 * repeatable without filing the same antecedent twice. Update, deletion and search are a few
 * checks followed by one repository call, whose exceptions pass to the awaiting caller. Creation
 * hands two steps to creation::createOnce: `send`, which turns exceptions into failures, and
 * `findArrived`, which reads the patient's antecedents back to look for one sent earlier. Both
 * steps are static and take the repository explicitly, so they do not depend on the use case
 * object.
 */
#include "patients/antecedents/AntecedentUseCases.h"

namespace {

// Case and outer spaces are ignored: " Asthme " matches "asthme" when the pathology and both dates
// are equal. Severity and note are not compared, so a difference there still counts as the same
// antecedent.
bool isTheAntecedentSent(const MedicalComponent &stored, const MedicalComponent &sent)
{
    return stored.description.trimmed().compare(sent.description.trimmed(), Qt::CaseInsensitive) == 0
        && stored.pathologyId == sent.pathologyId && stored.startDate == sent.startDate
        && stored.endDate == sent.endDate;
}

} // namespace

// Three answers are possible, and they must stay distinct: found with the stored id, nothing when
// the list was read and holds no match, failed when the list could not be read.
QCoro::Task<creation::ReadBack<int>> CreateMedicalComponentUseCase::findArrived(MedicalComponentRepository &repository,
                                                                               MedicalComponent sent)
{
    using Found = creation::ReadBack<int>;
    // Stays empty when the read throws, which the test below treats like a refused read.
    std::optional<ApiResult<MedicalComponentCategories>> read;
    try {
        // Every category: the one sent is looked for where it was filed.
        read = co_await repository.fetchPatientMedicalComponents(sent.patientId, -1);
    } catch (...) {
    }
    // An unreadable list proves nothing about the antecedent, so it must not be reported as
    // "nothing".
    if (!read || !read->succeeded || !read->data)
        co_return Found::failed();
    for (const std::shared_ptr<MedicalComponentCategory> &category : *read->data) {
        if (!category || category->id != sent.medicalComponentCategoryId)
            continue;
        for (const std::shared_ptr<MedicalComponent> &stored : category->components)
            if (stored && isTheAntecedentSent(*stored, sent))
                co_return Found::found(stored->id);
    }
    co_return Found::nothing();
}

const creation::Wording &CreateMedicalComponentUseCase::wording()
{
    static const creation::Wording texts{
        QStringLiteral("L'antécédent a peut-être déjà été enregistré\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                       "nouvel envoi, l'application vérifiera s'il est arrivé, sans en créer un second."),
        QStringLiteral("L'antécédent envoyé plus tôt était bien arrivé\u00a0: il a été repris, sans en créer un second."),
        QStringLiteral("L'antécédent a peut-être déjà été enregistré"),
    };
    return texts;
}

// The exception is turned into a failure with the data 0. `unanswered` is set from the exception
// itself, because the error text alone would no longer tell a request left without an answer from
// one that was refused.
QCoro::Task<ApiResult<int>> CreateMedicalComponentUseCase::send(MedicalComponentRepository &repository,
                                                                MedicalComponent component)
{
    std::exception_ptr error;
    try {
        // The await has to stay inside the try: returning the repository's task unawaited would
        // let its exception escape the catch.
        co_return co_await repository.createMedicalComponent(std::move(component));
    } catch (...) {
        error = std::current_exception();
    }
    ApiResult<int> failed = ApiResult<int>::failureWithData(errorText(error), 0);
    failed.unanswered = guard::leftUnanswered(error);
    co_return failed;
}

QCoro::Task<ApiResult<int>> CreateMedicalComponentUseCase::call(CreateMedicalComponentParams params)
{
    MedicalComponent component = std::move(params.component);
    // Whatever id the caller left in the component is cleared, so it is sent as a new antecedent.
    component.id = 0;
    if (component.patientId == 0)
        co_return ApiResult<int>::failureWithData(antecedentChecks::invalidPatient, 0);
    if (component.description.isEmpty())
        co_return ApiResult<int>::failureWithData(antecedentChecks::emptyDescription, 0);
    // Compared only when both dates are set. The same day for both passes; a start on 2 May with
    // an end on 1 May is refused.
    if (component.startDate && component.endDate && *component.startDate > *component.endDate)
        co_return ApiResult<int>::failureWithData(antecedentChecks::startAfterEnd, 0);
    // The steps capture this pointer and not `this`, so they rely on the repository staying alive
    // but not on the use case.
    MedicalComponentRepository *repository = &m_repository;
    creation::Steps<MedicalComponent, int> steps;
    steps.findArrived = [repository](MedicalComponent sent) { return findArrived(*repository, std::move(sent)); };
    steps.create = [repository](MedicalComponent sent) { return send(*repository, std::move(sent)); };
    steps.wording = wording();
    // The patient id is part of the key, so creations for two patients do not share a memory. It
    // must be read before `component` is moved away below.
    const auto memory = creation::memoryFor<MedicalComponent>(QStringLiteral("POST /api/v1/medicalComponents/create"),
                                                              QString::number(component.patientId));
    QCoro::Task<ApiResult<int>> creating = creation::createOnce(memory, std::move(component), std::move(steps));
    ApiResult<int> result = co_await std::move(creating);
    // A failure that comes back without data is given 0, so the caller finds a value in every
    // failure.
    if (!result.succeeded && !result.data)
        result.data = 0;
    co_return result;
}

// An id of 0 stands for an antecedent not yet created, so it is stopped here before any request.
QCoro::Task<ApiResult<bool>> UpdateMedicalComponentUseCase::call(UpdateMedicalComponentParams params)
{
    if (params.component.id == 0)
        co_return ApiResult<bool>::failureWithData(antecedentChecks::invalidComponent, false);
    if (params.component.patientId == 0)
        co_return ApiResult<bool>::failureWithData(antecedentChecks::invalidPatient, false);
    if (params.component.description.isEmpty())
        co_return ApiResult<bool>::failureWithData(antecedentChecks::emptyDescription, false);
    co_return co_await m_repository.updateMedicalComponent(std::move(params.component));
}

// Only the id is checked; asking the user for confirmation is left to the caller.
QCoro::Task<ApiResult<bool>> DeleteMedicalComponentUseCase::call(DeleteMedicalComponentParams params)
{
    if (params.id == 0)
        co_return ApiResult<bool>::failureWithData(antecedentChecks::invalidComponent, false);
    co_return co_await m_repository.deleteMedicalComponent(params.id);
}

// An empty text is answered as a search that found nothing, not as a failure, so clearing the
// field raises no error message.
QCoro::Task<AutocompleteAnswer> SearchPathologiesUseCase::call(SearchPathologiesParams params)
{
    QList<AutocompleteOption> options;
    if (params.text.isEmpty())
        co_return AutocompleteAnswer::found(options);
    const ApiResult<QList<Pathology>> result = co_await m_repository.searchPathologies(std::move(params.text));
    // A refusal is not "no such pathology".
    if (!result.succeeded || !result.data)
        co_return AutocompleteAnswer::failure(result.messages);
    // The option carries the whole pathology beside its label, so the one chosen can be used
    // without searching for it again.
    for (const Pathology &pathology : *result.data)
        options.append({QVariant::fromValue(pathology), pathology.label()});
    co_return AutocompleteAnswer::found(options);
}
