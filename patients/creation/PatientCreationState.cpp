#include "patients/creation/PatientCreationState.h"

#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"
#include "patients/PatientUseCases.h"

PatientCreationState::PatientCreationState(QObject *parent)
    : StateHolder(parent)
{
}

void PatientCreationState::startNew(const QString &initialText)
{
    patient = Patient(Gender::male);
    // Split at every single space: two spaces in a row leave an empty part.
    const QStringList parts = initialText.split(QLatin1Char(' '));
    if (!parts.value(0).isEmpty())
        patient.firstName = capitalizeName(parts.first());
    if (parts.size() >= 2)
        patient.lastName = parts.mid(1).join(QLatin1Char(' ')).toUpper();
    patient.bornCountry = Country::make(24, QStringLiteral("Maroc"), QStringLiteral("MA"));
    patient.bornCountryId = 24;
}

QCoro::Task<ApiResult<int>> PatientCreationState::create()
{
    setLoading(true);
    ApiResult<int> result;
    bool raised = false;
    try {
        result = co_await send();
    } catch (...) {
        raised = true;
    }
    setLoading(false);
    if (raised)
        co_return ApiResult<int>::failure(QStringLiteral("Erreur lors de la création du patient"));
    co_return result;
}

QCoro::Task<ApiResult<int>> PatientCreationState::send()
{
    patient.createdBy = serviceLocator().get<LocalStorageService>().getInt(QStringLiteral("userId"));
    CreatePatientRequest request = CreatePatientRequest::fromPatient(patient);
    co_return co_await serviceLocator().get<CreatePatientUseCase>().call(std::move(request));
}

void PatientCreationState::clearForLogout()
{
    patient = Patient(Gender::male);
    m_errorMessage.clear();
    m_isLoading = false;
}
