/*
 * Looks up medications and prescription templates for one text side by side and merges the two
 * answers. Each lookup turns its own errors into a failed flag and a reason, so one can fail
 * without losing what the other found. A generation counter decides whether a finished search may
 * replace m_results. The coroutines watch the holder through a QPointer, because it can be
 * destroyed while they wait.
 */
#include "prescriptions/medication/MedicationSearchState.h"

#include "frame/net/ApiClient.h"
#include "frame/services/ServiceLocator.h"
#include "prescriptions/medication/MedicationUseCases.h"

#include <QPointer>

namespace {

bool worthSending(const QString &query)
{
    return query.size() >= 2 && !isDotsOnly(query);
}

} // namespace

// A query not worth sending gives an empty result that has not failed, which differs from a
// refused one.
QCoro::Task<MedicationSearchState::Lookup<QList<Medication>>> MedicationSearchState::lookUpMedications(QString query)
{
    Lookup<QList<Medication>> lookup;
    if (!worthSending(query))
        co_return lookup;
    // The field that owns this holder may be gone when the answer comes.
    QPointer<MedicationSearchState> self(this);
    try {
        const ApiResult<Medications> result = co_await serviceLocator().get<SearchMedicationsUseCase>().call(query);
        if (result.succeeded && result.data) {
            lookup.found = *result.data;
            co_return lookup;
        }
        lookup.reason = result.messages.isEmpty() ? QString() : result.messages.first();
    } catch (...) {
    }
    // Reached after a refusal, missing data or an exception. An exception leaves the reason empty,
    // and then no error is set.
    lookup.failed = true;
    if (self && !lookup.reason.isEmpty())
        setError(lookup.reason);
    co_return lookup;
}

QCoro::Task<MedicationSearchState::Lookup<PrescriptionTemplates>> MedicationSearchState::lookUpTemplates(QString query)
{
    Lookup<PrescriptionTemplates> lookup;
    if (!worthSending(query))
        co_return lookup;
    QPointer<MedicationSearchState> self(this);
    try {
        const ApiResult<PrescriptionTemplates> result =
            co_await serviceLocator().get<SearchMedicationTemplatesUseCase>().call(query);
        if (result.succeeded && result.data) {
            lookup.found = *result.data;
            co_return lookup;
        }
        lookup.reason = result.messages.isEmpty() ? QString() : result.messages.first();
    } catch (...) {
    }
    lookup.failed = true;
    if (self && !lookup.reason.isEmpty())
        setError(lookup.reason);
    co_return lookup;
}

QCoro::Task<MedicationSearchResults> MedicationSearchState::search(QString query)
{
    const quint64 generation = ++m_generation;
    QPointer<MedicationSearchState> self(this);
    // Both requests leave at once; each answer is awaited in turn.
    QCoro::Task<Lookup<QList<Medication>>> medications = lookUpMedications(query);
    QCoro::Task<Lookup<PrescriptionTemplates>> templates = lookUpTemplates(query);
    const Lookup<QList<Medication>> medicationLookup = co_await std::move(medications);
    const Lookup<PrescriptionTemplates> templateLookup = co_await std::move(templates);
    MedicationSearchResults found;
    found.medication = medicationLookup.found;
    found.model = templateLookup.found;
    found.failed = medicationLookup.failed || templateLookup.failed;
    // When both lookups failed, the reason for the medications is the one kept.
    found.reason = medicationLookup.failed ? medicationLookup.reason : templateLookup.reason;
    if (!self)
        co_return found;
    // If search 2 ends before search 1, the late one finds the counter at 2 and leaves m_results
    // alone, but still signals and returns its own results.
    if (generation == m_generation)
        m_results = found;
    Q_EMIT searchCompleted(query);
    co_return found;
}

QCoro::Task<QList<MedicationTemplateLine>> MedicationSearchState::fetchTemplateLines(qint64 templateId)
{
    // Cleared first, or the field could take an earlier search's error for a failure of this
    // template.
    m_errorMessage.clear();
    QPointer<MedicationSearchState> self(this);
    QString failure;
    try {
        const ApiResult<MedicationTemplate> result =
            co_await serviceLocator().get<GetMedicationTemplateUseCase>().call(templateId);
        if (result.succeeded && result.data)
            co_return result.data->lines;
        // A refusal without messages still gets a text, which the field needs to tell it from a
        // template without lines.
        failure = result.messages.value(0, QStringLiteral("Réponse du serveur invalide."));
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (self)
        setError(failure);
    co_return QList<MedicationTemplateLine>{};
}
