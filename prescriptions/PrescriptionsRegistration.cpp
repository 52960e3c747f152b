#include "prescriptions/PrescriptionsRegistration.h"

#include "consultations/careplan/DocumentEditors.h"
#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "prescriptions/medication/MedicationPrescriptionUseCases.h"
#include "prescriptions/medication/MedicationPrescriptionDialog.h"
#include "prescriptions/medication/MedicationUseCases.h"

namespace {

template<typename Source>
std::unique_ptr<Source> madePrescriptionSource()
{
    auto source = std::make_unique<Source>();
    source->initApiClient();
    return source;
}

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

    locator.registerLazySingleton<MedicationRepository>(
        [] { return std::make_unique<MedicationRepository>(madePrescriptionSource<MedicationRemoteDataSource>()); });
    locator.registerLazySingleton<MedicationTemplateRepository>([] {
        return std::make_unique<MedicationTemplateRepository>(
            madePrescriptionSource<MedicationTemplateRemoteDataSource>());
    });
    registerPrescriptionUseCase<SearchMedicationsUseCase, MedicationRepository>(locator);
    registerPrescriptionUseCase<GetMedicationDetailsUseCase, MedicationRepository>(locator);
    registerPrescriptionUseCase<SearchMedicationTemplatesUseCase, MedicationTemplateRepository>(locator);
    registerPrescriptionUseCase<GetMedicationTemplateUseCase, MedicationTemplateRepository>(locator);
    registerPrescriptionUseCase<CreateMedicationTemplateUseCase, MedicationTemplateRepository>(locator);
}

// The care plan's editor of medication prescriptions.
QWidget *makeMedicationEditor(DocumentEditorContext context)
{
    MedicationPrescriptionDialogParams params;
    params.patientId = context.patientId;
    if (context.document)
        if (const auto *given = std::get_if<MedicationPrescription>(&*context.document))
            params.prescription = *given;
    auto validate = context.onValidate;
    params.onValidate = [validate](MedicationPrescription prescription) {
        if (validate)
            validate(CarePlanDocument(std::move(prescription)));
    };
    params.onClose = context.onClose;
    return new MedicationPrescriptionDialog(std::move(params));
}

} // namespace

void registerPrescriptions()
{
    ServiceRegistry::add(registerMedicationServices);
    documentEditors::registerEditor(CarePlanKind::medication, &makeMedicationEditor);
}
