/*
 * Checks the add-value form and obtains the id of its definition. A known definition is answered
 * at once; a new one goes through creation::createOnce, which is given the create call, the
 * wording and findArrived, the search for an earlier send. definitionKey serves both that search
 * and the memory of the attempt, so the two agree on which descriptions count as the same.
 */
#include "patients/tracking/TrackingDataUseCases.h"

#include "patients/tracking/TrackingRules.h"

namespace {

// Descriptions as the back-end compares them: case and surrounding spaces aside.
QString definitionKey(const QString &description)
{
    // " Poids " and "poids" share one key, while accents still count: "Glycémie" and "glycemie"
    // differ.
    return description.trimmed().toCaseFolded();
}

} // namespace

QCoro::Task<creation::ReadBack<int>> AddTrackingDataUseCase::findArrived(TrackingDataRepository &repository,
                                                                        TrackingDataDefinition sent)
{
    using Found = creation::ReadBack<int>;
    QCoro::Task<ApiResult<TrackingDataDefinitions>> reading =
        repository.fetchTrackingDataAutocomplete(sent.description.trimmed());
    const ApiResult<TrackingDataDefinitions> read = co_await std::move(reading);
    // A failed search is reported apart from an empty one: "nothing" claims that the definition is
    // absent, which an unread catalogue cannot show.
    if (!read.succeeded || !read.data)
        co_return Found::failed();
    // The search is an autocomplete, so whole keys are compared: "Poids" must not adopt "Poids
    // idéal". Blank definitions, with id 0, are skipped.
    for (const auto &found : *read.data)
        if (found && found->id > 0 && definitionKey(found->description) == definitionKey(sent.description))
            co_return Found::found(found->id);
    co_return Found::nothing();
}

const creation::Wording &AddTrackingDataUseCase::wording()
{
    static const creation::Wording texts{
        QStringLiteral("La donnée de suivi a peut-être déjà été enregistrée\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                       "nouvel envoi, l'application vérifiera si elle est arrivée, sans en créer une seconde."),
        QStringLiteral("La donnée de suivi envoyée plus tôt était bien arrivée\u00a0: elle a été reprise, sans en créer une "
                       "seconde."),
        QStringLiteral("La donnée de suivi a peut-être déjà été enregistrée"),
    };
    return texts;
}

QCoro::Task<ApiResult<int>> AddTrackingDataUseCase::call(AddTrackingDataParams params)
{
    // The order of the checks decides the message: with both fields empty, only the missing
    // description is reported.
    if (params.definition.description.isEmpty())
        co_return ApiResult<int>::failure(descriptionRequired);
    if (params.valueText.isEmpty())
        co_return ApiResult<int>::failure(valueRequired);
    // A value must read as a number for a known definition too: "-" or "."
    // alone would be saved with the consultation and break its chart.
    if (!tracking::readDecimal(params.valueText))
        co_return ApiResult<int>::failure(valueNotANumber);
    // A known definition needs no request: id 12 comes back as 12.
    if (params.definition.id > 0)
        co_return ApiResult<int>::success(params.definition.id);
    // The steps capture the repository rather than this use case, so they depend only on the
    // repository's lifetime.
    TrackingDataRepository *repository = &m_repository;
    creation::Steps<TrackingDataDefinition, int> steps;
    steps.findArrived = [repository](TrackingDataDefinition sent) { return findArrived(*repository, std::move(sent)); };
    steps.create = [repository](TrackingDataDefinition sent) { return repository->addTrackingData(std::move(sent)); };
    steps.wording = wording();
    // A definition belongs to the practice, not to a patient: it is known by its description.
    const auto memory = creation::memoryFor<TrackingDataDefinition>(
        QStringLiteral("POST /api/v1/TrackingData/add-trackingdata"), definitionKey(params.definition.description));
    QCoro::Task<ApiResult<int>> adding = creation::createOnce(memory, params.definition, std::move(steps));
    ApiResult<int> result = co_await std::move(adding);
    // A success without an id does not count as one and falls through to the failures below.
    if (result.succeeded && result.data) {
        // What was adopted says so.
        ApiResult<int> created = ApiResult<int>::success(*result.data);
        created.messages = result.messages;
        co_return created;
    }
    // Returned whole, because a rebuilt failure would lose the mark that the outcome is unknown.
    if (result.unanswered)
        co_return result;
    // Messages holding only spaces count as none, so the failure still has a text to show.
    if (result.messages.isEmpty() || result.joinedMessages().trimmed().isEmpty())
        co_return ApiResult<int>::failure(notCreated);
    co_return ApiResult<int>::failureWithMessages(result.messages);
}
