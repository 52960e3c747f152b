#include "patients/record/PatientAdministrativeFormState.h"

#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "patients/PatientRequests.h"
#include "patients/PatientUseCases.h"
#include "patients/record/PatientRecordState.h"

#include <QPointer>

void PatientAdministrativeFormState::copyFromRecord()
{
    patient = RootStates::get<PatientRecordState>().patient.copy();
}

void PatientAdministrativeFormState::resetToBlank()
{
    patient = Patient(Gender::male);
    notify();
}

QCoro::Task<ApiResult<bool>> PatientAdministrativeFormState::save()
{
    QPointer<PatientAdministrativeFormState> self(this);
    std::exception_ptr error;
    try {
        setLoading(true);
        if (formKey.validate && !formKey.validate()) {
            setLoading(false);
            co_return ApiResult<bool>{{QStringLiteral("Le formulaire n'est pas valide")}, false, false, 500};
        }
        if (formKey.save)
            formKey.save();
        const int userId = serviceLocator().get<LocalStorageService>().getInt(QStringLiteral("userId"));
        const SavePatientRequest request = SavePatientRequest::fromPatient(patient, userId, QDateTime::currentDateTime());
        const Patient saved = patient;
        ApiResult<bool> result = co_await serviceLocator().get<SavePatientUseCase>().call(request);
        if (!self)
            co_return result;
        setLoading(false);
        auto &record = RootStates::get<PatientRecordState>();
        // A save that ends after the user has left the record (or opened
        // another patient) never reaches the record.
        if (result.succeeded && m_shownTab && record.patient.id == saved.id)
            record.replacePatient(saved);
        co_return result;
    } catch (...) {
        error = std::current_exception();
    }
    if (self)
        setError(errorText(error));
    co_return ApiResult<bool>{{errorText(error)}, false, false, 500};
}
