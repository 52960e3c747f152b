#include "prescriptions/PrescriptionsRegistration.h"

#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "prescriptions/medication/MedicationPrescriptionUseCases.h"

namespace {

template<typename UseCase, typename Repository>
void registerPrescriptionUseCase(ServiceLocator &locator)
{
    locator.registerLazySingleton<UseCase>(
        [] { return std::make_unique<UseCase>(serviceLocator().get<Repository>()); });
}

// The repository of saved prescriptions is the patient record's (its current
// treatments come first); these use cases share it.
void registerMedicationServices(ServiceLocator &locator)
{
    registerPrescriptionUseCase<GetMedicationPrescriptionUseCase, MedicationPrescriptionRepository>(locator);
    registerPrescriptionUseCase<GetPatientPrescriptionsUseCase, MedicationPrescriptionRepository>(locator);
    registerPrescriptionUseCase<DeletePrescriptionLineUseCase, MedicationPrescriptionRepository>(locator);
    registerPrescriptionUseCase<SuggestPosologyUseCase, MedicationPrescriptionRepository>(locator);
}

} // namespace

void registerPrescriptions()
{
    ServiceRegistry::add(registerMedicationServices);
}
