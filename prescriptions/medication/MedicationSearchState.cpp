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

QCoro::Task<QList<Medication>> MedicationSearchState::lookUpMedications(QString query)
{
    if (!worthSending(query))
        co_return QList<Medication>{};
    // The field that owns this holder may be gone when the answer comes.
    QPointer<MedicationSearchState> self(this);
    try {
        const ApiResult<Medications> result = co_await serviceLocator().get<SearchMedicationsUseCase>().call(query);
        if (result.succeeded && result.data)
            co_return *result.data;
        if (self && !result.messages.isEmpty() && !result.messages.first().isEmpty())
            setError(result.messages.first());
    } catch (...) {
        // A broken lookup finds nothing of its kind.
    }
    co_return QList<Medication>{};
}

QCoro::Task<PrescriptionTemplates> MedicationSearchState::lookUpTemplates(QString query)
{
    if (!worthSending(query))
        co_return PrescriptionTemplates{};
    QPointer<MedicationSearchState> self(this);
    try {
        const ApiResult<PrescriptionTemplates> result =
            co_await serviceLocator().get<SearchMedicationTemplatesUseCase>().call(query);
        if (result.succeeded && result.data)
            co_return *result.data;
        if (self && !result.messages.isEmpty() && !result.messages.first().isEmpty())
            setError(result.messages.first());
    } catch (...) {
        // A broken lookup finds nothing of its kind.
    }
    co_return PrescriptionTemplates{};
}

QCoro::Task<MedicationSearchResults> MedicationSearchState::search(QString query)
{
    const quint64 generation = ++m_generation;
    QPointer<MedicationSearchState> self(this);
    // Both requests leave at once; each answer is awaited in turn.
    QCoro::Task<QList<Medication>> medications = lookUpMedications(query);
    QCoro::Task<PrescriptionTemplates> templates = lookUpTemplates(query);
    MedicationSearchResults found;
    found.medication = co_await std::move(medications);
    found.model = co_await std::move(templates);
    if (!self)
        co_return found;
    if (generation == m_generation)
        m_results = found;
    Q_EMIT searchCompleted(query);
    co_return found;
}

QCoro::Task<QList<MedicationTemplateLine>> MedicationSearchState::fetchTemplateLines(qint64 templateId)
{
    m_errorMessage.clear();
    QPointer<MedicationSearchState> self(this);
    QString failure;
    try {
        const ApiResult<MedicationTemplate> result =
            co_await serviceLocator().get<GetMedicationTemplateUseCase>().call(templateId);
        if (result.succeeded && result.data)
            co_return result.data->lines;
        failure = result.messages.value(0, QStringLiteral("Réponse du serveur invalide."));
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (self)
        setError(failure);
    co_return QList<MedicationTemplateLine>{};
}
