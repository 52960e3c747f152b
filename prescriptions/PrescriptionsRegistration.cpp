/*
 * Connects the prescriptions to two registries: use cases and repositories go to the service
 * locator, editor factories to the care plan's document editors. The two service functions are
 * handed to ServiceRegistry as pointers and receive the locator when they are run. Services are
 * registered lazily, so a use case fetches its repository when it is first built. An editor
 * factory turns a DocumentEditorContext into dialog parameters through carePlanEditorParams(),
 * adds the ids its dialog needs and returns the new widget.
 */
#include "prescriptions/PrescriptionsRegistration.h"

#include "prescriptions/templates/TemplateRepository.h"
#include "prescriptions/templates/TemplateUseCases.h"
#include "consultations/careplan/DocumentEditors.h"
#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "prescriptions/dental/DentalCareDialog.h"
#include "prescriptions/dental/DentalCareState.h"
#include "prescriptions/documents/TextPrescriptionDialog.h"
#include "prescriptions/documents/TextPrescriptionUseCases.h"
#include "prescriptions/letters/MedicalLetterDialog.h"
#include "patients/treatments/MedicationPrescriptionUseCases.h"
#include "prescriptions/medication/MedicationPrescriptionDialog.h"
#include "prescriptions/medication/MedicationUseCases.h"

namespace {

template<typename Source>
std::unique_ptr<Source> madePrescriptionSource()
{
    // initApiClient() runs before the source is handed over, so the repository built on it
    // receives a source that already has its client set up.
    auto source = std::make_unique<Source>();
    source->initApiClient();
    return source;
}

// Both types are chosen by the caller, and the use case must be constructible from what
// get<Repository>() returns. The lookup sits inside the factory, so the repository may be
// registered after the use case, as long as it is there when the use case is first requested.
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
    // Templates have a repository and remote source of their own, separate from those of the
    // medication search, so the two template lookups and the template creation below name this
    // one.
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

// What every care plan editor takes from its context: the document it opens
// when it is of its own kind, its closing, and its validation handed back to
// the care plan as a care plan document.
template<typename Params, typename Document>
Params carePlanEditorParams(const DocumentEditorContext &context, std::optional<Document> Params::*document)
{
    Params params;
    // A new document, or one of another kind, leaves the optional empty, and the dialog is then
    // given no entry to start from. For example, a letter in the context does not reach the dental
    // editor, because get_if<DentalCare> returns null for it.
    if (context.document)
        if (const auto *given = std::get_if<Document>(&*context.document))
            params.*document = *given;
    params.onClose = context.onClose;
    // The callback is copied into the lambda because context is only a reference, and validation
    // comes long after the factory has returned. An empty callback is allowed and makes validation
    // do nothing.
    params.onValidate = [onValidate = context.onValidate](Document done) {
        if (onValidate)
            onValidate(CarePlanDocument(std::move(done)));
    };
    return params;
}

// The care plan's editor of medication prescriptions.
QWidget *makeMedicationEditor(DocumentEditorContext context)
{
    // The member pointer alone settles both template arguments: the parameter type to build and
    // the document type to look for in the context.
    auto params = carePlanEditorParams(context, &MedicationPrescriptionDialogParams::prescription);
    params.patientId = context.patientId;
    return new MedicationPrescriptionDialog(std::move(params));
}

void registerPrescriptionServices(ServiceLocator &locator)
{
    // The templates' repository is the administration's; the editors search
    // and keep templates through it even where the administration is absent.
    if (!locator.isRegistered<TemplateRepository>())
        locator.registerLazySingleton<TemplateRepository>();
    if (!locator.isRegistered<CreatePrescriptionTemplateUseCase>())
        locator.registerLazySingleton<CreatePrescriptionTemplateUseCase>();
    registerPrescriptionUseCase<SearchBiologicalTemplatesUseCase, TemplateRepository>(locator);
    registerPrescriptionUseCase<SearchImagingTemplatesUseCase, TemplateRepository>(locator);
    registerPrescriptionUseCase<SearchParamedicalTemplatesUseCase, TemplateRepository>(locator);
    // BiologicalPrescriptionRepository and DentalCareRepository are not registered by this
    // function; they must be in the locator before the first request for the use case that takes
    // them.
    registerPrescriptionUseCase<CreateBiologicalPrescriptionUseCase, BiologicalPrescriptionRepository>(locator);
    registerPrescriptionUseCase<SearchDentalActsUseCase, DentalCareRepository>(locator);
}

// One factory body serves the biology, imaging and paramedical dialogs, which share
// TextPrescriptionDialogParams. A Dialog used here must be constructible from those parameters
// alone; its type is the only thing that tells the three factories apart.
template<typename Dialog>
documentEditors::Factory textPrescriptionEditor()
{
    return [](DocumentEditorContext context) -> QWidget * {
        auto params = carePlanEditorParams(context, &TextPrescriptionDialogParams::prescription);
        params.consultationId = context.consultationId;
        return new Dialog(std::move(params));
    };
}

QWidget *letterEditor(DocumentEditorContext context)
{
    auto params = carePlanEditorParams(context, &MedicalLetterDialogParams::letter);
    params.consultationId = context.consultationId;
    return new MedicalLetterDialog(std::move(params));
}

QWidget *dentalCareEditor(DocumentEditorContext context)
{
    // Unlike the other editors, this one passes on neither a patient nor a consultation id: the
    // entry and the two callbacks are all that its parameters hold.
    return new DentalCareDialog(carePlanEditorParams(context, &DentalCareDialogParams::dentalCare));
}

} // namespace

void registerPrescriptions()
{
    ServiceRegistry::add(&registerMedicationServices);
    ServiceRegistry::add(&registerPrescriptionServices);
    documentEditors::registerEditor(CarePlanKind::biology, textPrescriptionEditor<BiologyPrescriptionDialog>());
    documentEditors::registerEditor(CarePlanKind::imaging, textPrescriptionEditor<ImagingPrescriptionDialog>());
    documentEditors::registerEditor(CarePlanKind::paramedical, textPrescriptionEditor<ParamedicalPrescriptionDialog>());
    documentEditors::registerEditor(CarePlanKind::letter, &letterEditor);
    documentEditors::registerEditor(CarePlanKind::dentalCare, &dentalCareEditor);
    documentEditors::registerEditor(CarePlanKind::medication, &makeMedicationEditor);
}
